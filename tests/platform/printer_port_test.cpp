// The printer port's backends: the simulated printer's states (what is written,
// which status comes back), raw files appended to, preview PDFs, and spooler jobs
// that end after 5 s without a byte, checked with a real CUPS scheduler of the test's
// own whose queues print to listeners of the test.
#include "platform/printer_port.h"

#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/printer/settings.h"
#include "tests/common/test_cups.h"

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The reports of the preview printer. The hook asks the port for its status and polls
// it again, as a message row that pauses would: neither may block or recurse.
std::vector<std::string> g_reports;
std::vector<bool> g_failed_reports;
void collect_report(const char* text, bool failed) {
  g_reports.push_back(text);
  g_failed_reports.push_back(failed);
  plat_printer_status();
  plat_printer_poll();
  plat_printer_report();  // never recurses: one report at a time
}

// What a key wait would do: every waiting report to the hook.
void deliver() {
  while (plat_printer_report()) {
  }
}

// The words of a PDF with their top edge, in points: "word@x,y". pdftotext writes
// beside the test's directory, not into the printer's.
std::string pdf_words(const fs::path& pdf) {
  fs::path out = fs::path(KORVANT_TEST_TMP) / "printer_port" /
                 (::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".html"));
  std::string cmd = "pdftotext -bbox '" + pdf.string() + "' '" + out.string() + "'";
  if (std::system(cmd.c_str()) != 0) return "pdftotext failed";
  std::ifstream in(out);
  std::string html((std::istreambuf_iterator<char>(in)), {}), words;
  for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    double x = std::atof(html.c_str() + html.find("xMin=\"", at) + 6);
    double y = std::atof(html.c_str() + html.find("yMin=\"", at) + 6);
    size_t t0 = html.find('>', at) + 1, t1 = html.find('<', t0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "@%.1f,%.1f", x, y);
    if (!words.empty()) words += " ";
    words += html.substr(t0, t1 - t0) + buf;
  }
  return words;
}

