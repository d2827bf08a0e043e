// Code pages of the text that comes into an address file and goes out of it: which
// code page a dBASE file or a text file is in (language-driver byte, ".cpg" file,
// name on the command line), the conversion of its text into code page 437 with the
// nearest character for those code page 437 lacks, and the way back out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A code page of incoming or outgoing text. roh: the bytes are taken as they are.
enum class kodierung : uint8_t { roh, cp437, cp850, cp852, cp865, cp1250, cp1252, utf8 };

// Offset of the language-driver byte in a dBASE header.
inline constexpr int dbf_ldid_offset = 29;

// The code page a dBASE language-driver byte stands for; roh for 0 and for drivers
// not known here.
kodierung kodierung_ldid(uint8_t ldid);
// The code page the text of a ".cpg" file names ("UTF-8", "1252", "850", "437",
// "ANSI 1252", "windows-1252" ...); roh when it names none known here.
kodierung kodierung_cpg(std::string_view text);
// The code page of a command-line name: "utf-8", "cp1252", "cp850", "cp437" (also
// "utf8", "1252", "850", "437", "cp852", "cp1250", "cp865"); false when unknown.
bool kodierung_name(std::string_view name, kodierung* k);
// The name of a code page as the user sees it ("UTF-8", "CP1252", ...).
const char* kodierung_text(kodierung k);

// The Unicode character of byte b in code page k (not for utf8 and roh); 0xFFFD for
// a byte the code page leaves undefined.
uint32_t kodierung_unicode(kodierung k, uint8_t b);

// The code page 437 text for one Unicode character: the character itself when code
// page 437 has it (1 byte, *genau true), else the nearest it has ("ő" -> "ö", "€" ->
// "EUR", "ł" -> "l"), a blank for a control character, else "?" (*genau false for
// all of these). puffer holds the one byte of an exact character.
std::string_view nach_437_zeichen(uint32_t u, bool* genau, uint8_t* puffer);

// Appends the n bytes s of code page k to aus in code page 437 and returns how many
// characters had no exact counterpart (replaced by their nearest); roh and cp437
// copy the bytes. Invalid UTF-8 (a sequence cut at the end included) counts as one
// replaced character a byte, written "?".
int nach_437(kodierung k, const uint8_t* s, size_t n, std::string* aus);

// Appends the n bytes s of code page 437 to aus in code page k and returns how many
// characters k lacks (written as their nearest, else "?"); utf8 has every one. Byte 0
// is no character and becomes a blank, counted.
int aus_437(kodierung k, const uint8_t* s, size_t n, std::string* aus);
