// Printing to the office's printer: a real CUPS scheduler of the test's own (queues
// BUERO, PDF, HALT, ZU) whose printers are listeners of the test. The printer is
// chosen inside QUB1 and kept in the work directory's setting; the programs and the
// commands report where each job went, and a job the spooler does not take keeps its
// PDF in Druckausgabe.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/pdf_words.h"
#include "tests/common/test_cups.h"

namespace fs = std::filesystem;

namespace {

const std::vector<fs::path> demo = {fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ADR", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID1",
                                    fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID2", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID3",
                                    fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID4", fs::path(KORVANT_SAMPLE_DIR) / "ADRESSE.QUB"};

// QUB1: DEMO.ADR loaded, the label ADRESSE.QUB loaded, every address printed on it.
const std::string etiketten_drucken =
    "a\nl\nTab\nEnter\nz\n"        // DEMO.ADR
    "l\nTab\nEnter\n"              // ADRESSE.QUB
    "d\nd\na\nEsc\nF3\nwait 1\n";  // all, in file order

class Drucker : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "e2e" / (std::string("drucker_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    office_ = std::make_unique<testcups::Buero>(dir_);
    ASSERT_EQ(office_->start(), "") << "Der CUPS-Dienst des Tests startet nicht";
  }
  std::vector<std::string> druckausgabe(const fs::path& work) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work / "Druckausgabe", ec)) names.push_back(e.path().filename().string());
    return names;
  }
  // The PDF a listener got, written beside the test for pdftotext.
  pdf_test::Woerter angekommen(const std::string& job, const std::string& name) {
    const fs::path p = dir_ / (name + ".pdf");
    std::ofstream(p, std::ios::binary) << job;
    return pdf_test::woerter(p);
  }

  fs::path dir_;
  std::unique_ptr<testcups::Buero> office_;
};

