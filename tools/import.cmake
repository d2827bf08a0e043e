# mkdbf: the generator of dBASE III files (the sample KUNDEN.DBF, test fixtures).
add_executable(mkdbf ${CMAKE_CURRENT_LIST_DIR}/mkdbf.cpp)
