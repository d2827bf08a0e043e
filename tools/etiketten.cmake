# What the printing commands share: address choices, driver, layers without a window,
# printer targets.
add_library(korvant_druckbefehl STATIC ${CMAKE_CURRENT_LIST_DIR}/druckbefehl.cpp)
target_link_libraries(korvant_druckbefehl PUBLIC korvant_printing korvant_import korvant_addresses korvant_screen korvant_platform)

# korvant-etiketten: labels for an address file from the command line, through the
# label print engine, to the preview printer or a printer target.
korvant_befehl(korvant-etiketten korvant_druckbefehl korvant_printing korvant_labels korvant_addresses korvant_screen
               korvant_platform)