// The printer chosen once inside QUB1 (Treiber, F8, the queue, Enter) is written into
// DRUCKER.INI; the labels printed then, and by the next start of QUB1 without any
// choice, go to that queue as unscaled A4 PDFs titled with the program and the
// address file, and the message row names the job until the next key.
TEST_F(Drucker, ChosenOnceInQub1ThePrintsGoToTheQueueAsA4Pdf) {
  const fs::path work = dir_ / "work";
  fs::create_directories(work);
  for (const auto& f : demo) fs::copy_file(f, work / f.filename());
  const std::string waehlen = "r\nF8\nshot wahl\nDown\nEnter\nshot gewaehlt\nx\n";
  const auto r1 = e2e::launch(dir_ / "lauf1", work, waehlen + etiketten_drucken + "shot gedruckt\nx\nshot danach\n");
  ASSERT_EQ(r1.status, 99) << e2e::read_file(r1.dir / "out.log");
  EXPECT_NE(e2e::read_file(work / "DRUCKER.INI").find("\ndrucker=cups:BUERO\n"), std::string::npos);
  // The choice: PDF files first, then the queues by name with their state.
  const std::vector<std::string> zeilen = e2e::shot_lines(r1, "wahl");
  ASSERT_GT(zeilen.size(), 14u);
  EXPECT_NE(zeilen[10].find("\u25ba PDF-Datei (Ordner Druckausgabe)"), std::string::npos) << zeilen[10];
  EXPECT_NE(zeilen[11].find("BUERO            bereit"), std::string::npos) << zeilen[11];
  EXPECT_NE(zeilen[12].find("HALT             angehalten"), std::string::npos) << zeilen[12];
  EXPECT_NE(zeilen[13].find("PDF              bereit, PDF"), std::string::npos) << zeilen[13];
  EXPECT_NE(zeilen[14].find("ZU               bereit, nimmt keine Auftr\u00e4ge an"), std::string::npos) << zeilen[14];
  EXPECT_NE(e2e::shot_row(r1, "wahl", 29).find("Drucker w\u00e4hlen:"), std::string::npos);
  EXPECT_EQ(e2e::shot_row(r1, "gewaehlt", 29), " Drucker: cups:BUERO (gespeichert in DRUCKER.INI)");

  const std::vector<std::string> jobs = office_->buero.jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(e2e::shot_row(r1, "gedruckt", 29), " Druckauftrag an BUERO gesendet (Auftrag 1)");
  EXPECT_EQ(e2e::shot_row(r1, "danach", 29).find("Druckauftrag"), std::string::npos);
  EXPECT_EQ(testcups::job_attr(1, "job-name"), "QUB1 \u2013 Etiketten DEMO.ADR");
  EXPECT_EQ(testcups::job_attr(1, "media"), "A4");
  EXPECT_EQ(testcups::job_attr(1, "print-scaling"), "none");
  const pdf_test::Woerter w = angekommen(jobs[0], "job1");
  ASSERT_TRUE(w.gelesen);
  ASSERT_FALSE(w.seiten.empty());
  for (const auto& seite : w.seiten) {
    EXPECT_NEAR(seite.breite, 595.28, 0.01);
    EXPECT_NEAR(seite.hoehe, 841.89, 0.01);
  }
  EXPECT_GT(w.woerter.size(), 30u);
  EXPECT_TRUE(druckausgabe(work).empty());

  // The next start prints there again: the setting holds.
  const auto r2 = e2e::launch(dir_ / "lauf2", work, etiketten_drucken + "shot gedruckt\n");
  ASSERT_EQ(r2.status, 99) << e2e::read_file(r2.dir / "out.log");
  EXPECT_EQ(office_->buero.jobs(2).size(), 2u);
  EXPECT_EQ(e2e::shot_row(r2, "gedruckt", 29), " Druckauftrag an BUERO gesendet (Auftrag 2)");
  const pdf_test::Woerter w2 = angekommen(office_->buero.jobs(2)[1], "job2");
  ASSERT_EQ(w2.woerter.size(), w.woerter.size());
  for (size_t i = 0; i < w.woerter.size(); ++i) {
    EXPECT_EQ(w2.woerter[i].text, w.woerter[i].text);
    EXPECT_EQ(w2.woerter[i].seite, w.woerter[i].seite);
    EXPECT_NEAR(w2.woerter[i].x0, w.woerter[i].x0, 0.01);
    EXPECT_NEAR(w2.woerter[i].y0, w.woerter[i].y0, 0.01);
  }
}

// A printer that is stopped, rejects jobs or is gone: QUB1 says so on the message row
// (with a beep) until the next key, and the labels are kept as a PDF in Druckausgabe.
TEST_F(Drucker, AQueueThatDoesNotTakeTheJobIsReportedInQub1AndThePdfKept) {
  struct Fall {
    const char* ziel;
    const char* meldung;
  } faelle[] = {
      {"cups:HALT", " Drucker HALT ist angehalten; PDF: Druckausgabe/"},
      {"cups:ZU", " Drucker ZU nimmt keine Auftr\u00e4ge an; PDF: Druckausgabe/"},
      {"cups:WEG", " Drucker WEG nicht gefunden; PDF: Druckausgabe/"},
      {"lp:PDF", " lp:PDF geht nicht, cups:PDF nehmen; PDF: Druckausgabe/"},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ziel);
    const fs::path work = dir_ / ("work" + std::to_string(++n));
    fs::create_directories(work);
    for (const auto& d : demo) fs::copy_file(d, work / d.filename(), fs::copy_options::overwrite_existing);
    std::ofstream(work / "DRUCKER.INI") << "drucker=" << f.ziel << "\n";
    const auto r = e2e::launch(dir_ / ("lauf" + std::to_string(n)), work, etiketten_drucken + "shot gedruckt\n");
    ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
    const std::vector<std::string> kept = druckausgabe(work);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(e2e::shot_row(r, "gedruckt", 29), f.meldung + kept[0]);
    const pdf_test::Woerter w = pdf_test::woerter(work / "Druckausgabe" / kept[0]);
    EXPECT_GT(w.woerter.size(), 30u);
  }
  EXPECT_TRUE(office_->buero.jobs(0).empty());
  EXPECT_TRUE(office_->pdf.jobs(0).empty());
}