class PrinterPort : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "printer_port" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("KORVANT_CLOCK", "virtual", 1);
    unsetenv("KORVANT_DATE");
    plat_clock_init();
  }
  void TearDown() override {
    plat_printer_finish();
    plat_printer_set_report(nullptr);
    unsetenv("KORVANT_PRINTER");
    unsetenv("KORVANT_DATE");
    unsetenv("TMPDIR");
    unsetenv("KORVANT_PAPIER");
    unsetenv("KORVANT_VERSATZ");
    if (!saved_path_.empty()) setenv("PATH", saved_path_.c_str(), 1);
    plat_printer_init();
  }

  void use(const std::string& target) {
    setenv("KORVANT_PRINTER", target.c_str(), 1);
    plat_printer_init();
  }
  static void send(const std::string& bytes) {
    for (char c : bytes) plat_printer_send(static_cast<uint8_t>(c));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The file names in dir, sorted.
  static std::vector<std::string> pdfs(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
  std::string saved_path_;
};

// An office with a print server: queues BUERO (raw, to one listener), PDF (a
// PDF-writing queue, to another), HALT (stopped) and ZU (rejecting jobs). The test runs
// in its directory, so a job the spooler does not take keeps its PDF in Druckausgabe
// there.
class PrinterPortCups : public PrinterPort {
 protected:
  void SetUp() override {
    PrinterPort::SetUp();
    office_ = std::make_unique<testcups::Buero>(dir_);
    ASSERT_EQ(office_->start(), "") << "Der CUPS-Dienst des Tests startet nicht";
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    old_dir_ = old;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    g_reports.clear();
    g_failed_reports.clear();
    plat_printer_set_report(collect_report);
  }
  void TearDown() override {
    PrinterPort::TearDown();
    if (!old_dir_.empty()) {
      EXPECT_EQ(chdir(old_dir_.c_str()), 0);
    }
    office_.reset();
  }
  std::unique_ptr<testcups::Buero> office_;
  std::string old_dir_;
};

TEST_F(PrinterPort, SimulatedStatesDecideWhatIsWrittenAndWhatIsReported) {
  use("sim:" + (dir_ / "sim.prn").string());
  struct Case {
    const char* state;
    int status;       // status byte read
    int sent;         // status the send returns
    bool written;
  } cases[] = {
      {"ready", 0x90, 0x90, true},     {"busy", 0x10, 0x11, false},  {"paperout", 0x30, 0x30, false},
      {"offline", 0x80, 0x80, false},  {"error", 0x18, 0x18, false}, {"READY", 0x90, 0x90, true},
  };
  std::string expect;
  for (const Case& c : cases) {
    ASSERT_EQ(plat_printer_sim_state(c.state), 1) << c.state;
    EXPECT_EQ(plat_printer_status(), c.status) << c.state;
    EXPECT_EQ(plat_printer_send('A'), c.sent) << c.state;
    if (c.written) expect += 'A';
    EXPECT_EQ(read("sim.prn"), expect) << c.state;
  }
  // An unknown state changes nothing.
  plat_printer_sim_state("busy");
  EXPECT_EQ(plat_printer_sim_state("jammed"), 0);
  EXPECT_EQ(plat_printer_status(), 0x10);
}

TEST_F(PrinterPort, TheLastByteTimeCountsOnlyBytesTaken) {
  use("sim:" + (dir_ / "sim.prn").string());
  clock_advance_to(3000000);
  send("x");
  EXPECT_EQ(plat_printer_last_byte_us(), 3000000);
  plat_printer_sim_state("paperout");
  clock_advance_to(4000000);
  send("y");
  EXPECT_EQ(plat_printer_last_byte_us(), 3000000);
}

TEST_F(PrinterPort, FileTargetAppendsRawBytes) {
  std::ofstream(dir_ / "out.prn", std::ios::binary) << "alt";
  use("file:" + (dir_ / "out.prn").string());
  EXPECT_EQ(plat_printer_status(), 0x90);
  EXPECT_EQ(plat_printer_send(0x1B), 0x90);
  send(std::string("@\0\xff", 3));
  EXPECT_EQ(read("out.prn"), std::string("alt\x1b@\0\xff", 7));

  // Re-opened by another start, the file is appended to, not replaced.
  use("file:" + (dir_ / "out.prn").string());
  send("z");
  EXPECT_EQ(read("out.prn"), std::string("alt\x1b@\0\xffz", 8));
}

TEST_F(PrinterPort, ATargetThatCannotBeWrittenReportsAnIoError) {
  struct Case {
    std::string target;
    int status;
  } cases[] = {
      {"file:" + (dir_ / "fehlt" / "out.prn").string(), 0x18},
      {"sim:" + (dir_ / "fehlt" / "out.prn").string(), 0x18},
      {"dev:" + (dir_ / "fehlt" / "lp0").string(), 0x18},
      {"dev:/dev/null", 0x90},  // a device without status lines
  };
  for (const Case& c : cases) {
    use(c.target);
    EXPECT_EQ(plat_printer_status(), c.status) << c.target;
    EXPECT_EQ(plat_printer_send('x'), c.status) << c.target;
    EXPECT_EQ(plat_printer_last_byte_us(), 0) << c.target;  // at time 0 either way
  }
}

TEST_F(PrinterPort, RelativePathsAndTheDefaultPreviewStartInTheStartDirectory) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  use("file:rel.prn");
  send("r");
  EXPECT_FALSE(fs::exists(dir_ / "Druckausgabe"));  // made only when a job comes
  unsetenv("KORVANT_PRINTER");
  plat_printer_init();  // the default: the preview printer into Druckausgabe
  send("d");
  plat_printer_finish();
  use("bogus:x");  // an unknown target prints where the default prints
  send("u");
  plat_printer_finish();
  use("pdf:ausgabe/neu");
  send("p");
  plat_printer_finish();
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(read("rel.prn"), "r");
  EXPECT_EQ(pdfs(dir_ / "Druckausgabe").size(), 2u);
  EXPECT_EQ(pdfs(dir_ / "ausgabe" / "neu").size(), 1u);
}

