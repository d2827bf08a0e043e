// korvant-messen AUSGABE [--dir VERZEICHNIS] [--stderr DATEI] PROGRAMM [ARG...]
// Runs a program (argv only, no shell) and writes "status ms kb" to AUSGABE: its exit
// status, the wall time and the peak resident memory of the child. For the benchmarks.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  int i = 2;
  const char* dir = nullptr;
  const char* err = nullptr;
  while (i + 1 < argc && (std::strcmp(argv[i], "--dir") == 0 || std::strcmp(argv[i], "--stderr") == 0)) {
    (std::strcmp(argv[i], "--dir") == 0 ? dir : err) = argv[i + 1];
    i += 2;
  }
  if (argc < 2 || i >= argc) {
    std::fprintf(stderr, "Aufruf: korvant-messen AUSGABE [--dir DIR] [--stderr DATEI] PROGRAMM [ARG...]\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (dir && ::chdir(dir) != 0) ::_exit(127);
    if (err && !std::freopen(err, "w", stderr)) ::_exit(127);
    ::execvp(argv[i], argv + i);
    ::_exit(127);
  }
  int st = 0;
  struct rusage ru {};
  if (pid < 0 || ::wait4(pid, &st, 0, &ru) < 0) return 2;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 2;
  std::fprintf(out, "%d %.3f %ld\n", WIFEXITED(st) ? WEXITSTATUS(st) : -1, ms, ru.ru_maxrss);
  std::fclose(out);
  return 0;
}
