# korvant-druck: a raw printer file rendered by the preview printer to PDF or PNG.
add_executable(korvant-druck ${CMAKE_CURRENT_LIST_DIR}/korvant-druck.cpp)
target_link_libraries(korvant-druck PRIVATE korvant_platform korvant_labels)
install(TARGETS korvant-druck DESTINATION ${CMAKE_INSTALL_BINDIR})

# The platform tests run korvant-druck; the test target is declared later in the build.
function(korvant_druck_test_deps)
  if(TARGET platform_tests)
    add_dependencies(platform_tests korvant-druck)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_druck_test_deps)
