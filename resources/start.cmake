# QUBSTART's 5 icons icon3.
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/icon3
  COMMAND mkicons ${CMAKE_CURRENT_SOURCE_DIR}/icon3.txt 5 ${KORVANT_DATA_DIR}/icon3
  DEPENDS mkicons ${CMAKE_CURRENT_SOURCE_DIR}/icon3.txt
  COMMENT "Generating icon3")
add_custom_target(korvant_start_data DEPENDS ${KORVANT_DATA_DIR}/icon3)
add_dependencies(korvant_data korvant_start_data)