TEST_F(PrinterPortCups, RawJobsEndAfterFiveIdleSecondsOrAtTheEndAndArriveAsSent) {
  plat_printer_set_title("QUB1 – Etiketten DEMO.ADR");
  use("lp:BUERO");
  EXPECT_EQ(plat_printer_status(), 0x90);
  clock_advance_to(1000000);
  send("AB");
  clock_advance_to(3000000);
  send(std::string("C\0\x1b", 3));
  clock_advance_to(7999999);  // 4.999999 s after the last byte: still one job
  plat_printer_poll();
  EXPECT_EQ(plat_printer_last_job(), 0);
  clock_advance_to(8000000);
  plat_printer_poll();
  const int first = plat_printer_last_job();
  ASSERT_GT(first, 0);
  EXPECT_EQ(office_->buero.jobs(1), (std::vector<std::string>{std::string("ABC\0\x1b", 5)}));
  EXPECT_EQ(testcups::job_attr(first, "job-name"), "QUB1 – Etiketten DEMO.ADR");
  deliver();
  EXPECT_EQ(g_reports, (std::vector<std::string>{"Druckauftrag an BUERO gesendet (Auftrag " + std::to_string(first) + ")"}));

  // A byte after a long gap starts a new job, even without a poll in between.
  send("D");
  clock_advance_to(20000000);
  send("E");
  plat_printer_finish();
  plat_printer_finish();  // nothing open: no empty job
  EXPECT_EQ(office_->buero.jobs(3), (std::vector<std::string>{std::string("ABC\0\x1b", 5), "D", "E"}));
  EXPECT_EQ(plat_printer_last_job(), first + 2);
  EXPECT_FALSE(fs::exists(dir_ / "Druckausgabe"));
}

// The setting file of the start directory names the target, the paper and the offset;
// the environment overrides each for one run; a choice rewrites the file whole, the
// paper and offset kept, and holds at once.
TEST_F(PrinterPort, TheSettingFileNamesTheTargetAndTheEnvironmentOverridesIt) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  std::ofstream(dir_ / "DRUCKER.INI") << "# von Hand\n  drucker = pdf:eins \n\npapier=Letter\r\nversatz=0,0\n";
  unsetenv("KORVANT_PRINTER");
  plat_printer_init();
  EXPECT_EQ(plat_printer_target(), "pdf:eins");
  send("a");
  plat_printer_finish();
  setenv("KORVANT_PRINTER", "pdf:zwei", 1);
  setenv("KORVANT_PAPIER", "A4", 1);
  plat_printer_init();
  EXPECT_EQ(plat_printer_target(), "pdf:zwei");
  send("b");
  plat_printer_finish();

  std::string err;
  EXPECT_TRUE(plat_printer_choose("cups:BUERO", &err)) << err;
  EXPECT_EQ(plat_printer_target(), "cups:BUERO");
  EXPECT_EQ(read("DRUCKER.INI").substr(read("DRUCKER.INI").find("drucker=")),
            "drucker=cups:BUERO\npapier=Letter\nversatz=0,0\n");
  EXPECT_FALSE(plat_printer_choose("irgendwo", &err));
  EXPECT_EQ(err, "unbekannter Drucker irgendwo");

  // A line that is no setting is named; the lines before it hold.
  std::ofstream(dir_ / "DRUCKER.INI") << "drucker=pdf:drei\nfarbe=rot\n";
  unsetenv("KORVANT_PRINTER");
  ::testing::internal::CaptureStderr();
  plat_printer_init();
  const std::string meldung = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(plat_printer_target(), "pdf:drei");
  EXPECT_NE(meldung.find("DRUCKER.INI, Zeile 2: farbe=rot: nicht verstanden"), std::string::npos) << meldung;
  ASSERT_EQ(chdir(old), 0);

  std::vector<std::string> left = pdfs(dir_);
  EXPECT_EQ(left, (std::vector<std::string>{"DRUCKER.INI", "eins", "zwei"}));  // no scratch file left
  ASSERT_EQ(pdfs(dir_ / "eins").size(), 1u);
  ASSERT_EQ(pdfs(dir_ / "zwei").size(), 1u);
  std::string groesse = "pdfinfo '" + (dir_ / "eins" / pdfs(dir_ / "eins")[0]).string() + "' | grep -q '612 x 792'";
  EXPECT_EQ(std::system(groesse.c_str()), 0);  // Letter from the file
  groesse = "pdfinfo '" + (dir_ / "zwei" / pdfs(dir_ / "zwei")[0]).string() + "' | grep -q '(A4)'";
  EXPECT_EQ(std::system(groesse.c_str()), 0);  // A4 from the environment
}

