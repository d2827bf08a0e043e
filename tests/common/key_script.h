// A key script for a dialog run inside the test process, with its shots in the test's
// directory. A mark key follows the script's items, so a test can tell that the dialog
// read exactly the script's keys.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/keyboard.h"
#include "platform/script.h"

namespace test_script {

inline std::string lies(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Skript {
 public:
  Skript(const std::filesystem::path& dir, const std::string& items) : dir_(dir) {
    const std::filesystem::path p = dir / "keys.txt";
    std::ofstream(p) << items << "\next 120\n";
    setenv("KORVANT_KEYS", p.c_str(), 1);
    setenv("KORVANT_SHOTS", (dir / "shots").c_str(), 1);
    plat_script_init();
  }
  ~Skript() {
    unsetenv("KORVANT_KEYS");
    unsetenv("KORVANT_SHOTS");
    plat_script_init();
  }
  Skript(const Skript&) = delete;
  Skript& operator=(const Skript&) = delete;

  // True when the next key is the mark: the dialog took all the script's keys.
  static bool verbraucht() { return plat_key_wait() == key_ext(120); }

  // Cell row zl of a shot as the read-back shows it (UTF-8).
  std::string row(const std::string& shot, int zl) const {
    std::istringstream in(lies(dir_ / "shots" / (shot + ".txt")));
    std::string l;
    for (int i = 0; i <= zl && std::getline(in, l); ++i) {
    }
    return l;
  }
  std::string png(const std::string& shot) const { return lies(dir_ / "shots" / (shot + ".png")); }
  bool shot_da(const std::string& shot) const { return std::filesystem::exists(dir_ / "shots" / (shot + ".png")); }

 private:
  std::filesystem::path dir_;
};

}  // namespace test_script
