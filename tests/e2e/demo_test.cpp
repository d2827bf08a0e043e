// The demo letter and the demo form of a new work directory: the invitation EINLADNG.BRF
// merges with the demo addresses through korvant-briefe, and QUB2 opens it and the reply
// form ANMELD.MSK as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

// A work directory holding every demo file, as the launcher leaves it.
fs::path demo_work(const std::string& name) {
  const fs::path dir = e2e::fresh_dir(name);
  for (const auto& e : fs::directory_iterator(KORVANT_SAMPLE_DIR)) fs::copy_file(e.path(), dir / "work" / e.path().filename());
  return dir;
}

TEST(Demo, InvitationMergesWithTheDemoAddresses) {
  const fs::path dir = demo_work("demo_einladung");
  const fs::path work = dir / "work";
  const std::string cmd = "cd '" + work.string() + "' && '" KORVANT_BIN_DIR "/korvant-briefe' --sortierung name " +
                          "--papier einzelblatt --ausgabe briefe.pdf EINLADNG.BRF DEMO.ADR >'" +
                          (dir / "out.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::read_file(dir / "out.log");
  ASSERT_EQ(std::system(("pdftotext -layout '" + (work / "briefe.pdf").string() + "' '" + (dir / "briefe.txt").string() + "'").c_str()), 0);
  const std::string txt = e2e::read_file(dir / "briefe.txt");
  // The first demo address's block, salutation and town; no placeholder is left.
  for (const char* s : {"B\xC3\xA4" "ckerei Hofmann", "Karl Hofmann", "Lindenstra\xC3\x9F" "e 12", "34117 Kassel",
                        "Sehr geehrter Herr Hofmann,", "Lieber J\xC3\xBCrgen,",
                        "Einladung zu unserer Hausmesse am 14. und 15. M\xC3\xA4rz 2026", "Programm der Hausmesse"})
    EXPECT_NE(txt.find(s), std::string::npos) << s;
  EXPECT_EQ(txt.find("< NAME"), std::string::npos);
  EXPECT_EQ(txt.find("BRIEFANREDE"), std::string::npos);
  // Two pages per address.
  size_t seiten = 0;
  for (size_t p = txt.find("Seite 2"); p != std::string::npos; p = txt.find("Seite 2", p + 1)) ++seiten;
  EXPECT_EQ(seiten, 30u);
}

// The reply form as a DOS copy leaves it, 23 bytes of Ctrl-Z behind its stroked text:
// it loads ("OK") and fills in as without them.
TEST(Demo, TheReplyFormWithTheCtrlZPaddingOfACopyLoads) {
  const fs::path dir = demo_work("demo_formular_ctrlz");
  std::ofstream(dir / "work" / "ANMELD.MSK", std::ios::binary | std::ios::app) << std::string(23, '\x1A');
  const e2e::Run r = e2e::launch(dir, dir / "work", "l\nTab\nEnter\nshot geladen\nf\nshot formular\n", "", "qub2");
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "geladen", 29), 1, 2), "OK");
  EXPECT_NE(e2e::read_file(r.shots() / "formular.txt").find("Personen:"), std::string::npos);
}

TEST(Demo, Qub2OpensTheInvitationAndTheReplyForm) {
  const fs::path dir = demo_work("demo_qub2");
  const e2e::Run r = e2e::launch(dir, dir / "work",
                                 "s\nF2\nTab\nEnter\nwait 3\nshot brief\nA-2\nshot seite2\nEsc\n"
                                 "l\nTab\nEnter\nf\nshot formular\n",
                                 "", "qub2");
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "brief", 1), 13, 15), "C:\\EINLADNG.BRF");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "brief", 12), 3, 36), "< VORNAME     > < NAME             >");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "seite2", 9), 2, 28), " KORVANT Demo GmbH - Einladu");
  // The form's fixed texts inside its double frame, the fill-in cells empty.
  const std::string form = e2e::read_file(r.shots() / "formular.txt");
  for (const char* s : {"C:\\ANMELD.MSK", "zur Hausmesse am 14. und 15. M\xC3\xA4rz 2026", "\xE2\x95\x94\xE2\x95\x90",
                        "\xE2\x95\x91   Name:      ", "Personen:", "Telefon:", "Bitte bis zum 6. M\xC3\xA4rz 2026"})
    EXPECT_NE(form.find(s), std::string::npos) << s << "\n" << form;
  // Its description and the stroked heading are in the file.
  const std::string msk = e2e::read_file(r.work() / "ANMELD.MSK");
  EXPECT_EQ(msk.substr(0, 29), std::string("Anmeldung zur Hausmesse 2026\0", 29));
  EXPECT_EQ(msk.substr(4214, 10), std::string("Anmeldung\0", 10));
}

}  // namespace