TEST_F(PrinterPort, PreviewJobsBecomeOnePdfEachNamedByTheProgramClock) {
  setenv("KORVANT_DATE", "2024-05-17T10:30", 1);
  plat_clock_init();
  g_reports.clear();
  plat_printer_set_report(collect_report);
  use("pdf:" + (dir_ / "out").string());
  EXPECT_EQ(plat_printer_status(), 0x90);

  clock_advance_to(1000000);
  send("Hallo\r\n");
  clock_advance_to(3000000);
  send("Welt");
  clock_advance_to(7999999);  // 4.999999 s after the last byte: the job goes on
  plat_printer_poll();
  EXPECT_TRUE(pdfs(dir_ / "out").size() == 1 && pdfs(dir_ / "out")[0][0] == '.');  // only the file being written
  EXPECT_TRUE(g_reports.empty());
  clock_advance_to(8000000);
  plat_printer_poll();
  deliver();
  ASSERT_EQ(pdfs(dir_ / "out"), (std::vector<std::string>{"2024-05-17_103001_1.pdf"}));
  EXPECT_EQ(read("out/2024-05-17_103001_1.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(pdf_words(dir_ / "out" / "2024-05-17_103001_1.pdf"), "Hallo@0.0,0.0 Welt@0.0,12.0");
  // The report names the directory as it was given.
  EXPECT_EQ(g_reports, (std::vector<std::string>{"Druckauftrag gespeichert: " + (dir_ / "out").string() +
                                                 "/2024-05-17_103001_1.pdf"}));

  // Two jobs in one second: the next number.
  clock_advance_to(30000000);
  send("eins");
  plat_printer_finish();
  clock_advance_to(30500000);
  send("zwei");
  plat_printer_finish();
  EXPECT_EQ(pdfs(dir_ / "out"), (std::vector<std::string>{"2024-05-17_103001_1.pdf", "2024-05-17_103030_1.pdf",
                                                          "2024-05-17_103030_2.pdf"}));
  EXPECT_EQ(pdf_words(dir_ / "out" / "2024-05-17_103030_2.pdf"), "zwei@0.0,0.0");
}

TEST_F(PrinterPort, WithoutAHookTheReportsGoToTheErrorOutput) {
  use("pdf:" + (dir_ / "out").string());
  send("x");
  clock_advance_to(6000000);
  ::testing::internal::CaptureStderr();
  plat_printer_poll();
  deliver();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.substr(0, 26), "Druckauftrag gespeichert: ");
}

TEST_F(PrinterPort, AJobIsReadWithThePrinterTypeOfItsFirstByte) {
  use("pdf:" + (dir_ / "out").string());
  plat_printer_set_type(1);
  send("\x1bJ\xd8" "A");  // 216/216 inch
  plat_printer_set_type(2);  // a driver loaded meanwhile: this job stays a 9-pin job
  send("\x1bJ\xd8" "B");
  plat_printer_finish();
  clock_advance_to(2000000);
  send("\x1bJ\xd8" "C");  // the next job: 216/180 inch
  plat_printer_finish();
  std::vector<std::string> files = pdfs(dir_ / "out");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(pdf_words(dir_ / "out" / files[0]), "A@0.0,72.0 B@7.2,144.0");
  EXPECT_EQ(pdf_words(dir_ / "out" / files[1]), "C@0.0,86.4");
}

TEST_F(PrinterPort, APreviewDirectoryThatCannotBeMadeFailsTheByte) {
  g_reports.clear();
  plat_printer_set_report(collect_report);
  std::ofstream(dir_ / "blocked") << "a file in the way";
  use("pdf:" + (dir_ / "blocked" / "sub").string());
  EXPECT_EQ(plat_printer_status(), 0x90);
  EXPECT_EQ(plat_printer_send('x'), 0x18);
  EXPECT_EQ(plat_printer_status(), 0x18);
  plat_printer_poll();
  deliver();
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].substr(0, 60),
            ("Fehler beim Drucken: Verzeichnis " + (dir_ / "blocked" / "sub").string() + " kann nicht").substr(0, 60));
  EXPECT_EQ(plat_printer_failed_jobs(), 1);
  fs::remove(dir_ / "blocked");
  EXPECT_EQ(plat_printer_send('x'), 0x90);  // the next byte tries again
  plat_printer_finish();
  EXPECT_EQ(pdfs(dir_ / "blocked" / "sub").size(), 1u);
}

