# The help pages qub1.hlp (keyboard pages, character table) and qub2.hlp (form designer,
# form fill-in) and the manual handbuch.txt, all in code page 437 with CR LF.
# The page counts given to mkhlp are those the programs read their texts with
# (htxt_anzseiten: QUB1 {0, 3, 2}, QUB2 {0, 1, 1}).
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/qub1.hlp
  COMMAND mkhlp hilfe ${CMAKE_CURRENT_LIST_DIR}/qub1_hlp.txt ${KORVANT_DATA_DIR}/qub1.hlp 3 2
  DEPENDS mkhlp ${CMAKE_CURRENT_LIST_DIR}/qub1_hlp.txt
  COMMENT "Generating qub1.hlp")
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/qub2.hlp
  COMMAND mkhlp hilfe ${CMAKE_CURRENT_LIST_DIR}/qub2_hlp.txt ${KORVANT_DATA_DIR}/qub2.hlp 1 1
  DEPENDS mkhlp ${CMAKE_CURRENT_LIST_DIR}/qub2_hlp.txt
  COMMENT "Generating qub2.hlp")

# The manual: 1362 lines at most, the lines the viewer can show. Until its source is
# there, a short placeholder stands in for it.
file(GLOB handbuch_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/handbuch.txt)
if(NOT handbuch_src)
  set(handbuch_src ${CMAKE_BINARY_DIR}/generated/handbuch_platzhalter.txt)
  file(CONFIGURE OUTPUT ${handbuch_src} CONTENT
       "KORVANT - Handbuch\n\nDer Text des Handbuchs fehlt in dieser Ausgabe.\n" @ONLY)
endif()
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/handbuch.txt
  COMMAND mkhlp text ${handbuch_src} ${KORVANT_DATA_DIR}/handbuch.txt 1362
  DEPENDS mkhlp ${handbuch_src}
  COMMENT "Generating handbuch.txt")

add_custom_target(korvant_help_data
  DEPENDS ${KORVANT_DATA_DIR}/qub1.hlp ${KORVANT_DATA_DIR}/qub2.hlp ${KORVANT_DATA_DIR}/handbuch.txt)
add_dependencies(korvant_data korvant_help_data)
