// The keyboard ring, the key wait, and the key tables the display's key
// translation and the key script share.
//
// Everything that touches the ring runs on the program's thread: the display's
// events and the mouse handler are served from the key wait, pauses and busy
// polls, so the ring needs no lock.
#include "platform/keyboard.h"
#include "platform/bytes.h"
#include "platform/cp437.h"
#include "platform/cp437_stand_in.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <thread>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/internal.h"
#include "platform/printer_port.h"
#include "platform/script.h"

namespace {

constexpr uint16_t kRingFirst = 30;  // byte offset of the first word
constexpr uint16_t kRingLast = 60;   // byte offset of the last word

PlatKeyRing g_ring{kRingFirst, kRingFirst, {}};

// The word at a byte offset of the ring.
uint16_t& ring_word(uint16_t offset) noexcept {
  constexpr size_t kWords = sizeof g_ring.words / sizeof g_ring.words[0];
  return g_ring.words[static_cast<size_t>((offset - kRingFirst) / 2) % kWords];
}

// Takes the key at the head; the caller has checked that one is there.
uint16_t ring_take() noexcept {
  const uint16_t key = ring_word(g_ring.head);
  g_ring.head = static_cast<uint16_t>(g_ring.head + 2);
  if (g_ring.head > kRingLast) g_ring.head = kRingFirst;
  return key;
}

// A few milliseconds of real time while nothing is to be done (the virtual clock
// does not move: a key wait costs no program time).
void short_sleep() noexcept { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// PC scan codes of the letter keys a..z (US positions).
constexpr std::array<uint8_t, 26> kLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a b c d e f g h i j k l m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n o p q r s t u v w x y z
};
static_assert(kLetterScan.size() == 26);

}  // namespace

PlatKeyRing* plat_key_ring() noexcept { return &g_ring; }

int plat_key_put(uint16_t key) noexcept {
  const uint16_t old_tail = g_ring.tail;
  uint16_t tail = static_cast<uint16_t>(old_tail + 2);
  if (tail > kRingLast) tail = kRingFirst;
  if (tail == g_ring.head) return 0;  // full: the key is dropped
  ring_word(old_tail) = key;
  g_ring.tail = tail;
  return 1;
}

int plat_key_available() noexcept { return g_ring.head != g_ring.tail ? 1 : 0; }

uint16_t plat_key_wait() noexcept {
  clock_note_key_wait();
  bool reported = false;  // one printer report a key wait: it stands until the key
  for (;;) {
    if (plat_key_available()) return ring_take();
    plat_display_serve();
    if (plat_key_available()) continue;
    if (reported)
      plat_printer_poll();
    else
      reported = plat_printer_report();
    if (plat_script_active()) {
      if (plat_script_serve(WaitKind::key)) continue;
      // A "wait" item holds the script: let its time pass.
      const long long until = plat_script_wait_until();
      if (plat_clock_is_virtual()) {
        if (until > plat_clock_us()) clock_advance_to(until);
      } else {
        short_sleep();
      }
      continue;
    }
    if (plat_display_headless()) {
      // Without a window and without a script nothing can ever type a key: the run is over.
      plat_shot("end");
      plat_exit(99);
    }
    short_sleep();
  }
}

uint8_t kbd_letter_scan(char letter) noexcept {
  if (letter >= 'a' && letter <= 'z') return kLetterScan[static_cast<size_t>(letter - 'a')];
  if (letter >= 'A' && letter <= 'Z') return kLetterScan[static_cast<size_t>(letter - 'A')];
  return 0;
}

uint8_t kbd_cp437_from_unicode(uint32_t u) noexcept {
  if (u == 0x03B2) return 225;  // beta, drawn like the sharp s
  // Only printable characters: the graphic meanings of the control codes are no keys.
  const int c = u >= 0x20 ? cp437_from_unicode(u) : -1;
  return (c >= 0x20 && c != 0x7F) ? static_cast<uint8_t>(c) : 0;
}

uint8_t kbd_cp437_typed(uint32_t u) noexcept {
  if (const uint8_t c = kbd_cp437_from_unicode(u); c != 0) return c;
  // A character the code page lacks is typed as its nearest when that is one character;
  // "?" is what the import writes for no stand-in at all, so it counts as none here.
  const std::string_view e = u >= 0xA0 ? cp437_stand_in(u) : std::string_view{};
  if (e.size() != 1 || e[0] == '?') return 0;
  const auto c = static_cast<uint8_t>(e[0]);
  return c >= 0x20 && c != 0x7F ? c : 0;
}

uint16_t kbd_combination(uint32_t sym, char position, bool alt, bool ctrl) noexcept {
  // The letter printed on the key: the layout's letter where it makes one; a key that
  // makes a character outside ASCII on a layout without Latin letters (Cyrillic, Greek)
  // counts by its position; a key that makes a digit or punctuation has no letter.
  char letter = 0;
  if (sym >= 'a' && sym <= 'z') {
    letter = static_cast<char>(sym);
  } else if (sym >= 0x0370 && position >= 'a' && position <= 'z') {
    letter = position;
  }
  if (letter == 0) return 0;
  if (alt) return key_ext(kbd_letter_scan(letter));
  if (ctrl) return key_char(static_cast<uint8_t>(letter - 'a' + 1), kbd_letter_scan(letter));
  return 0;
}

uint32_t kbd_utf8_next(const char* s, unsigned long n, unsigned long* i) noexcept {
  size_t at = *i;
  const uint32_t u = utf8_decode(s, n, &at);
  *i = at;
  return u;
}