TEST_F(PrinterPortCups, CupsHandsTheJobsPdfToTheSpoolerUnscaledOnItsPaper) {
  plat_printer_set_title("QUB2 – Brief EINLADNG.BRF");
  use("cups:buero");  // the queue's name in any case
  EXPECT_EQ(plat_printer_status(), 0x90);
  send("Etikett 1\r\n");
  clock_advance_to(5000000);
  plat_printer_poll();
  const int id = plat_printer_last_job();
  ASSERT_GT(id, 0);
  const std::vector<std::string> jobs = office_->buero.jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  std::ofstream(dir_ / "job.pdf", std::ios::binary) << jobs[0];
  EXPECT_EQ(jobs[0].substr(0, 5), "%PDF-");
  EXPECT_EQ(pdf_words(dir_ / "job.pdf"), "Etikett@0.0,0.0 1@57.6,0.0");
  // The paper goes with the job, and the spooler is asked not to scale it.
  EXPECT_EQ(testcups::job_attr(id, "media"), "A4");
  EXPECT_EQ(testcups::job_attr(id, "print-scaling"), "none");
  EXPECT_EQ(testcups::job_attr(id, "job-name"), "QUB2 – Brief EINLADNG.BRF");
  EXPECT_TRUE(pdfs(dir_ / "Druckausgabe").empty());  // a job taken keeps no PDF
  deliver();
  EXPECT_EQ(g_reports, (std::vector<std::string>{"Druckauftrag an buero gesendet (Auftrag " + std::to_string(id) + ")"}));
  EXPECT_EQ(plat_printer_failed_jobs(), 0);
}

// Continuous paper: the paper asked for is the form's (a form of 6 inches), or, when
// the first page (the start feed and the rows after it) is shorter than the pages
// after it, the tallest page, so no page is cut by the unscaled print.
TEST_F(PrinterPortCups, CupsAsksForContinuousPaperThatHoldsEveryPageOfTheJob) {
  setenv("KORVANT_PAPIER", "endlos", 1);
  use("cups:BUERO");
  const std::string form = "\x1b" "C" + std::string(1, '\0') + "\x06";
  send(form + "x");
  plat_printer_finish();
  const int first = plat_printer_last_job();
  ASSERT_GT(first, 0);
  EXPECT_EQ(testcups::job_attr(first, "media"), "Custom.210x152mm");
  // Rows of 2 inches, the first 1 inch below the form's top: a first page of 1 + 2 x 2
  // inches (127 mm) and then pages of 3 rows (152.4 mm).
  plat_printer_label_rows(10800, 21600);
  std::string stream = form + "x";
  for (int i = 0; i < 6; ++i) stream += "\x1bJ\xb4";
  send(stream + "y");
  plat_printer_finish();
  EXPECT_EQ(testcups::job_attr(plat_printer_last_job(), "media"), "Custom.210x152mm");
}