// The commands print to the spooler, raw or as PDF, report the queue and the job number
// it got, and end with status 2 when the queue does not take the job, the PDF kept.
TEST_F(Drucker, CommandsReportTheJobTheSpoolerTookAndRefusalsWithStatusTwo) {
  const fs::path work = dir_ / "befehle";
  fs::create_directories(work);
  for (const auto& f : demo) fs::copy_file(f, work / f.filename());
  const std::string etiketten = e2e::nadel24_option + " DEMO.ADR ADRESSE.QUB";
  struct Fall {
    std::string ausgabe;
    int status;
    std::string meldung;  // in the error output
    size_t behalten;      // PDFs in Druckausgabe afterwards
  } faelle[] = {
      {"cups:BUERO", 0, ", Druckauftrag BUERO-1 angenommen\n", 0},
      {"lp:BUERO", 0, ", Druckauftrag BUERO-2 angenommen\n", 0},
      {"cups:HALT", 2, "Drucker HALT ist angehalten; PDF: Druckausgabe/", 1},
      {"lp:ZU", 2, "Drucker ZU nimmt keine Auftr\u00e4ge an; PDF: Druckausgabe/", 2},
      {"cups:WEG", 2, "Drucker WEG nicht gefunden; PDF: Druckausgabe/", 3},
      {"lp:PDF", 2, "lp:PDF geht nicht, cups:PDF nehmen; PDF: Druckausgabe/", 4},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ausgabe);
    const e2e::ToolRun t = e2e::run_tool(work, "korvant-etiketten", "--ausgabe " + f.ausgabe + " " + etiketten, "err");
    EXPECT_EQ(t.status, f.status) << t.err;
    EXPECT_NE(t.err.find(f.meldung), std::string::npos) << t.err;
    if (f.status == 2) {
      EXPECT_NE(t.err.find("korvant-etiketten: Fehler beim Drucken: " + f.ausgabe), std::string::npos) << t.err;
    }
    EXPECT_EQ(druckausgabe(work).size(), f.behalten);
  }
  const std::vector<std::string> jobs = office_->buero.jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].substr(0, 5), "%PDF-");
  EXPECT_EQ(testcups::job_attr(1, "job-name"), "korvant-etiketten \u2013 Etiketten DEMO.ADR");
  // The raw job is the printer's bytes, as file: writes them.
  ASSERT_EQ(e2e::run_tool(work, "korvant-etiketten", "--ausgabe file:roh.prn " + etiketten, "err").status, 0);
  EXPECT_EQ(jobs[1], e2e::read_file(work / "roh.prn"));

  // A PDF file by its extension in any case.
  const e2e::ToolRun gross = e2e::run_tool(work, "korvant-etiketten", "--ausgabe GROSS.PDF " + etiketten, "err");
  EXPECT_EQ(gross.status, 0) << gross.err;
  EXPECT_EQ(e2e::read_file(work / "GROSS.PDF").substr(0, 5), "%PDF-");

  // The test page goes to the same targets: the spooler, a folder, a file.
  const e2e::ToolRun seite = e2e::run_tool(work, "korvant-druck", "--testseite cups:BUERO", "err");
  EXPECT_EQ(seite.status, 0) << seite.err;
  EXPECT_EQ(seite.err, "Testseite an cups:BUERO, Druckauftrag BUERO-3 angenommen\n");
  ASSERT_EQ(office_->buero.jobs(3).size(), 3u);
  const pdf_test::Woerter w = angekommen(office_->buero.jobs(3)[2], "testseite");
  ASSERT_EQ(w.seiten.size(), 1u);
  EXPECT_NEAR(w.seiten[0].hoehe, 841.89, 0.01);
  EXPECT_EQ(testcups::job_attr(3, "job-name"), "korvant-druck \u2013 Testseite");
  EXPECT_EQ(e2e::run_tool(work, "korvant-druck", "--testseite cups:HALT", "err").err,
            "korvant-druck: Drucker HALT ist angehalten\n");
  EXPECT_EQ(e2e::run_tool(work, "korvant-druck", "--testseite pdf:seiten", "err").status, 0);
  EXPECT_EQ(e2e::read_file(work / "seiten" / "Testseite.pdf").substr(0, 5), "%PDF-");
  EXPECT_FALSE(fs::exists(work / "cups:BUERO"));
  const e2e::ToolRun roh = e2e::run_tool(work, "korvant-druck", "--testseite lp:BUERO", "err");
  EXPECT_EQ(roh.status, 2);
  EXPECT_NE(roh.err.find("die Testseite ist ein PDF; cups:WARTESCHLANGE"), std::string::npos) << roh.err;
}

