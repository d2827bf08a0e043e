// Times QUB1 headless on the virtual clock: start-up with the main menu drawn and one shot
// written, and 1,000 keys through the main menu's windows (F1 help, end dialog declined).
// Targets: under 50 ms and under 1 s. Run by hand: build/bin/qub1_menu_bench
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

double run_ms(const std::filesystem::path& dir, const std::string& keys, int repeat) {
  std::ofstream(dir / "keys.txt") << keys;
  std::string cmd = std::string(KORVANT_BIN_DIR) + "/korvant-run --work '" + (dir / "work").string() +
                    "' --display headless --clock virtual --keys '" + (dir / "keys.txt").string() +
                    "' --shots '" + (dir / "shots").string() + "' qub1 >/dev/null 2>&1";
  double best = 1e9;
  for (int i = 0; i < repeat; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 99) {
      std::fprintf(stderr, "unexpected exit status %d\n", rc);
      std::exit(1);
    }
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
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
