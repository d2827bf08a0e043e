# The printer driver files and DRUCK.CNF from their readable sources.
add_executable(mkprn ${CMAKE_CURRENT_LIST_DIR}/mkprn.cpp)
