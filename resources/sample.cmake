# Sample data for a new user's work directory (not part of --init's data files): the demo address file DEMO.ADR and its key files.
set(sample_out ${KORVANT_SAMPLE_DIR}/DEMO.ADR ${KORVANT_SAMPLE_DIR}/DEMO.ID1 ${KORVANT_SAMPLE_DIR}/DEMO.ID2
               ${KORVANT_SAMPLE_DIR}/DEMO.ID3 ${KORVANT_SAMPLE_DIR}/DEMO.ID4)
add_custom_command(
  OUTPUT ${sample_out}
  COMMAND mksample ${CMAKE_CURRENT_LIST_DIR}/sample/adressen.txt ${KORVANT_SAMPLE_DIR}
  DEPENDS mksample ${CMAKE_CURRENT_LIST_DIR}/sample/adressen.txt
  COMMENT "Writing the demo address file")
add_custom_target(korvant_sample_data DEPENDS ${sample_out})
add_dependencies(korvant_data korvant_sample_data)
