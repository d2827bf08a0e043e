// The one file-name check of the suite. Every dialog that creates a file or gives
// a file a new name (address file, label, label group, printer driver, letter,
// form) passes the name it is about to use through dat_name_pruefen before it
// writes anything. A name the directory search would not list (longer than 8.3,
// blanks, wildcards, characters DOS forbids) is refused, because a file made under
// it could never be chosen again in the file chooser and its data would be out of
// reach; a bare drive or directory is refused as "Kein Dateiname".
#pragma once

// Messages of the check (code page 437).
inline constexpr const char* txt_dat_kein_name = "Kein Dateiname";
inline constexpr const char* txt_dat_falscher_name = "Falscher Dateiname";

// The message for a path ("C:\\DATEN\\KUNDEN.ADR", "KUNDEN.ADR", ...) as it is
// about to be created: nullptr when its file name is one the directory search
// lists, else txt_dat_kein_name (nothing after the drive or directory, or no base
// name before the extension) or txt_dat_falscher_name.
const char* dat_name_fehler(const char* pfad);

// 1 when the path may be created; otherwise shows the message on the message row
// and returns 0.
int dat_name_pruefen(const char* pfad);
