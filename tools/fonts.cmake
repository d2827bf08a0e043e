# mkbuiltin: the generator of the platform's built-in fonts and of SSATZ17.SFT.
find_package(ZLIB REQUIRED)
add_executable(mkbuiltin ${CMAKE_CURRENT_LIST_DIR}/mkbuiltin.cpp)
target_link_libraries(mkbuiltin PRIVATE ZLIB::ZLIB)
