// Writing entries of an address file without any dialog or message: for a program
// that reports failures on its own screen (the import program's text screen). The
// file layout is the one of adr_file.h.
#pragma once
#include <cstdint>

// *fehler when a write wrote fewer bytes than asked (the disk is full).
inline constexpr int adr_io_kurz = -1;

// Writes the record satz (adr_lgth bytes) as entry eintrag_nr (1..gr_eintrnr) of the
// address file adr_name, then its keys into the four key files beside it, in the same
// order and at the same offsets as save_eintr; the header is not touched. Returns 1,
// or 0 with *fehler set to the DOS error number or adr_io_kurz; a failed entry is
// taken back from every file it reached, so *satz_da (the entry is in the files) is
// true only with 1.
int adr_eintrag_schreiben(const char* adr_name, const uint8_t* satz, int eintrag_nr, int* fehler,
                          bool* satz_da);
