# QUB1's window texts WINDAT.WD1 and its 19 icons icon1.
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/WINDAT.WD1
  COMMAND mkwindat ${CMAKE_CURRENT_SOURCE_DIR}/windat1.txt ${KORVANT_DATA_DIR}/WINDAT.WD1
  DEPENDS mkwindat ${CMAKE_CURRENT_SOURCE_DIR}/windat1.txt
  COMMENT "Generating WINDAT.WD1")
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/icon1
  COMMAND mkicons ${CMAKE_CURRENT_SOURCE_DIR}/icon1.txt 19 ${KORVANT_DATA_DIR}/icon1
  DEPENDS mkicons ${CMAKE_CURRENT_SOURCE_DIR}/icon1.txt
  COMMENT "Generating icon1")
add_custom_target(korvant_qub1_data
  DEPENDS ${KORVANT_DATA_DIR}/WINDAT.WD1 ${KORVANT_DATA_DIR}/icon1)
add_dependencies(korvant_data korvant_qub1_data)

# QUB2's window texts WINDAT.WD2 and its 11 icons icon2.
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/WINDAT.WD2
  COMMAND mkwindat ${CMAKE_CURRENT_SOURCE_DIR}/windat2.txt ${KORVANT_DATA_DIR}/WINDAT.WD2
  DEPENDS mkwindat ${CMAKE_CURRENT_SOURCE_DIR}/windat2.txt
  COMMENT "Generating WINDAT.WD2")
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/icon2
  COMMAND mkicons ${CMAKE_CURRENT_SOURCE_DIR}/icon2.txt 11 ${KORVANT_DATA_DIR}/icon2
  DEPENDS mkicons ${CMAKE_CURRENT_SOURCE_DIR}/icon2.txt
  COMMENT "Generating icon2")
add_custom_target(korvant_qub2_data
  DEPENDS ${KORVANT_DATA_DIR}/WINDAT.WD2 ${KORVANT_DATA_DIR}/icon2)
add_dependencies(korvant_data korvant_qub2_data)
