// Buttons and their click zones: each zone of the file chooser lies on the button the
// chooser draws for its key, read back from the pixels of the drawn button.
#include "screen/list_chooser.h"

#include "screen/cells.h"
#include "screen/mouse_emu.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

// The drawn button's black outline around (x, y) inside its face, on a row and a
// column the caption does not cross: left, top, right, bottom.
struct Umriss {
  int x1, y1, x2, y2;
};
Umriss umriss_bei(int x, int y) {
  Umriss u{x, y, x, y};
  while (u.x1 > 0 && px(u.x1, y) != color0) --u.x1;
  while (u.x2 < SCREEN_W - 1 && px(u.x2, y) != color0) ++u.x2;
  while (u.y1 > 0 && px(x, u.y1) != color0) --u.y1;
  while (u.y2 < SCREEN_H - 1 && px(x, u.y2) != color0) ++u.y2;
  return u;
}

class Knoepfe : public ScreenTest {};

TEST_F(Knoepfe, TheChoosersZonesLieOnItsDrawnButtons) {
  // The chooser's buttons as the screen shows them: left, bottom, caption, and the
  // pixels the zone reaches past the button's right edge (the Up zone is as wide as
  // the Down button beside it).
  struct Fall {
    int left, bottom;
    const char* caption;
    uint16_t key;
    int rechts_mehr;
  };
  const Fall faelle[] = {
      {40, 224, " Tab ", key_char(k_tab), 0},       {140, 224, " Tab_back ", key_ext(k_shift_tab), 0},
      {40, 256, " Pg_down ", key_ext(k_pgdn), 0},   {140, 256, " Pg_up ", key_ext(k_pgup), 0},
      {40, 288, " Down ", key_ext(k_down), 0},      {140, 288, " Up ", key_ext(k_up), 16},
      {40, 320, " CR ", key_char(k_enter), 0},      {140, 320, " Esc ", key_char(k_esc), 0},
  };
  ASSERT_EQ(emu_datei_rects.size(), std::size(faelle));
  for (size_t i = 0; i < std::size(faelle); ++i) {
    const Fall& f = faelle[i];
    SCOPED_TRACE(f.caption);
    plat_set_fill_style(FILL_SOLID, color3);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    write_button8(f.left, f.bottom, f.caption, 1);
    const Umriss u = umriss_bei(f.left + 4, f.bottom - 1);
    const emu_rect& z = emu_datei_rects[i];
    EXPECT_EQ(z.x1, u.x1);
    EXPECT_EQ(z.y1, u.y1);
    EXPECT_EQ(z.y2, u.y2);
    EXPECT_EQ(z.x2, u.x2 + f.rechts_mehr);
    EXPECT_EQ(z.key, f.key);
  }
}

}  // namespace
