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

#include "tests/common/file_bytes.h"
#include "tests/common/test_dir.h"

namespace tooltest {

namespace fs = std::filesystem;

// Lets a test write a small source, run a built tool on it through the shell and look at what
// comes out. SetUp fills dir_ before write_source and run use it. Both readers open files in
// binary, so bytes compare exactly, and a file that cannot be opened reads as empty.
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

using test_io::get16;

class ToolFixture : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test_scratch::leeres_verzeichnis("tools"); }

  fs::path write_source(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a tool runs.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // Runs bin/TOOL with the arguments; returns its exit status and keeps its stderr.
  int run(const std::string& tool, const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    const std::string cmd = std::string("\"") + KORVANT_BIN_DIR + "/" + tool + "\" " + args +
                            " 2>\"" + err.string() + "\"";
    // Compare this with 0 only: on POSIX it is an encoded wait status.
    const int status = std::system(cmd.c_str());
    stderr_ = read_text(err);
    return status;
  }

  std::string quoted(const fs::path& p) const { return "\"" + p.string() + "\""; }

  fs::path dir_;
  std::string stderr_;
};

}  // namespace tooltest
