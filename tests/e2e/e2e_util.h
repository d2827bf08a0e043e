// Runs the real programs through korvant-run with a key script and reads the shots.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Run {
  int status = -1;                 // exit status of the program
  std::filesystem::path dir;       // the run's directory: shots/, keys.txt, out.log
  std::filesystem::path work_dir;  // the work directory when it is not dir/work
  std::filesystem::path work() const { return work_dir.empty() ? dir / "work" : work_dir; }
  std::filesystem::path shots() const { return dir / "shots"; }
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Starts program through korvant-run in the work directory `work` as it is, with the key
// script `keys`; the script, the shots and the program's output go to `dir`. `init`
// copies the data files into the work directory first.
inline Run launch(const std::filesystem::path& dir, const std::filesystem::path& work,
                  const std::string& keys, const std::string& options = "",
                  const std::string& program = "qub1", bool init = true) {
  Run r;
  r.dir = dir;
  if (work != dir / "work") r.work_dir = work;
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(work);
  std::ofstream(dir / "keys.txt") << keys;
  std::string cmd = std::string(KORVANT_BIN_DIR) + "/korvant-run --work '" + work.string() + "' " +
                    (init ? "--init " : "") +
                    "--display headless --clock virtual --date 2026-12-22T09:00 --keys '" +
                    (dir / "keys.txt").string() + "' --shots '" + r.shots().string() + "' " +
                    options + " " + program + " >'" + (dir / "out.log").string() + "' 2>&1";
  int rc = std::system(cmd.c_str());
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

// A build program by name.
inline std::filesystem::path bin(const std::string& name) { return std::filesystem::path(KORVANT_BIN_DIR) / name; }

// What a command-line tool ended with: its exit status and what it wrote to stderr.
struct ToolRun {
  int status = -1;
  std::string err;
};

// Runs the build program `name` in `dir` with the shell words `args` and no input; its
// stderr goes to dir/`err_file`.
inline ToolRun run_tool(const std::filesystem::path& dir, const std::string& name, const std::string& args,
                        const std::string& err_file) {
  const auto err = dir / err_file;
  const std::string cmd = "cd '" + dir.string() + "' && '" + bin(name).string() + "' " + args + " 2>'" +
                          err.string() + "' </dev/null";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(err)};
}

// What korvant-adressen ended with: its exit status, stderr and stdout.
struct AdressenLauf {
  int status = -1;
  std::string fehler;  // stderr
  std::string aus;     // stdout
};

// Runs korvant-adressen in `dir` with the shell words `args`, the environment words
// `env` before it and standard input from the text `eingabe`.
inline AdressenLauf adressen(const std::filesystem::path& dir, const std::string& args, const std::string& env = "",
                             const std::string& eingabe = "") {
  const auto in = dir / "adressen.in", err = dir / "adressen.err", out = dir / "adressen.out";
  if (!eingabe.empty()) std::ofstream(in, std::ios::binary) << eingabe;
  const std::string cmd = "cd '" + dir.string() + "' && " + env + " '" + bin("korvant-adressen").string() + "' " + args +
                          " >'" + out.string() + "' 2>'" + err.string() + "' <'" +
                          (eingabe.empty() ? std::string("/dev/null") : in.string()) + "'";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(err), read_file(out)};
}

// Puts the files given by name and contents into `dir`, made first.
inline void write_files(const std::filesystem::path& dir,
                        const std::vector<std::pair<std::string, std::string>>& files) {
  std::filesystem::create_directories(dir);
  for (const auto& [file, bytes] : files) std::ofstream(dir / file, std::ios::binary) << bytes;
}

// The print commands' option naming the 24-pin driver of the data files.
inline const std::string nadel24_option = std::string("--treiber '") + KORVANT_DATA_DIR + "/NADEL24.PRN'";

// The directory of test `name`, emptied.
inline std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::path(KORVANT_TEST_TMP) / "e2e" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "work");
  return dir;
}

// Runs program in a fresh work directory of test `name` with the key script `keys`;
// the files `extra` are copied into the work directory first.
inline Run run(const std::string& name, const std::string& keys, const std::string& options = "",
               const std::string& program = "qub1",
               const std::vector<std::filesystem::path>& extra = {}) {
  const auto dir = fresh_dir(name);
  for (const auto& f : extra) std::filesystem::copy_file(f, dir / "work" / f.filename());
  return launch(dir, dir / "work", keys, options, program);
}

// Like run, with files given by name and contents put into the work directory.
inline Run run_files(const std::string& name, const std::string& keys,
                     const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& options = "", const std::string& program = "qub1") {
  const auto dir = fresh_dir(name);
  for (const auto& [file, bytes] : files) std::ofstream(dir / "work" / file, std::ios::binary) << bytes;
  return launch(dir, dir / "work", keys, options, program);
}

// The lines of a shot's text; empty when the shot is missing.
inline std::vector<std::string> shot_lines(const Run& r, const std::string& shot) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(r.shots() / (shot + ".txt")));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Cell row `row` (0-29) of a shot.
inline std::string shot_row(const Run& r, const std::string& shot, int row) {
  auto lines = shot_lines(r, shot);
  return row < static_cast<int>(lines.size()) ? lines[size_t(row)] : std::string();
}

// Columns first..first+n-1 of a shot line (cells, not bytes: a line is UTF-8).
inline std::string cells(const std::string& line, int first, int n) {
  std::string out;
  int col = 0;
  for (size_t i = 0; i < line.size();) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (col >= first && col < first + n) out += line.substr(i, len);
    i += len;
    ++col;
  }
  return out;
}

// The 8x8 runs of a shot as "y x text" lines.
inline std::vector<std::string> shot_runs(const Run& r, const std::string& shot) {
  auto lines = shot_lines(r, shot);
  std::vector<std::string> runs;
  bool in_runs = false;
  for (auto& l : lines) {
    if (l == "--- 8x8") { in_runs = true; continue; }
    if (in_runs) runs.push_back(l);
  }
  return runs;
}

inline bool has_run(const Run& r, const std::string& shot, const std::string& text) {
  for (auto& l : shot_runs(r, shot))
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace e2e
