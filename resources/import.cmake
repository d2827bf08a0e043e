# The sample dBASE III file KUNDEN.DBF among the demo files of a new work directory.
add_custom_command(
  OUTPUT ${KORVANT_SAMPLE_DIR}/KUNDEN.DBF
  COMMAND mkdbf ${CMAKE_CURRENT_SOURCE_DIR}/sample/kunden_dbf.txt ${KORVANT_SAMPLE_DIR}/KUNDEN.DBF
  DEPENDS mkdbf ${CMAKE_CURRENT_SOURCE_DIR}/sample/kunden_dbf.txt
  COMMENT "Generating KUNDEN.DBF")
add_custom_target(korvant_import_data DEPENDS ${KORVANT_SAMPLE_DIR}/KUNDEN.DBF)
add_dependencies(korvant_data korvant_import_data)

# The import tests build their fixtures with mkdbf and read the sample file. The
# test target is declared later in the build, so the dependency is added once the
# whole project has been read.
function(korvant_import_test_deps)
  if(TARGET import_tests)
    add_dependencies(import_tests mkdbf korvant_import_data)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvant_import_test_deps)