// A job the spooler does not take is reported as failed and counted, and its PDF is
// kept in Druckausgabe: a queue that is missing, stopped, rejecting, a raw job for a
// PDF-writing queue (it would print a blank page), and a spooler that is gone.
TEST_F(PrinterPortCups, JobsTheSpoolerDoesNotTakeAreReportedAndTheirPdfKept) {
  setenv("KORVANT_DATE", "2026-12-22T09:00", 1);
  plat_clock_init();
  struct Case {
    const char* target;
    const char* report;  // before "; PDF: Druckausgabe/..."
  } cases[] = {
      {"cups:FEHLT", "Drucker FEHLT nicht gefunden"},
      {"lp:FEHLT", "Drucker FEHLT nicht gefunden"},
      {"cups:HALT", "Drucker HALT ist angehalten"},
      {"lp:HALT", "Drucker HALT ist angehalten"},
      {"cups:ZU", "Drucker ZU nimmt keine Aufträge an"},
      {"lp:ZU", "Drucker ZU nimmt keine Aufträge an"},
      {"lp:PDF", "lp:PDF geht nicht, cups:PDF nehmen"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    g_reports.clear();
    g_failed_reports.clear();
    use(c.target);
    send("Etikett\r\n");
    clock_advance_to(plat_clock_us() + 6000000);
    plat_printer_poll();
    deliver();
    ++n;
    const std::vector<std::string> kept = pdfs(dir_ / "Druckausgabe");
    ASSERT_EQ(kept.size(), size_t(n));
    std::string expect = std::string(c.report) + "; PDF: Druckausgabe/" + kept.back();
    if (size_t at = expect.find("ä"); at != std::string::npos) expect.replace(at, 2, "\x84");  // code page 437
    EXPECT_EQ(g_reports, (std::vector<std::string>{expect}));
    EXPECT_EQ(g_failed_reports, (std::vector<bool>{true}));
    EXPECT_EQ(plat_printer_failed_jobs(), 1);
    EXPECT_EQ(plat_printer_last_job(), 0);
    EXPECT_EQ(pdf_words(dir_ / "Druckausgabe" / kept.back()), "Etikett@0.0,0.0");
  }
  EXPECT_TRUE(office_->pdf.jobs(0).empty() && office_->buero.jobs(0).empty());  // nothing reached a printer

  // The print server stopped: said so, the PDF kept.
  office_->cups.stop();
  g_reports.clear();
  use("cups:BUERO");
  send("Etikett\r\n");
  plat_printer_finish();
  ASSERT_EQ(g_reports.size(), 0u);  // at the end of the program: the error output
  EXPECT_EQ(plat_printer_failed_jobs(), 1);
  EXPECT_EQ(pdfs(dir_ / "Druckausgabe").size(), size_t(n + 1));
}

// The paper and the offset of the preview printer come from the environment; the label
// rows a program announces make the pages of the next job on continuous paper.
TEST_F(PrinterPort, PaperOffsetAndLabelRowsShapeThePreviewPages) {
  struct Case {
    const char* papier;
    const char* versatz;
    int64_t reihe;      // label row pitch announced, 1/10800 inch (0: none)
    const char* seiten;  // page sizes in points
    const char* woerter;
  } cases[] = {
      {"", "", 0, "595.3x841.9", "a@0.0,0.0 b@7.2,72.0"},
      {"letter", "", 0, "612.0x792.0", "a@0.0,0.0 b@7.2,72.0"},
      // 1.5 mm right and 2 mm up: 4.3 pt and -5.7 pt.
      {"A4", "1.5,-2", 0, "595.3x841.9", "a@4.3,-5.7 b@11.5,66.3"},
      {"endlos", "", 0, "595.3x864.0", "a@0.0,0.0 b@7.2,72.0"},
      // Rows of one inch: the form of 12 inches holds 12.
      {"endlos", "", 10800, "595.3x864.0", "a@0.0,0.0 b@7.2,72.0"},
      // Rows of 5 inches: two a page.
      {"endlos", "", 54000, "595.3x720.0", "a@0.0,0.0 b@7.2,72.0"},
      {"Papyrus", "1;2", 0, "595.3x841.9", "a@0.0,0.0 b@7.2,72.0"},  // unreadable: the defaults
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.papier) + " " + c.versatz);
    setenv("KORVANT_PAPIER", c.papier, 1);
    setenv("KORVANT_VERSATZ", c.versatz, 1);
    fs::remove_all(dir_ / "out");
    use("pdf:" + (dir_ / "out").string());
    if (c.reihe) plat_printer_label_rows(0, c.reihe);
    send("a\x1bJ\xb4" "b");  // one inch down
    plat_printer_finish();
    std::vector<std::string> namen = pdfs(dir_ / "out");
    ASSERT_EQ(namen.size(), 1u);
    const fs::path pdf = dir_ / "out" / namen[0];
    std::string info_cmd = "pdfinfo '" + pdf.string() + "' | sed -n 's/^Page size: *\\([0-9.]*\\) x \\([0-9.]*\\).*/\\1x\\2/p' > '" +
                           (dir_ / "size").string() + "'";
    ASSERT_EQ(std::system(info_cmd.c_str()), 0);
    std::string size = read("size");
    while (!size.empty() && size.back() == '\n') size.pop_back();
    double w = 0, h = 0;
    std::sscanf(size.c_str(), "%lfx%lf", &w, &h);
    char got[40];
    std::snprintf(got, sizeof got, "%.1fx%.1f", w, h);
    EXPECT_EQ(std::string(got), c.seiten);
    EXPECT_EQ(pdf_words(pdf), c.woerter);
  }
}

