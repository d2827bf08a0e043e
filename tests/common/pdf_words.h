// The words of a PDF with their places, as pdftotext -bbox (poppler-utils) reads them:
// page sizes in points, word boxes in points from the page's top left corner.
#pragma once
#include <cstdlib>
#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_test {

struct Wort {
  int seite = 0;  // 1-based
  std::string text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points
};

struct Seite {
  double breite = 0, hoehe = 0;  // points
};

struct Woerter {
  bool gelesen = false;  // pdftotext ran and wrote its file
  std::vector<Seite> seiten;
  std::vector<Wort> woerter;
};

inline constexpr double pt_je_mm = 72.0 / 25.4;

inline double attribut(const std::string& s, size_t at, const std::string& name) {
  const size_t p = s.find(name + "=\"", at);
  return p == std::string::npos ? 0.0 : std::atof(s.c_str() + p + name.size() + 2);
}

// The text of a word as the HTML of pdftotext escapes it.
inline std::string entschluesselt(std::string t) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [von, nach] : kEntities)
    for (size_t p = t.find(von); p != std::string::npos; p = t.find(von, p + 1)) t.replace(p, std::strlen(von), nach);
  return t;
}

// Reads pdf with pdftotext -bbox; the scratch file goes beside the PDF.
inline Woerter woerter(const std::filesystem::path& pdf) {
  Woerter w;
  const std::filesystem::path html = pdf.string() + ".bbox.html";
  const std::string cmd = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return w;
  std::ifstream in(html);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  w.gelesen = true;
  size_t seite_ende = 0;
  for (size_t at = s.find("<page "); at != std::string::npos; at = s.find("<page ", seite_ende)) {
    w.seiten.push_back({attribut(s, at, "width"), attribut(s, at, "height")});
    seite_ende = s.find("</page>", at);
    if (seite_ende == std::string::npos) seite_ende = s.size();
    for (size_t p = s.find("<word ", at); p != std::string::npos && p < seite_ende; p = s.find("<word ", p + 1)) {
      const size_t t0 = s.find('>', p) + 1;
      w.woerter.push_back({int(w.seiten.size()), entschluesselt(s.substr(t0, s.find('<', t0) - t0)), attribut(s, p, "xMin"),
                           attribut(s, p, "yMin"), attribut(s, p, "xMax"), attribut(s, p, "yMax")});
    }
  }
  return w;
}

}  // namespace pdf_test
