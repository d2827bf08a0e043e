// The key script (KORVANT_KEYS) and screenshots (KORVANT_SHOTS).
//
// The script is read once at start-up into a list of items; a text item becomes
// one key item per character, so the position in the list is all a child program
// needs to go on where its parent stopped. The items are carried out at the
// program's wait points (plat_script_serve).
#include "platform/script.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/fehlertext.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer_port.h"

namespace {

// Turns a script file into typed operations, plays them back in step with the program's own
// reading of keys, and saves the screen as a picture and as text. plat_script_init parses line by
// line into g_items, and a line that does not parse ends the program. plat_script_serve then moves
// g_pos through the list, filling the key ring, driving the mouse and printer services or calling
// plat_shot. g_wait_until and g_serving hold it back without losing the place. script_set_position
// must come after the parsing, because it limits the position to the length of the list.
enum class Op : uint8_t { key, wait, shot, printer, click, rclick, press, release, move, moveto };

// op decides which of the other fields count; the rest keep their defaults. Since op starts as
// Op::key, add_text and the key branches of parse_line set nothing but key.
struct Item {
  Op op = Op::key;
  uint16_t key = 0;   // key word (Op::key)
  int a = 0, b = 0;   // mouse coordinates, pixels, or movement, mickeys
  int64_t us = 0;     // Op::wait: duration, microseconds
  std::string name;   // Op::shot: shot name; Op::printer: printer state
};

bool g_active = false;           // a script was given
std::vector<Item> g_items;       // the script
size_t g_pos = 0;                // next item
// An absolute time on the scale of plat_clock_us, not a remainder; 0 or a time already past holds
// nothing.
long long g_wait_until = 0;      // virtual time a "wait" holds the script until, us
bool g_serving = false;          // guards against serving from inside an item

// Key words of the named keys.
struct NamedKey {
  std::string_view name;
  uint16_t key;
};
constexpr std::array<NamedKey, 15> kNamedKeys = {{
    {"Enter", key_enter},           {"Esc", key_esc},            {"Tab", key_tab},
    {"S-Tab", key_ext(k_shift_tab)}, {"BS", key_bs},             {"Del", key_ext(k_del)},
    {"Ins", key_ext(k_ins)},        {"Home", key_ext(k_home)},   {"End", key_ext(k_end)},
    {"PgUp", key_ext(k_pgup)},      {"PgDn", key_ext(k_pgdn)},   {"Up", key_ext(k_up)},
    {"Down", key_ext(k_down)},      {"Left", key_ext(k_left)},   {"Right", key_ext(k_right)},
}};
static_assert(kNamedKeys.size() == 15);

// parse_line compares these with case, unlike the names of the keys, and the matching word goes on
// to plat_printer_sim_state.
constexpr std::array<std::string_view, 5> kPrinterStates = {"ready", "busy", "paperout", "offline",
                                                            "error"};

// The standard VGA palette of the 16 colours.
constexpr std::array<std::array<uint8_t, 3>, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
static_assert(kVgaPalette.size() == 16);

// Folds ASCII letters only, whatever the locale, so "enter" and "ENTER" both find Enter while
// bytes above 127 must match exactly.
bool same_text(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool is_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into s and lives no longer than the text behind it. As '\r' counts as
// space, a file with CRLF line ends parses like one with LF.
std::string_view trim(std::string_view s) noexcept {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// The words are views into s too, so s must outlive the vector.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    // After trailing spaces start equals i, and the test keeps an empty word out of the list.
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A decimal integer with an optional sign; false when s is none.
bool parse_int(std::string_view s, int* out) noexcept {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // The sign is already gone, so at most six digits remain and v cannot pass 999999, well within
  // int. A lone "-" is refused here as empty.
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = negative ? -v : v;
  return true;
}

// Seconds with an optional fraction ("2", "0.5", "1.25") as microseconds.
bool parse_seconds(std::string_view s, int64_t* us) noexcept {
  const size_t dot = s.find('.');
  // Without a dot find returns npos and substr takes the whole text, so "2" is all whole part and
  // no fraction.
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
  if (whole.empty() && frac.empty()) return false;
  // "2." is refused while ".5" is accepted. Seven digits at most keep v * 1000000 below 10^13,
  // which int64_t holds easily.
  if (whole.size() > 7 || (dot != std::string_view::npos && frac.empty())) return false;
  int64_t v = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // scale is the worth of the current digit in microseconds. For "1.25" it falls to 100000 and
  // then 10000, so f becomes 200000 + 50000 and the result is 1250000.
  int64_t f = 0, scale = 1000000;
  for (char c : frac) {
    if (c < '0' || c > '9') return false;
    scale /= 10;
    f += (c - '0') * scale;  // digits below a microsecond add nothing
  }
  *us = v * 1000000 + f;
  return true;
}

// Appends the keys of UTF-8 text; false (with the reason) for a character that
// code page 437 has not.
bool add_text(std::string_view text, std::vector<Item>* items, std::string* why) {
  unsigned long i = 0;
  while (i < text.size()) {
    // Moves i past the character it reads, which is why the loop has no step of its own.
    const uint32_t u = kbd_utf8_next(text.data(), text.size(), &i);
    const uint8_t c = kbd_cp437_from_unicode(u);
    if (c == 0) {
      *why = u == 0xFFFD ? "kein UTF-8:" : "ein Zeichen, das Codepage 437 nicht hat:";
      return false;
    }
    Item it;
    it.key = key_char(c);
    items->push_back(it);
  }
  return true;
}

// The text between the quotes of a "text" item, with \" and \\ undone.
bool unquote(std::string_view s, std::string* out, std::string* why) {
  // parse_line has already seen the opening quote; the size test keeps a single quote from
  // counting as both ends.
  if (s.size() < 2 || s.back() != '"') {
    *why = "Text ohne schließendes Anführungszeichen:";
    return false;
  }
  s = s.substr(1, s.size() - 2);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') {
      *why = "ein Anführungszeichen im Text wird \\\" geschrieben:";
      return false;
    }
    if (s[i] == '\\') {
      if (i + 1 >= s.size() || (s[i + 1] != '"' && s[i + 1] != '\\')) {
        *why = "ein Backslash im Text wird \\\\ geschrieben:";
        return false;
      }
      // Steps onto the escaped character, so the push_back below takes it without its being tested
      // as a bare quote.
      ++i;
    }
    out->push_back(s[i]);
  }
  return true;
}

// One UTF-8 character exactly?
bool single_character(std::string_view s) noexcept {
  unsigned long i = 0;
  const uint32_t u = kbd_utf8_next(s.data(), s.size(), &i);
  // i == s.size() rules out a second character: "ä" passes with its two bytes, "ab" does not.
  return u != 0xFFFD && i == s.size();
}

// The slash is not among the accepted characters, so a shot lands directly in the KORVANT_SHOTS
// directory and not in one below or above it.
bool shot_name_ok(std::string_view name) noexcept {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Alt or Ctrl with a letter or digit ("A-x", "C-x").
bool modified_key(std::string_view w, uint16_t* key, std::string* why) {
  // false means that the word has some other form. true means that it is an Alt or Ctrl word,
  // which may still be refused through *why. Only the capital prefixes count, so "a-x" is not
  // recognised.
  if (w.size() != 3 || w[1] != '-' || (w[0] != 'A' && w[0] != 'C')) return false;
  const char x = w[2];
  const uint8_t letter_scan = kbd_letter_scan(x);
  const bool digit = x >= '0' && x <= '9';
  if (letter_scan == 0 && !digit) return false;
  if (w[0] == 'A') {
    // Alt-1 ... Alt-9, Alt-0 have the scan codes 120 ... 129.
    *key = letter_scan != 0 ? key_ext(letter_scan) : key_ext(static_cast<uint8_t>(x == '0' ? 129 : 119 + (x - '0')));
    return true;
  }
  if (letter_scan != 0) {
    // Bit 0x20 folds the letter to lower case, so C-c and C-C both give 'c' - 'a' + 1 = 3; the
    // letters cover 1 to 26.
    const int code = (x | 0x20) - 'a' + 1;
    *key = key_char(static_cast<uint8_t>(code), letter_scan);
    return true;
  }
  // Of the digits only Ctrl-2 (NUL) and Ctrl-6 (RS) give a key on the PC.
  if (x == '2') {
    *key = key_ext(3);
    return true;
  }
  if (x == '6') {
    *key = key_char(30, 7);
    return true;
  }
  *why = "Strg mit dieser Ziffer ergibt keine Taste:";
  // Still true: the text in *why tells parse_line that this was a refused key and not an unknown
  // item.
  return true;
}

// Parses one line that is neither blank nor a comment into items.
bool parse_line(std::string_view line, std::vector<Item>* items, std::string* why) {
  // Must come first, so that a line of one character types that character. A lone quote would
  // otherwise fail below as text without an end.
  if (single_character(line)) {
    if (!add_text(line, items, why)) return false;
    return true;
  }
  if (line.front() == '"') {
    std::string text;
    if (!unquote(line, &text, why)) return false;
    return add_text(text, items, why);
  }
  const std::vector<std::string_view> w = split_words(line);
  // The caller hands over a trimmed line that is not empty, so there is at least one word.
  const std::string_view cmd = w[0];
  Item it;
  if (w.size() == 1) {
    for (const NamedKey& k : kNamedKeys) {
      if (same_text(cmd, k.name)) {
        it.key = k.key;
        items->push_back(it);
        return true;
      }
    }
    if ((cmd[0] == 'F' || cmd[0] == 'f') && cmd.size() <= 3) {
      int n = 0;
      // parse_int succeeds only with a digit behind the F, so cmd[1] exists when it is read. The
      // sign tests are needed because parse_int alone would accept "F+1". F1 to F10 become the
      // scan codes 59 to 68.
      if (parse_int(cmd.substr(1), &n) && cmd[1] != '-' && cmd[1] != '+' && n >= 1 && n <= 10) {
        it.key = key_ext(static_cast<uint8_t>(58 + n));
        items->push_back(it);
        return true;
      }
    }
    // modified_key reports a refusal through a filled *why, so an older text in it would turn a
    // good key into an error.
    why->clear();
    if (modified_key(cmd, &it.key, why)) {
      if (!why->empty()) return false;
      items->push_back(it);
      return true;
    }
    *why = "unbekannter Eintrag";
    return false;
  }
  // w counts the command word as well, hence n + 1. On a mismatch the message is already set, and
  // the caller only has to return false.
  const auto args = [&](size_t n) {
    if (w.size() == n + 1) return true;
    *why = std::string(cmd) + " erwartet " + std::to_string(n) + (n == 1 ? " Angabe:" : " Angaben:");
    return false;
  };
  if (cmd == "key" || cmd == "ext") {
    if (!args(1)) return false;
    int n = 0;
    if (!parse_int(w[1], &n) || n < 1 || n > 255) {
      *why = "Code von 1 bis 255 erwartet:";
      return false;
    }
    // The range test above keeps the narrowing to uint8_t free of loss: "key 65" gives the
    // character 65, "ext 59" the extended code 59.
    it.key = cmd == "key" ? key_char(static_cast<uint8_t>(n)) : key_ext(static_cast<uint8_t>(n));
    items->push_back(it);
    return true;
  }
  if (cmd == "wait") {
    if (!args(1)) return false;
    it.op = Op::wait;
    if (!parse_seconds(w[1], &it.us)) {
      *why = "Sekunden erwartet:";
      return false;
    }
    items->push_back(it);
    return true;
  }
  if (cmd == "shot") {
    if (!args(1)) return false;
    if (!shot_name_ok(w[1])) {
      *why = "Bildname aus Buchstaben, Ziffern, _ - . erwartet:";
      return false;
    }
    it.op = Op::shot;
    it.name = std::string(w[1]);
    items->push_back(it);
    return true;
  }
  if (cmd == "printer") {
    if (!args(1)) return false;
    for (std::string_view s : kPrinterStates) {
      if (w[1] == s) {
        it.op = Op::printer;
        it.name = std::string(s);
        items->push_back(it);
        return true;
      }
    }
    *why = "Druckerzustand ready, busy, paperout, offline oder error erwartet:";
    return false;
  }
  struct MouseOp {
    std::string_view name;
    Op op;
  };
  constexpr std::array<MouseOp, 6> kMouseOps = {{
      {"click", Op::click}, {"rclick", Op::rclick}, {"press", Op::press},
      {"release", Op::release}, {"move", Op::move}, {"moveto", Op::moveto},
  }};
  for (const MouseOp& m : kMouseOps) {
    if (cmd != m.name) continue;
    if (!args(2)) return false;
    // Both numbers may carry a sign, which a relative "move" needs in order to go back.
    if (!parse_int(w[1], &it.a) || !parse_int(w[2], &it.b)) {
      *why = "zwei Zahlen erwartet:";
      return false;
    }
    it.op = m.op;
    items->push_back(it);
    return true;
  }
  *why = "unbekannter Eintrag";
  return false;
}

// Ends the program on a line the script cannot carry out, quoting the line.
[[noreturn]] void script_error(const char* path, int line, std::string_view text, const std::string& why) noexcept {
  // The text is a view into the whole file and has no NUL at the end of the line, so the length is
  // passed along.
  std::fprintf(stderr, "korvant: Tastenfolge %s, Zeile %d: %s '%.*s'\n", path, line, why.c_str(),
               static_cast<int>(text.size()), text.data());
  // _Exit runs no atexit handlers or destructors and need not flush the streams, so the message is
  // flushed by hand.
  std::fflush(stderr);
  std::_Exit(2);
}

// Works by exclusion: a new Op counts as a mouse operation until it is named here, and
// plat_script_serve would then give it to run_mouse, where the default case drops it.
bool is_mouse(Op op) noexcept { return op != Op::key && op != Op::wait && op != Op::shot && op != Op::printer; }

void run_mouse(const Item& it) noexcept {
  switch (it.op) {
    case Op::click:
      plat_mouse_button(0, true, it.a, it.b);
      plat_mouse_button(0, false, it.a, it.b);
      break;
    case Op::rclick:
      plat_mouse_button(1, true, it.a, it.b);
      plat_mouse_button(1, false, it.a, it.b);
      break;
    case Op::press: plat_mouse_button(0, true, it.a, it.b); break;
    case Op::release: plat_mouse_button(0, false, it.a, it.b); break;
    case Op::move: plat_mouse_motion(it.a, it.b); break;
    case Op::moveto: plat_mouse_moveto(it.a, it.b); break;
    default: break;
  }
}

// Makes the directory and its parents.
void make_dirs(const std::string& dir) noexcept {
  // Starting at 1 skips the slash of an absolute path, which would give an empty name. "a/b" makes
  // "a" at i = 1 and "a/b" at i = 3, the end of the string.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      const std::string part = dir.substr(0, i);
      // A directory that exists already is no failure. After any other error the deeper levels are
      // not tried, and plat_shot reports the files it cannot write.
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return;
    }
  }
}

