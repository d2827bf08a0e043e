// libFuzzer entry for the preview printer's interpreter: the first byte chooses the
// printer type, the rest is the stream. Every page that comes out must keep the
// layout's promises (marks on the paper, dot masks as large as they say), else abort.
#include "platform/printer/interp.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void check(const PrnPage& page) {
  if (page.width <= 0 || page.height <= 0) std::abort();
  // A mark above the page's top is the rest of one that crossed the edge of the page
  // before: it still reaches onto this page.
  for (const PrnRun& r : page.runs) {
    const int64_t reach = 2 * (r.cell_h > r.height ? r.cell_h : r.height);
    if (r.text.empty() || r.y + reach <= 0 || r.y >= page.height || r.x < 0 || r.advance <= 0) std::abort();
  }
  for (const PrnImage& im : page.images) {
    if (im.cols <= 0 || im.rows <= 0 || im.dot_w <= 0 || im.dot_h <= 0) std::abort();
    if (im.y + im.dot_h * im.rows <= 0 || im.y >= page.height) std::abort();
    if (im.bits.size() != size_t(im.stride) * size_t(im.rows) || im.stride * 8 < im.cols) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int pages = 0;
  PrnInterpreter in(data[0] % 5 + 1, [&pages](PrnPage& p) {
    check(p);
    ++pages;
  });
  in.feed(data + 1, size - 1);
  in.finish();
  if (pages < 1) std::abort();
  return 0;
}
