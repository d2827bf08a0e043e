// The printer setting of a work directory (see settings.h).
#include "platform/printer/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fehlertext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Checks printer targets and moves the settings between PrnSettings and a small key=value file.
// Reading trims each line, skips blanks and comments, splits at the first equals sign and stops at
// the first line that fits no key. Writing builds the whole text in memory, then fills a scratch
// file, syncs it and renames it into place.
std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// One write may take only part of the text, so done advances by what was accepted. A result of 0
// counts as failure, which keeps the loop from spinning.
bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t r = ::write(fd, text.data() + done, text.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}

}  // namespace

bool prn_target_valid(std::string_view t) noexcept {
  for (std::string_view p : {"pdf:", "cups:", "lp:", "file:", "dev:", "sim:"})
    if (t.starts_with(p) && t.size() > p.size()) return true;
  return false;
}

int prn_settings_read(const std::string& dir, PrnSettings* s, std::string* error) {
  const std::string path = dir + "/" + prn_settings_name;
  std::ifstream in(path);
  if (!in) {
    if (errno == ENOENT) return 0;
    if (error) *error = path + " kann nicht gelesen werden";
    return -1;
  }
  std::string line;
  int number = 0;
  // A settings file is a few lines; a huge file is no settings file.
  while (number < 1000 && std::getline(in, line)) {
    ++number;
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    const size_t eq = t.find('=');
    // A line without an equals sign becomes a key with an empty value, so a bare "papier" ends in
    // the error branch.
    const std::string key = eq == std::string::npos ? t : trim(std::string_view(t).substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : trim(std::string_view(t).substr(eq + 1));
    if (key == "drucker" && prn_target_valid(value)) {
      s->target = value;
    } else if (key == "papier" && !value.empty()) {
      s->paper = value;
    } else if (key == "versatz" && !value.empty()) {
      s->offset = value;
    } else {
      if (error) *error = path + ", Zeile " + std::to_string(number) + ": " + t.substr(0, 60);
      return -1;
    }
  }
  return 1;
}

bool prn_settings_write(const std::string& dir, const PrnSettings& s, std::string* error) {
  std::string text =
      "# Druckereinstellung von KORVANT: wohin gedruckt wird (pdf:VERZ, cups:WARTESCHLANGE,\n"
      "# lp:WARTESCHLANGE, file:PFAD, dev:PFAD), Papier und Versatz der Druckvorschau.\n";
  if (!s.target.empty()) text += "drucker=" + s.target + "\n";
  if (!s.paper.empty()) text += "papier=" + s.paper + "\n";
  if (!s.offset.empty()) text += "versatz=" + s.offset + "\n";
  const std::string path = dir + "/" + prn_settings_name;
  // The scratch file sits in the target directory because rename cannot cross file systems;
  // mkstemp fills in the X characters in place, so tmp must be writable.
  std::string tmp = dir + "/.DRUCKER.INI.XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    if (error) *error = path + " kann nicht angelegt werden: " + plat_fehlertext(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  const bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  // Kept because the close below can overwrite errno.
  const int err = errno;
  // close comes first so that the descriptor is released even after a failed write; rename runs
  // only when everything before it succeeded.
  if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = ok ? errno : err;
    ::unlink(tmp.c_str());
    if (error) *error = path + " kann nicht geschrieben werden: " + plat_fehlertext(e ? e : EIO);
    return false;
  }
  return true;
}
