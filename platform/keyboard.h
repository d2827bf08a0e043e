// The BIOS-style keyboard ring: 16 key words (character code in the low byte,
// scan code in the high byte; an extended key has character code 0) at byte
// offsets 30..61, head and tail hold byte offsets. The single input queue of a program.
#pragma once
#include <cstdint>

#include "platform/keys.h"

struct PlatKeyRing {
  uint16_t head;       // byte offset of the next key to read (30..60)
  uint16_t tail;       // byte offset where the next key goes (30..60)
  uint16_t words[16];  // the ring; word i is at byte offset 30 + 2*i
};
PlatKeyRing* plat_key_ring() noexcept;

// Appends a key word; returns 0 (key dropped) when the ring is full.
int plat_key_put(uint16_t key) noexcept;
// Blocks until a key is in the ring and takes it; serves display, key script,
// mouse events and (virtual clock) nothing else: a key wait costs no time when the
// script answers it at once.
uint16_t plat_key_wait() noexcept;
// 1 when a key is waiting (without taking it).
int plat_key_available() noexcept;

// The key the window's close button stands for (0 = ignore the close button).
void plat_set_close_key(uint16_t key) noexcept;
