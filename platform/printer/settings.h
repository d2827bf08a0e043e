// The printer setting of a work directory: the file DRUCKER.INI, plain text a person
// can read and edit, one "key=value" a line ("#" starts a comment):
//   drucker=cups:BUERO      where print jobs go (pdf:DIR, cups:QUEUE, lp:QUEUE,
//                           file:PATH, dev:PATH)
//   papier=A4               the preview printer's paper (A4, Letter, endlos)
//   versatz=0,0             the preview printer's offset X,Y in mm
// A value that is missing keeps its default. The file is written whole under a
// scratch name and then renamed, so a reader sees the old or the new file, never half.
#pragma once
#include <string>
#include <string_view>

inline constexpr const char* prn_settings_name = "DRUCKER.INI";  // in the work directory

struct PrnSettings {
  std::string target;  // "drucker=", empty: not set
  std::string paper;   // "papier=", empty: not set
  std::string offset;  // "versatz=", empty: not set
};

// True for a printer target the port understands: pdf:DIR, cups:QUEUE, lp:QUEUE,
// file:PATH, dev:PATH, sim:PATH, each with a non-empty rest.
bool prn_target_valid(std::string_view target) noexcept;
// Reads dir/DRUCKER.INI into *s: 1 read, 0 no such file, -1 the file cannot be read or
// holds a line that is no setting (*error names it; the lines read before it hold).
int prn_settings_read(const std::string& dir, PrnSettings* s, std::string* error);
// Writes dir/DRUCKER.INI atomically; false with *error (German) when it cannot.
bool prn_settings_write(const std::string& dir, const PrnSettings& s, std::string* error);
