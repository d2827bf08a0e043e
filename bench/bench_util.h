// What the benchmarks measure: a program run through korvant-messen (exit status, wall
// time, peak memory of the child), and the peak memory of the benchmark itself.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct Messung {
  int status = -1;  // exit status of the program
  double ms = 0;    // wall time
  long kb = 0;      // peak resident memory
};

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs args[0] with args[1..] in dir; its stderr goes to err (empty: /dev/null).
inline Messung messen(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      const std::filesystem::path& err = {}) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "korvant_messung.txt";
  std::string cmd = quote(std::string(KORVANT_BIN_DIR) + "/korvant-messen") + " " + quote(out.string()) +
                    " --dir " + quote(dir.string()) + " --stderr " +
                    quote(err.empty() ? std::string("/dev/null") : err.string());
  for (const std::string& a : args) {
    cmd += ' ';  // appended on its own: GCC 12 warns falsely about " " + string (-Wrestrict)
    cmd += quote(a);
  }
  cmd += " >/dev/null";
  Messung m;
  if (std::system(cmd.c_str()) != 0) return m;
  std::ifstream in(out);
  in >> m.status >> m.ms >> m.kb;
  return m;
}

// The best of `laeufe` runs of messen: the shortest wall time and the largest peak memory;
// the first run that fails as it is.
inline Messung bestes_von(int laeufe, const std::vector<std::string>& args, const std::filesystem::path& dir,
                          const std::filesystem::path& err = {}) {
  Messung best;
  for (int r = 0; r < laeufe; ++r) {
    const Messung m = messen(args, dir, err);
    if (m.status != 0) return m;
    best.status = 0;
    if (r == 0 || m.ms < best.ms) best.ms = m.ms;
    best.kb = std::max(best.kb, m.kb);
  }
  return best;
}

// The best of five runs of korvant-adressen with args in dir, the files weg removed
// before each run (so that an import makes its file anew); its stderr in
// dir/letzte_zeilen.txt. The first run that fails as it is.
inline Messung adressen_bester(const std::filesystem::path& dir, const std::vector<std::string>& args,
                               const std::vector<std::filesystem::path>& weg) {
  Messung best;
  for (int r = 0; r < 5; ++r) {
    for (const std::filesystem::path& p : weg) std::filesystem::remove(p);
    std::vector<std::string> a = {std::string(KORVANT_BIN_DIR) + "/korvant-adressen"};
    a.insert(a.end(), args.begin(), args.end());
    const Messung m = messen(a, dir, dir / "letzte_zeilen.txt");
    if (m.status != 0) return m;
    if (r == 0 || m.ms < best.ms) best.ms = m.ms;
    best.kb = std::max(best.kb, m.kb);
    best.status = 0;
  }
  return best;
}

// The two counts at the start of a printing command's last line ("N Briefe, P Seiten: ...").
inline void zaehler_lesen(const std::filesystem::path& zeile, long& anzahl, long& seiten) {
  std::ifstream in(zeile);
  std::string w1, w2;
  in >> anzahl >> w1 >> seiten >> w2;
}

// Peak resident memory of this process (VmHWM), kB.
inline long peak_kb_self() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

}  // namespace bench
