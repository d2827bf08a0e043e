# korvant-briefe: a form letter alone or merged with an address file from the command
# line, through QUB2's letter print engine, to the preview printer or a printer target.
add_executable(korvant-briefe ${CMAKE_CURRENT_LIST_DIR}/korvant-briefe.cpp)
target_link_libraries(korvant-briefe PRIVATE korvant_druckbefehl korvant_letters korvant_printing korvant_addresses
                      korvant_screen korvant_platform)
install(TARGETS korvant-briefe DESTINATION ${CMAKE_INSTALL_BINDIR})

# The end-to-end tests run korvant-briefe; the test target is declared later.
function(korvant_briefe_test_deps)
  if(TARGET e2e_tests)
    add_dependencies(e2e_tests korvant-briefe)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_briefe_test_deps)
