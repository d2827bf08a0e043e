# korvant-adressen: CSV files into an address file and out of it, and a look at its
# entries, from the command line.
korvant_befehl(korvant-adressen korvant_import korvant_addresses korvant_platform)