// Writes an indexed PNG of palette indices 0-15.
bool write_png(const std::string& path, const uint8_t* pixels, int w, int h) noexcept {
  std::array<uint8_t, 16 * 3> colormap{};
  for (size_t i = 0; i < kVgaPalette.size(); ++i) {
    for (size_t k = 0; k < 3; ++k) colormap[i * 3 + k] = kVgaPalette[i][k];
  }
  png_image image;
  // libpng's simplified interface expects the structure zeroed before use, its opaque pointer
  // included.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // The stride is w because each pixel is one byte and the rows follow each other without padding.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, pixels, w, colormap.data());
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

void plat_script_init() noexcept {
  // Cleared before anything is read, so an unset or empty KORVANT_KEYS leaves the script inactive.
  g_active = false;
  g_items.clear();
  g_pos = 0;
  g_wait_until = 0;
  const char* path = std::getenv("KORVANT_KEYS");
  if (path == nullptr || *path == 0) return;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "korvant: Tastenfolge %s kann nicht gelesen werden: %s\n", path, plat_fehlertext(errno).c_str());
    std::fflush(stderr);
    std::_Exit(2);
  }
  std::string text;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) text.append(buf.data(), n);
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
  // and it must be asked before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    std::fprintf(stderr, "korvant: Tastenfolge %s kann nicht gelesen werden\n", path);
    std::fflush(stderr);
    std::_Exit(2);
  }
  int line_no = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline; start then becomes text.size() + 1 and the loop ends.
    if (end == std::string::npos) end = text.size();
    ++line_no;
    const std::string_view line = trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // start and line_no have moved on by now, so skipped lines still count and an error names the
    // line as an editor shows it.
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    if (!parse_line(line, &g_items, &why)) script_error(path, line_no, line, why);
  }
  // Holds for a file without a single item too: such a script is at its end from the first key
  // wait.
  g_active = true;
}

