# mkhlp: the generator of the help files and of the manual in code page 437.
add_executable(mkhlp ${CMAKE_CURRENT_LIST_DIR}/mkhlp.cpp)
