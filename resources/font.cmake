# SSATZ17.SFT, the screen font: the 256 code page 437 glyphs of unifont at 8x16.
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/SSATZ17.SFT
  COMMAND mkbuiltin --sft /usr/share/unifont/unifont.hex ${KORVANT_DATA_DIR}/SSATZ17.SFT
  DEPENDS mkbuiltin /usr/share/unifont/unifont.hex
  COMMENT "Generating SSATZ17.SFT")
add_custom_target(korvant_font_data DEPENDS ${KORVANT_DATA_DIR}/SSATZ17.SFT)
add_dependencies(korvant_data korvant_font_data)