bool plat_script_active() noexcept { return g_active; }

bool plat_script_serve(WaitKind kind) noexcept {
  // The services called below may reach a wait point of their own; the guard turns that inner call
  // away, so items do not nest.
  if (!g_active || g_serving) return false;
  g_serving = true;
  bool typed = false;
  for (;;) {
    // Tested before each item, so a pending wait holds back shots and printer states as well as
    // keys.
    if (g_wait_until > plat_clock_us()) break;
    if (g_pos >= g_items.size()) {
      if (kind == WaitKind::key) {
        g_serving = false;
        plat_shot("end");
        plat_exit(99);
      }
      break;
    }
    // The reference stays good while the item runs, since serving does not change g_items.
    const Item& it = g_items[g_pos];
    if (it.op == Op::key || is_mouse(it.op)) {
      // Keys and the mouse act only when the program waits for a key.
      if (kind != WaitKind::key) break;
      // Moves on before the item acts, so a position asked for from inside it already points past
      // it.
      ++g_pos;
      if (it.op == Op::key) {
        plat_key_put(it.key);
        typed = true;
        // One key per call: the program takes it before the next item runs, so a following shot
        // waits for the next wait point.
        break;
      }
      // A mouse service may answer by putting a key into the ring. A changed tail shows this, and
      // serving then stops just as after a key item.
      const uint16_t tail = plat_key_ring()->tail;
      run_mouse(it);
      if (plat_key_ring()->tail != tail) {
        typed = true;
        break;
      }
      continue;
    }
    ++g_pos;
    if (it.op == Op::wait) {
      // Counts from the moment the item is reached, not from the start of the script.
      g_wait_until = plat_clock_us() + it.us;
      break;
    }
    if (it.op == Op::shot) plat_shot(it.name.c_str());
    if (it.op == Op::printer) plat_printer_sim_state(it.name.c_str());
  }
  g_serving = false;
  return typed;
}

