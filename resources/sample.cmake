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

# The two sample labels, made by QUB1 itself from a key script, so they are exactly the
# files the label program writes.
set(sample_work ${CMAKE_BINARY_DIR}/sample_labels)
add_custom_command(
  OUTPUT ${KORVANT_SAMPLE_DIR}/ADRESSE.QUB ${KORVANT_SAMPLE_DIR}/ABSENDER.QUB
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${sample_work}
  COMMAND korvant-run --work ${sample_work} --init --display headless --clock virtual
          --date 2026-01-15T08:00 --printer file:${sample_work}/LPT1.PRN
          --keys ${CMAKE_CURRENT_LIST_DIR}/sample/etiketten.keys qub1
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_work}/ADRESSE.QUB ${sample_work}/ABSENDER.QUB ${KORVANT_SAMPLE_DIR}
  DEPENDS qub1 korvant-run ${CMAKE_CURRENT_LIST_DIR}/sample/etiketten.keys
  COMMENT "Making the sample labels with QUB1")
add_custom_target(korvant_sample_labels DEPENDS ${KORVANT_SAMPLE_DIR}/ADRESSE.QUB ${KORVANT_SAMPLE_DIR}/ABSENDER.QUB)
add_dependencies(korvant_sample_labels korvant_font_data korvant_qub1_data)
add_dependencies(korvant_data korvant_sample_labels)

# The demo letter and the demo form, made by QUB2 itself from key scripts, so they are
# exactly the files the letter editor and the form designer write: the invitation
# EINLADNG.BRF (two pages, address placeholders, bold and underlined words) and its reply
# form ANMELD.MSK (frame, fill-in cells, stroked heading).
foreach(qub2_sample "EINLADNG.BRF einladung" "ANMELD.MSK anmeldung")
  separate_arguments(qub2_sample)
  list(GET qub2_sample 0 sample_file)
  list(GET qub2_sample 1 sample_keys)
  set(sample_work ${CMAKE_BINARY_DIR}/sample_${sample_keys})
  add_custom_command(
    OUTPUT ${KORVANT_SAMPLE_DIR}/${sample_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${sample_work}
    COMMAND korvant-run --work ${sample_work} --init --display headless --clock virtual
            --date 2026-01-15T08:00 --printer file:${sample_work}/LPT1.PRN
            --keys ${CMAKE_CURRENT_LIST_DIR}/sample/${sample_keys}.keys qub2
    COMMAND ${CMAKE_COMMAND} -E copy ${sample_work}/${sample_file} ${KORVANT_SAMPLE_DIR}
    DEPENDS qub2 korvant-run ${CMAKE_CURRENT_LIST_DIR}/sample/${sample_keys}.keys
    COMMENT "Making the demo file ${sample_file} with QUB2")
  list(APPEND qub2_sample_out ${KORVANT_SAMPLE_DIR}/${sample_file})
endforeach()
add_custom_target(korvant_sample_qub2 DEPENDS ${qub2_sample_out})
add_dependencies(korvant_sample_qub2 korvant_font_data korvant_qub2_data korvant_driver_data korvant_help_data)
add_dependencies(korvant_data korvant_sample_qub2)
