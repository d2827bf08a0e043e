// Documents changed elsewhere are not overwritten unasked: before a label, group,
// driver, letter or form file is saved over a file that changed on disk since this
// program loaded (or last saved) it, the user is asked on the message row.
#pragma once

// The document files the question is for, by extension.
inline constexpr const char* dat_stand_ext[] = {".QUB", ".GRP", ".PRN", ".BRF", ".MSK"};
static_assert(sizeof dat_stand_ext / sizeof dat_stand_ext[0] == 5);

// The question for the DOS layer's check: "Datei wurde inzwischen geändert -
// überschreiben? (J/N)" on the message row (which is put back afterwards) for a
// document file; 1 for J (and for every other file), 0 for N.
int dat_stand_frage(const char* dos_path);
// Installs dat_stand_frage as the DOS layer's check (start-up).
void dat_stand_ein();