// A wait that has run out is reported as 0, so a caller never gets a time in the past.
long long plat_script_wait_until() noexcept { return g_wait_until > plat_clock_us() ? g_wait_until : 0; }

long script_position() noexcept { return static_cast<long>(g_pos); }

void script_set_position(long pos) noexcept {
  if (pos < 0) pos = 0;
  // With 10 items, 25 becomes 10, which means used up; a negative position has become 0 above.
  g_pos = std::min(static_cast<size_t>(pos), g_items.size());
}

void plat_shot(const char* name) noexcept {
  const char* dir = std::getenv("KORVANT_SHOTS");
  if (dir == nullptr || *dir == 0) return;
  make_dirs(dir);
  const std::string base = std::string(dir) + "/" + name;
  const bool text_mode = plat_in_text_mode();
  // Text mode is drawn 400 lines high, which gives 16 lines to each of the 25 rows.
  const int h = text_mode ? 400 : SCREEN_H;
  std::vector<uint8_t> pixels(static_cast<size_t>(SCREEN_W) * static_cast<size_t>(h));
  std::string text;
  machine_lock();  // a consistent picture, not one half-drawn by the tick task
  if (text_mode) {
    display_render_text(pixels.data());
    // Read inside the lock, because this text comes from the live text buffer and must belong to
    // the same moment as the pixels.
    text = plat_read_back_textmode();
  } else {
    std::memcpy(pixels.data(), plat_framebuffer(), pixels.size());
  }
  machine_unlock();
  // Works on the copy in pixels, so the lock need not be held during the slower reading back.
  if (!text_mode) text = plat_read_back_text(pixels.data(), display_screen_font());
  // A failed picture is reported only; the text file is still attempted.
  if (!write_png(base + ".png", pixels.data(), SCREEN_W, h)) {
    std::fprintf(stderr, "korvant: Bild %s.png kann nicht geschrieben werden\n", base.c_str());
  }
  std::FILE* f = std::fopen((base + ".txt").c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "korvant: Bild %s.txt kann nicht geschrieben werden\n", base.c_str());
    return;
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}