// QUB2 chooses the printer with F8 in its main menu; the form designer's grid copy
// then goes to that queue, and the menu is back as it was.
TEST_F(Drucker, Qub2ChoosesThePrinterInItsMainMenu) {
  const fs::path work = dir_ / "work";
  fs::create_directories(work);
  const auto r = e2e::launch(dir_ / "lauf", work, "shot menue\nF8\nDown\nEnter\nshot zurueck\ne\nj\nwait 1\nshot raster\n", "",
                             "qub2");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_NE(e2e::read_file(work / "DRUCKER.INI").find("\ndrucker=cups:BUERO\n"), std::string::npos);
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "menue", 16), 24, 18), "F8: Drucker w\u00e4hlen") << e2e::shot_row(r, "menue", 16);
  EXPECT_EQ(e2e::shot_row(r, "zurueck", 29), " Drucker: cups:BUERO (gespeichert in DRUCKER.INI)");
  EXPECT_EQ(e2e::shot_row(r, "raster", 29), " Druckauftrag an BUERO gesendet (Auftrag 1)");
  const std::vector<std::string> jobs = office_->buero.jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].substr(0, 5), "%PDF-");
  EXPECT_EQ(testcups::job_attr(1, "job-name"), "QUB2 \u2013 Formular");
}

// The launcher lists the printers with the one set, the spooler's default and the
// queues' default paper, and sets one by its queue's name.
TEST_F(Drucker, TheLauncherListsAndSetsThePrinterOfTheWorkDirectory) {
  ASSERT_EQ(office_->cups.admin("lpadmin -d BUERO"), "");
  const fs::path work = dir_ / "start";
  const e2e::ToolRun liste = e2e::run_tool(dir_, "korvant", "'" + work.string() + "' --drucker >liste.txt", "err");
  ASSERT_EQ(liste.status, 0) << liste.err;
  const std::string text = e2e::read_file(dir_ / "liste.txt");
  EXPECT_NE(text.find(": pdf:Druckausgabe (Vorgabe, nichts gew\u00e4hlt)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  BUERO                bereit, Standard\n  HALT                 angehalten\n"
                      "  PDF                  bereit, Papier iso_a4_210x297mm\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  ZU                   bereit, nimmt keine Auftr\u00e4ge an\n"), std::string::npos) << text;
  const e2e::ToolRun setzen = e2e::run_tool(dir_, "korvant", "'" + work.string() + "' --drucker buero >set.txt", "err");
  ASSERT_EQ(setzen.status, 0) << setzen.err;
  EXPECT_NE(e2e::read_file(work / "DRUCKER.INI").find("\ndrucker=cups:BUERO\n"), std::string::npos);
  const e2e::ToolRun weg = e2e::run_tool(dir_, "korvant", "'" + work.string() + "' --drucker WEG >/dev/null", "err");
  EXPECT_EQ(weg.status, 2);
  EXPECT_EQ(weg.err, "korvant-run: Drucker WEG nicht gefunden\n");
  EXPECT_NE(e2e::read_file(work / "DRUCKER.INI").find("drucker=cups:BUERO"), std::string::npos);  // unchanged
}

}  // namespace
