// Times QUB1 headless on the virtual clock: start-up with the main menu drawn and one shot
// written, and 1,000 keys through the main menu's windows (F1 help, end dialog declined).
// Targets: under 50 ms and under 1 s. Run by hand: build/bin/qub1_menu_bench
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

double run_ms(const std::filesystem::path& dir, const std::string& keys, int repeat) {
  std::ofstream(dir / "keys.txt") << keys;
  const std::vector<std::string> args = {std::string(KORVANT_BIN_DIR) + "/korvant-run", "--work",
                                         (dir / "work").string(), "--display", "headless", "--clock",
                                         "virtual", "--keys", (dir / "keys.txt").string(), "--shots",
                                         (dir / "shots").string(), "qub1"};
  double best = 1e9;
  for (int i = 0; i < repeat; ++i) {
    const bench::Messung m = bench::messen(args, dir);
    if (m.status != 99) {
      std::fprintf(stderr, "unexpected exit status %d\n", m.status);
      std::exit(1);
    }
    best = std::min(best, m.ms);
  }
  return best;
}

}  // namespace

int main() {
  auto dir = std::filesystem::temp_directory_path() / "korvant_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Data files once, outside the timed runs.
  std::system((std::string(KORVANT_BIN_DIR) + "/korvant-run --work '" + (dir / "work").string() +
               "' --init --display headless --keys /dev/null qub1 >/dev/null 2>&1").c_str());

  double start = run_ms(dir, "", 10);
  std::printf("start-up, main menu and one shot: %.1f ms (target < 50 ms)\n", start);

  std::string keys;
  for (int i = 0; i < 250; ++i) keys += "F1\nx\nE\nN\n";
  double menu = run_ms(dir, keys, 3);
  std::printf("1000 keys through the main menu's windows: %.1f ms (target < 1000 ms)\n", menu);
  return 0;
}
