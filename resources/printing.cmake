# Printer drivers that ship with the suite (resources/drivers/<name>.txt -> <NAME>.PRN)
# and DRUCK.CNF naming the 24-pin driver.
file(GLOB driver_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drivers/*.txt)
set(driver_out)
foreach(src ${driver_sources})
  get_filename_component(name ${src} NAME_WE)
  string(TOUPPER ${name} upper)
  set(out ${KORVANT_DATA_DIR}/${upper}.PRN)
  add_custom_command(
    OUTPUT ${out}
    COMMAND mkprn ${src} ${out}
    DEPENDS mkprn ${src}
    COMMENT "Writing the printer driver ${upper}.PRN")
  list(APPEND driver_out ${out})
endforeach()
add_custom_command(
  OUTPUT ${KORVANT_DATA_DIR}/DRUCK.CNF
  COMMAND mkprn --cnf NADEL24 ${KORVANT_DATA_DIR}/DRUCK.CNF
  DEPENDS mkprn
  COMMENT "Writing DRUCK.CNF")
add_custom_target(korvant_driver_data DEPENDS ${driver_out} ${KORVANT_DATA_DIR}/DRUCK.CNF)
add_dependencies(korvant_data korvant_driver_data)
