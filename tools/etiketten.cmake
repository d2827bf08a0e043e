# What the printing commands share: address choices, driver, layers without a window,
# printer targets.
add_library(korvant_druckbefehl STATIC ${CMAKE_CURRENT_LIST_DIR}/druckbefehl.cpp)
target_link_libraries(korvant_druckbefehl PUBLIC korvant_printing korvant_addresses korvant_screen korvant_platform)

# korvant-etiketten: labels for an address file from the command line, through the
# label print engine, to the preview printer or a printer target.
add_executable(korvant-etiketten ${CMAKE_CURRENT_LIST_DIR}/korvant-etiketten.cpp)
target_link_libraries(korvant-etiketten PRIVATE korvant_druckbefehl korvant_printing korvant_labels korvant_addresses
                      korvant_screen korvant_platform)
install(TARGETS korvant-etiketten DESTINATION ${CMAKE_INSTALL_BINDIR})

# The end-to-end tests run korvant-etiketten; the test target is declared later.
function(korvant_etiketten_test_deps)
  if(TARGET e2e_tests)
    add_dependencies(e2e_tests korvant-etiketten)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_etiketten_test_deps)
