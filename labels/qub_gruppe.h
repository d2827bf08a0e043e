// Label groups: a named list of up to ten label files with a number of copies each,
// kept in a group file ".GRP" in the label directory; creating a group (multiple
// choice of label files, copies, saving) and printing one (each label loaded in turn,
// its contents print dialog opened with the group's copies).
//
// Group file ".GRP", all words little-endian:
//   0        2        version (200, read and ignored)
//   2        41       description, NUL-padded (qub_info_txt)
//   43       2        n = anz_grp_namen
//   45       51 * n   the label paths, one NUL-terminated 51-byte slot each
//   45+51n   20       anz_qub_v[0..9], all ten entries
#pragma once
#include <cstdint>

#include "labels/qub_disk.h"
#include "screen/menus.h"

inline constexpr int max_grp_index = 9;                // last index of the per-file tables
inline constexpr int grp_anz_max = max_grp_index + 1;  // label files of a group at most
inline constexpr int grp_kopf_lgth = 45;               // version, description and count, bytes
inline constexpr int grp_slot_lgth = datlgth;          // one label path with its NUL, bytes
inline constexpr int grp_anz_lgth = 2 * grp_anz_max;   // the copies table in the file, bytes
inline constexpr const char* grp_ext = "*.GRP";        // pattern of the group listing
inline constexpr const char* ext_grp = ".GRP";         // extension of a saved group file

// Length of a group file of n labels, bytes.
constexpr long grp_datei_lgth(int n) { return grp_kopf_lgth + long(grp_slot_lgth) * n + grp_anz_lgth; }
static_assert(grp_datei_lgth(3) == 218);

extern int16_t anz_grp_namen;            // label files in the group, 0..10
// The label paths: grp_anz_max slots of grp_slot_lgth bytes. QUB1 points it at the
// start of the large work buffer handb_sppl, which the manual viewer uses at other times.
extern uint8_t* grp_namen_v;
extern int16_t anz_qub_v[grp_anz_max];   // copies per label file, entry i for slot i
extern char grp_datname[qub_namelgth];   // the group file's path while it is saved

// The dialogs draw in the windows of the program's configuration; a group's labels
// are printed and waited for through its hooks (etikett_konfig.h).

// Creates a group: chooses the label files, sets the copies, saves the group.
void new_qub_gruppe();
// The multiple-choice chooser of label files; fills the group slots. dname receives
// the path taken last (qub_namelgth bytes). 66 (F8) when the choice is complete, 27
// after Esc or when there is no label file, 0 when its scratch files fail.
int grp_d_ausw(char* dname);
// Asks for the group's name and description and writes the group file; 1 when it
// was written.
int save_qub_gruppe();
// Chooses a group and prints its labels one after the other.
void drck_qub_gruppe();
// Chooses and reads a group file; 1 loaded, 0 nothing loaded.
int load_qub_gruppe();
// The single-choice chooser of group files; 1 with the chosen path in dname
// (qub_namelgth bytes), 27 when nothing was chosen.
int grp_d_ausw2(char* dname);

// Puts a label path into group slot i (NUL-padded); 0 when it does not fit the slot
// with its NUL, and the slot is left as it was.
int grp_slot_setzen(int i, const char* pfad);
// The path in group slot i (always NUL-terminated within the slot).
const char* grp_slot(int i);
// Writes the group in memory as the group file name; 1 on success.
int grp_schreiben(const char* name);
// Reads the group file name into the group and the description; 1 on success, 0 when
// it cannot be opened (*offen = 0) or is no well-formed group file (*offen = 1).
int grp_lesen(const char* name, int* offen);
