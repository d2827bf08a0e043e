# korvant-briefe: a form letter alone or merged with an address file from the command
# line, through QUB2's letter print engine, to the preview printer or a printer target.
korvant_befehl(korvant-briefe korvant_druckbefehl korvant_letters korvant_printing korvant_addresses korvant_screen
               korvant_platform)
