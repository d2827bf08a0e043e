// The label print engine: the label document turned into the printer byte stream in
// the spool buffer (rows of labels side by side, fonts per line, marks, frames,
// placeholder values, positioning between labels and rows), the contents job with its
// dialog, and the dialog pieces every label print job shares (start-row selector,
// starting number, layout values).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// Print state.
extern int16_t anz_qub;       // labels in the row being built (address jobs)
extern int16_t anz_qub_wdh;   // labels still to print (contents jobs)
extern int16_t qub_bahn_nr;   // starting row chosen in the dialog, 1..5
extern int16_t qub_vert_nr;   // row of the sheet the print head is on, from 1
extern int16_t schr_auswnr;   // font of the line being printed
extern int16_t undln_flag, fett_flag;  // underline, bold switched on by a mark
// The label column of the first address of the next row (1 = the leftmost): a partly
// used sheet; every row sets it back to 1.
extern int16_t qub_erste_spalte;
// The row every further sheet begins at; 0: the starting row qub_bahn_nr.
extern int16_t qub_folge_bahn;

// The print dialogs draw in the windows of the program's configuration
// (druck_konfig.h).

// Positioning: absolute horizontal position of label column b (1/60 inch), the feed
// to label row v (v >= 2: the gap between rows), the feed to the starting row.
void setze_hor_pos(int b_nr);
void setze_vert_pos(int vert_nr);
void bahn_vorschub();
// Paper feed of mm millimetres (ESC J runs; 1/180 inch, 1/216 inch on type 1).
void vorschub_mm(int mm);

void init_schr_art();
void normal_schrift();
void undln_on_out();
void fett_on_out();
void drck_rahmen1(int strzl);
void drck_rahmen2(int strzl, int strsp);

// -1 when the label text is empty, else 1.
int l_bschr_strzl();
// One label line of a contents job / of an address job (address in adr_str1).
void drck_qub_zl(int strzl);
void drck_qubadr_zl(int strzl);

// Where the label rows of a job lie on continuous paper, in 1/10800 inch: the first
// row's top below the top of the form (the feed to the starting row) and the pitch of
// the rows (the label's lines and the gap between rows), as the stream moves the paper.
void etikett_reihen(int64_t* erste, int64_t* abstand);
// The common start of every job (spool_ptr1 reset to the buffer start); it tells the
// preview printer the label rows of the job.
void job_anfang();
// The space check before a block: hands a nearly full buffer over and waits; 0 when
// the printer is not usable afterwards (the job ends).
int platz_pruefen();
// The most bytes the engine appends between two space checks for the document.
int platz_reserve();
// The end of a job: hand the rest over, or drop it when the printer is not usable.
void job_ende();
// Where the bytes of a job go. Without a sink (the program) the spool buffer is handed
// to the tick task at each space check and at the end. With a sink the spool buffer is
// only the engine's write buffer: at a space check that finds it nearly full and at the
// job's end the bytes written so far go to the sink at once (no tick task, no pace, no
// message row) and the buffer starts over; the bytes are the same either way. The sink
// returns false when its target failed (the job ends as with an unusable printer).
// nullptr restores the spooler.
using druck_senke = bool (*)(void* ctx, const uint8_t* daten, size_t n);
void setze_druck_senke(druck_senke senke, void* ctx);
// For other print engines on the same buffer (the letters): whether a sink is set, and
// the bytes written so far handed to it with the buffer starting over (false when the
// sink's target failed).
bool druck_senke_aktiv();
bool druck_an_senke();
// Printer usable: ready, or out of paper.
bool drucker_brauchbar(int status);
// A job that ends with bytes not handed over because the printer (status) is not
// usable: "Druck abgebrochen: " and the reason on the message row.
void druck_abbruch_melden(int status);

// The contents job (anz_qub_wdh labels). QUB2 has a job of the same name, so this one
// lives in the namespace of its module.
namespace qub_drck {
void write_spool2();
}
// One row of anz_qub labels whose addresses are in the row buffer; 0 when the printer
// failed during a hand-over.
int wr_qub_spool();
// A row of a label with codes: its lines (zeile(i) prints line i of every label; 0
// when the printer failed) and the codes through the driver's graphics.
int code_reihe(int n, int versatz, const std::function<int(int)>& zeile);
// Where the job's notes about codes left out go (nullptr: the message row).
using code_meldung_fn = void (*)(const char* text);
extern code_meldung_fn code_meldung;
// The row buffer of address jobs (anz_qub addresses of 412 bytes).
inline constexpr int qub_zeile_max = 99;
uint8_t* qub_zeilen_puffer();
// After a row: the next row of the sheet (FF and start row on a full sheet).
void naechste_bahn();
// A sheet begun and not completed gets its form feed.
void bogen_ende();
// Before a row on a sheet of the library: the new sheet a full one left pending (its
// form feed and the feed to the starting row).
void bogen_reihe_anfang();

// The contents dialog; anz_w the proposed count.
void drck_qub_inh(int anz_w);
// The Alt-D hook of the label editor.
void drck_qub_inh_editor();
void init_lfdnr();
void wr_qub_zahlen();
// The start-row selector; returns the key that ended it (Shift-Tab, Esc, F3).
int qub_bahn_ausw();
// Draws the five start-row boxes, box nr highlighted.
void qub_bahn_boxen(int nr);
