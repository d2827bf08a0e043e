// Runs the data-file generators of tools/ on small sources in a scratch directory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {

namespace fs = std::filesystem;

inline std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// 16-bit little-endian signed value at byte offset off.
inline int le16(const std::vector<uint8_t>& d, size_t off) {
  return static_cast<int16_t>(static_cast<uint16_t>(d.at(off) | d.at(off + 1) << 8));
}

class ToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::path(KORVANT_TEST_TMP) / "tools" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  fs::path write_source(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // Runs bin/TOOL with the arguments; returns its exit status and keeps its stderr.
  int run(const std::string& tool, const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    const std::string cmd = std::string("\"") + KORVANT_BIN_DIR + "/" + tool + "\" " + args +
                            " 2>\"" + err.string() + "\"";
    const int status = std::system(cmd.c_str());
    stderr_ = read_text(err);
    return status;
  }

  std::string quoted(const fs::path& p) const { return "\"" + p.string() + "\""; }

  fs::path dir_;
  std::string stderr_;
};

}  // namespace tooltest
