// The preview printer's interpreter: a model of an ESC/P dot-matrix printer (and of
// an ESC/P-compatible laser printer with the PCL raster commands) that consumes a
// printer byte stream and lays out pages. It knows nothing of the programs that
// produce the stream.
//
// Printer types, read once when the interpreter is made (the type of a job's first byte):
//   1      9-pin ESC/P: ESC J and ESC 3 in 1/216 inch, ESC A in 1/72 inch, 8-dot images at 72 dpi
//   2, 3   24-pin ESC/P2: ESC J and ESC 3 in 1/180 inch, ESC A in 1/60 inch, 24-dot images
//   4, 5   laser: the 24-pin text functions on A4 sheets, ESC E as the PCL reset and the PCL
//          raster graphics (ESC * t # R, ESC * r # A, ESC * b # M, ESC * b # W, ESC * r B/C)
// Paper (PrnPaper): A4 or Letter sheets, the print head's positions 1:1 on the sheet, a
// form feed or the end of the sheet starting the next (ESC C changes nothing on a
// sheet); or continuous paper 210 mm wide, 12 inches a page until ESC C (or ESC ( C)
// sets another form length. Laser types always print on sheets (A4 unless Letter; the
// PCL page size command may choose letter, legal or executive). A page is wider than
// that only when something is printed beyond its right edge (a wide-carriage printer:
// lines wrap at 13.6 inches). Whatever reaches over a page's bottom edge is printed on
// the next page too, moved up by the page length, so nothing is lost at an edge; the
// paper's offset moves every mark of a page as it goes out.
//
// Pages leave the interpreter as they end (form feed, paper moved past the page end,
// the PCL reset after marks, the end of the job): memory does not grow with the page
// count. Unknown commands are skipped by their documented length; nothing of a command
// is ever printed as text.
#pragma once
#include "platform/printer/layout.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

inline constexpr int prn_type_default = 2;

// Receives each finished page; it may keep the page by moving from it.
using PrnPageSink = std::function<void(PrnPage& page)>;

class PrnInterpreter {
 public:
  // A type outside 1..5 is taken as the default 2. The paper is A4 unless told.
  PrnInterpreter(int type, PrnPageSink sink, PrnPaper paper = {});
  ~PrnInterpreter();
  PrnInterpreter(const PrnInterpreter&) = delete;
  PrnInterpreter& operator=(const PrnInterpreter&) = delete;

  void feed(const uint8_t* data, size_t n) noexcept;
  void feed(std::string_view bytes) noexcept;
  void feed(uint8_t byte) noexcept;
  // Ends the job: an unfinished command is dropped, the last page goes out when it has
  // marks, and a job that produced no page at all gives one blank page.
  void finish() noexcept;
  // Label rows on continuous paper: the first row begins first below the top of the
  // form (and below every form feed), the next rows pitch apart (1/10800 inch). Pages
  // then hold whole rows: each ends at the last row top the form length allows. No
  // effect on sheets.
  void label_rows(int64_t first, int64_t pitch) noexcept;

  int type() const noexcept;
  int pages_out() const noexcept;  // pages handed to the sink so far

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Lays out a whole stream of the given printer type and returns its pages.
std::vector<PrnPage> prn_layout(int type, std::string_view bytes, PrnPaper paper = {});
