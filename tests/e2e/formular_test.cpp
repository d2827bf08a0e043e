// QUB2 forms from the main menu: a form designed with text, fill-in cells, a frame and a
// stroked heading, saved, filled in and printed as a bit image to the preview printer.
#include <gtest/gtest.h>

#include "tests/e2e/e2e_util.h"

namespace {

const char* const kEntwurf = R"(
# main menu: e = entwerfen
e
n
"   Rechnung"
Enter
Enter
"  Name: ####################"
Down
Down
Home
F4
F2
Right
Right
Right
Right
Right
Down
Down
Left
Left
Left
Left
Left
Up
Up
Right
Esc
Down
Down
Down
Down
Down
Down
Right
Right
Right
A-s
"Titel"
Enter
Enter
Enter
shot entwurf
A-b
j
"Testformular"
Enter
"test"
Enter
shot gespeichert
f
Enter
shot ausfuellen
"Meier"
A-d
a
Down
Enter
F3
Enter
wait 6
shot gedruckt
Esc
)";

TEST(Formular, DesignedFormIsSavedFilledInAndPrintedAsABitImage) {
  const e2e::Run r = e2e::run("formular_entwurf", kEntwurf, "", "qub2");
  EXPECT_EQ(r.status, 99);
  // The form: the fixed part and one stroked text.
  const std::string msk = e2e::read_file(r.work() / "TEST.MSK");
  ASSERT_EQ(msk.size(), 4212u + 2 + 63 + 2 + 2);
  EXPECT_EQ(msk.substr(0, 12), std::string("Testformular"));
  EXPECT_EQ(msk.substr(51 + 73 * 2 + 2, 5), "Name:");
  EXPECT_EQ(msk[1438 + 73 * 2 + 8], 1) << "the # cells became fill-in cells";
  EXPECT_EQ(msk.substr(51 + 73 * 4, 8), "\xDA\xC4\xC4\xC4\xC4\xBF  ") << "the frame's top line";
  EXPECT_EQ(msk.substr(4214, 5), "Titel");
  // The designer showed the closed frame; the fill-in screen the form with its run.
  const std::string entwurf = e2e::read_file(r.shots() / "entwurf.txt");
  EXPECT_NE(entwurf.find("┌────┐"), std::string::npos) << entwurf;
  EXPECT_NE(entwurf.find("└────┘"), std::string::npos);
  EXPECT_NE(e2e::read_file(r.shots() / "ausfuellen.txt").find("Name:"), std::string::npos);
  // One print job went to the preview printer.
  int pdfs = 0;
  if (std::filesystem::exists(r.work() / "Druckausgabe"))
    for (const auto& e : std::filesystem::directory_iterator(r.work() / "Druckausgabe"))
      pdfs += e.path().extension() == ".pdf" ? 1 : 0;
  EXPECT_EQ(pdfs, 1);
}

}  // namespace
