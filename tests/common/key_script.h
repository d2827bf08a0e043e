// A key script for a dialog run inside the test process: the items go into keys.txt of
// the test's directory and the key script reads them while the object lives. By
// default a mark key follows the items, so that a test can tell that the dialog read
// exactly the script's keys, and the shots go into the directory too.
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

// How a script is set up.
struct SkriptArt {
  bool marke = true;    // the mark key (Alt-1, extended 120) after the items
  bool shots = true;    // KORVANT_SHOTS set to dir/shots while it lives
  bool leeren = false;  // the directory emptied (or created) first
};

class Skript {
 public:
  Skript(const std::filesystem::path& dir, const std::string& items, SkriptArt art = {}) : dir_(dir), art_(art) {
    if (art.leeren) {
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
    }
    const std::filesystem::path p = dir / "keys.txt";
    std::ofstream(p) << items << (art.marke ? "\next 120\n" : "");
    setenv("KORVANT_KEYS", p.c_str(), 1);
    if (art.shots) setenv("KORVANT_SHOTS", (dir / "shots").c_str(), 1);
    plat_script_init();
  }
  ~Skript() {
    unsetenv("KORVANT_KEYS");
    if (art_.shots) unsetenv("KORVANT_SHOTS");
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
  SkriptArt art_;
};

}  // namespace test_script
