# mkwindat and mkicons: the generators of the window-text files and the icon files
# (host tools, standard library only).
add_executable(mkwindat ${CMAKE_CURRENT_SOURCE_DIR}/mkwindat.cpp)
add_executable(mkicons ${CMAKE_CURRENT_SOURCE_DIR}/mkicons.cpp)

# The tests of tools/ run the built generators and read the generated data files, so
# they need both before they run. The test target is declared later in the build, so
# the dependency is added once the whole project has been read.
function(korvant_tools_test_deps)
  if(TARGET tools_tests)
    add_dependencies(tools_tests mkwindat mkicons korvant_qub1_data korvant_qub2_data)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_tools_test_deps)