// A preview job whose pages cannot be written (the file-size limit stands for a full
// disk) makes the port report an I/O error, leaves no file and is reported.
TEST_F(PrinterPort, APdfJobThatCannotBeWrittenFailsTheBytesAndLeavesNoFile) {
  g_reports.clear();
  plat_printer_set_report(collect_report);
  use("pdf:" + (dir_ / "out").string());
  struct sigaction alt, ign = {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  ::sigaction(SIGXFSZ, &ign, &alt);
  struct rlimit vorher;
  ::getrlimit(RLIMIT_FSIZE, &vorher);
  struct rlimit eng = vorher;
  eng.rlim_cur = 600;
  ::setrlimit(RLIMIT_FSIZE, &eng);
  int status = 0x90;
  for (int seite = 0; seite < 20 && status == 0x90; ++seite) {
    for (char ch : std::string("Seite voller Text ") + std::to_string(seite) + "\f") status = plat_printer_send(uint8_t(ch));
  }
  ::setrlimit(RLIMIT_FSIZE, &vorher);
  ::sigaction(SIGXFSZ, &alt, nullptr);
  EXPECT_EQ(status, 0x18);  // the program sees the I/O error
  EXPECT_EQ(plat_printer_status(), 0x18);
  clock_advance_to(6000000);
  plat_printer_poll();
  deliver();
  EXPECT_TRUE(pdfs(dir_ / "out").empty());
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_TRUE(g_reports[0].starts_with("Fehler beim Drucken: " + (dir_ / "out").string() + "/")) << g_reports[0];
  EXPECT_EQ(plat_printer_failed_jobs(), 1);
  EXPECT_EQ(plat_printer_status(), 0x90);  // the next job may try again
}

}  // namespace
