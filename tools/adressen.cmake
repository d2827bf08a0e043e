# korvant-adressen: CSV files into an address file and out of it, and a look at its
# entries, from the command line.
add_executable(korvant-adressen ${CMAKE_CURRENT_LIST_DIR}/korvant-adressen.cpp)
target_link_libraries(korvant-adressen PRIVATE korvant_import korvant_addresses korvant_platform)
install(TARGETS korvant-adressen DESTINATION ${CMAKE_INSTALL_BINDIR})

# The end-to-end tests run korvant-adressen; the test target is declared later.
function(korvant_adressen_test_deps)
  if(TARGET e2e_tests)
    add_dependencies(e2e_tests korvant-adressen)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_adressen_test_deps)
