// How the programs treat the names and kinds of files they are given: outputs that
// are devices or FIFOs are written in place and stay what they are; the five files of
// an address file are one set (one case of each name, key files beside the file the
// name leads to, links kept and written through); readers are refused while a writer
// holds the file; programs side by side in one work directory keep their work files
// to themselves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

std::vector<std::string> drei() {
  std::vector<std::string> v;
  for (const char* n : {"Alt1", "Alt2", "Alt3"}) v.push_back(satz({{FIRMA, n}, {NAME, n}, {PLZ, "24103"}}));
  return v;
}

void demo(const fs::path& dir, const std::string& base = "DEMO") {
  e2e::write_files(dir, adressdateien(drei(), -1, 200, base));
}

const std::string etikett_datei = etikett(1, 33, 70, 40, "Brief", {"< FIRMA                 >", "< NAME             >"});

bool ist_fifo(const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }
bool ist_geraet(const fs::path& p) { return fs::is_character_file(fs::symlink_status(p)); }

TEST(Ausgaben, DevicesAndFifosStayWhatTheyAreAndGetTheBytes) {
  const fs::path dir = e2e::fresh_dir("out_devices") / "work";
  demo(dir);
  e2e::write_files(dir, {{"ADRESSE.QUB", etikett_datei}});
  const std::string args = e2e::nadel24_option + " --ausgabe file:";
  ASSERT_EQ(e2e::run_tool(dir, "korvant-etiketten", args + "ref.prn DEMO.ADR ADRESSE.QUB", "ref.err").status, 0);
  const std::string ref = e2e::read_file(dir / "ref.prn");
  ASSERT_FALSE(ref.empty());

  // A FIFO read by another process gets exactly the bytes a file gets.
  ASSERT_EQ(::mkfifo((dir / "rohr").c_str(), 0600), 0);
  // The reader is started first: writing a FIFO waits for one.
  const std::string lesen = "( timeout 20 cat " + q(dir / "rohr") + " > " + q(dir / "aus_rohr") + " ) & ";
  const std::string beide = "cd " + q(dir) + "; " + lesen + q(e2e::bin("korvant-etiketten")) + " " + args + "rohr DEMO.ADR ADRESSE.QUB 2>" +
                            q(dir / "rohr.err") + "; echo $? > " + q(dir / "rohr.rc") + "; wait";
  ASSERT_EQ(std::system(beide.c_str()), 0);
  EXPECT_EQ(e2e::read_file(dir / "rohr.rc"), "0\n") << e2e::read_file(dir / "rohr.err");
  EXPECT_TRUE(ist_fifo(dir / "rohr"));
  EXPECT_EQ(e2e::read_file(dir / "aus_rohr"), ref);

  // A character device (the null device, made here) stays a device.
  ASSERT_EQ(::mknod((dir / "geraet").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  auto r = e2e::run_tool(dir, "korvant-etiketten", args + "geraet DEMO.ADR ADRESSE.QUB", "geraet.err");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ist_geraet(dir / "geraet"));
  // The PDF of korvant-druck into the device and through /dev/stdout into a pipe.
  r = e2e::run_tool(dir, "korvant-druck", "ref.prn geraet", "druck.err");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ist_geraet(dir / "geraet"));
  ASSERT_EQ(std::system(("cd " + q(dir) + " && " + q(e2e::bin("korvant-druck")) + " ref.prn /dev/stdout | cat > " +
                         q(dir / "pipe.pdf")).c_str()),
            0);
  EXPECT_EQ(e2e::read_file(dir / "pipe.pdf").substr(0, 5), "%PDF-");
  EXPECT_TRUE(fs::is_symlink("/dev/stdout") || fs::is_character_file("/dev/stdout"));
  // Only the outputs asked for are there: no scratch file beside a device.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(Ausgaben, AnOutputThatIsALinkIsWrittenThroughAndStaysALink) {
  const fs::path dir = e2e::fresh_dir("out_link") / "work";
  demo(dir);
  e2e::write_files(dir, {{"ADRESSE.QUB", etikett_datei}});
  fs::create_directories(dir / "ablage");
  e2e::write_files(dir / "ablage", {{"druck.prn", "alt"}});
  fs::create_symlink("ablage/druck.prn", dir / "druck.prn");
  const auto r = e2e::run_tool(dir, "korvant-etiketten", e2e::nadel24_option + " --ausgabe file:druck.prn DEMO.ADR ADRESSE.QUB",
                               "e.err");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "druck.prn"));
  EXPECT_NE(e2e::read_file(dir / "ablage" / "druck.prn"), "alt");
  EXPECT_EQ(e2e::read_file(dir / "ablage" / "druck.prn").find('\x1b'), 0u);
}

// The case and link rule of an address file set, through the import (QUB1 and the
// other programs go through the same check when they take the file's lock).
TEST(AdressNamen, OneCaseOfEveryNameAndKeyFilesBesideTheFileTheNameLeadsTo) {
  struct Fall {
    const char* was;
    std::function<void(const fs::path&)> aufbau;
    const char* name;      // the name given to the import
    int status;
    const char* meldung;   // part of the message on stderr (status 2)
    const char* geteilt;   // directory whose DEMO.ADR must get the entries (status 0)
  };
  const auto gemischt = [](const fs::path& d) {
    demo(d);
    e2e::write_files(d, adressdateien(drei(), -1, 200, "demo"));
    for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) {
      std::string klein = std::string("demo") + e;
      for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      fs::rename(d / (std::string("demo") + e), d / klein);
    }
  };
  const auto geteilt = [](const fs::path& d, bool auch_index) {
    fs::create_directories(d / ".." / "geteilt");
    demo(d / ".." / "geteilt");
    for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) {
      const std::string n = std::string("DEMO") + e;
      if (auch_index || std::string(e) == ".ADR") fs::create_symlink(fs::path("..") / "geteilt" / n, d / n);
    }
    if (!auch_index) {
      auto lokal = adressdateien(drei(), -1, 200, "DEMO");
      lokal.erase(lokal.begin());  // the key files only
      e2e::write_files(d, lokal);
    }
  };
  const std::vector<Fall> faelle = {
      {"the name typed in another case", [](const fs::path& d) { demo(d); }, "demo.adr", 0, "", "."},
      {"both cases of the set in one directory", gemischt, "demo.adr", 2, "Name in zwei Schreibweisen: DEMO.ADR, demo.adr", ""},
      {"one key file in a second case", [](const fs::path& d) {
         demo(d);
         e2e::write_files(d, {{"Demo.id3", "xxxxxx"}});
       }, "DEMO.ADR", 2, "Name in zwei Schreibweisen: DEMO.ID3, Demo.id3", ""},
      {"a key file linked to an unrelated file", [](const fs::path& d) {
         demo(d);
         e2e::write_files(d / "..", {{"fremd.txt", "fremde Datei"}});
         fs::remove(d / "DEMO.ID1");
         fs::create_symlink(fs::path("..") / "fremd.txt", d / "DEMO.ID1");
       }, "DEMO.ADR", 2, "DEMO.ID1 ist nicht die Indexdatei neben DEMO.ADR", ""},
      {"the set linked to a shared directory", [&](const fs::path& d) { geteilt(d, true); }, "DEMO.ADR", 0, "",
       "../geteilt"},
      {"a shared address file with local key files", [&](const fs::path& d) { geteilt(d, false); }, "DEMO.ADR", 2,
       "DEMO.ID1 ist nicht die Indexdatei neben DEMO.ADR", ""},
  };
  int nr = 0;
  for (const Fall& f : faelle) {
    const fs::path d = e2e::fresh_dir("adr_namen_" + std::to_string(nr++)) / "work";
    f.aufbau(d);
    std::ofstream(d / ".." / "neu.csv") << "Firma;Name;Ort\nNeu;Import;Kiel\n";
    // Every file before the run, by the host name (links not followed).
    std::vector<std::pair<std::string, std::string>> vorher;
    for (const fs::path& v : {d, d / ".." / "geteilt"}) {
      if (!fs::exists(v)) continue;
      for (const auto& e : fs::directory_iterator(v)) vorher.emplace_back(e.path().string(), e2e::read_file(e.path()));
    }
    const auto r = e2e::run_tool(d, "korvant-adressen", std::string("import ../neu.csv ") + f.name, "imp.err");
    EXPECT_EQ(r.status, f.status) << f.was << ": " << r.err;
    if (f.status == 2) {
      EXPECT_NE(r.err.find(f.meldung), std::string::npos) << f.was << ": " << r.err;
      for (const auto& [p, inhalt] : vorher) EXPECT_EQ(e2e::read_file(p), inhalt) << f.was << ": " << p;
      EXPECT_EQ(e2e::read_file(fs::path(d) / ".." / "fremd.txt"), fs::exists(d / ".." / "fremd.txt") ? "fremde Datei" : "");
    } else {
      const fs::path ziel = d / f.geteilt;
      const std::string adr = e2e::read_file(ziel / "DEMO.ADR");
      ASSERT_EQ(adr.size(), 803u + 4u * satz_lgth) << f.was;
      EXPECT_EQ(adr.substr(803 + 3 * satz_lgth, 3), "Neu") << f.was;
      EXPECT_EQ(e2e::read_file(ziel / "DEMO.ID1").size(), 4u * 6) << f.was;
      for (const auto& e : fs::directory_iterator(d)) {
        const std::string n = e.path().filename().string();
        if (n == "imp.err") continue;
        EXPECT_EQ(n, [&] {
          std::string g = n;
          for (char& c : g) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return g;
        }()) << f.was << ": no file in another case made";
        if (std::string(f.geteilt) != ".") {
          EXPECT_TRUE(fs::is_symlink(e.path())) << f.was << ": " << n << " stays a link";
        }
      }
    }
  }
}

TEST(AdressNamen, Qub1RefusesAKeyFileLinkedToAnUnrelatedFileAndWritesNothingThere) {
  const fs::path dir = e2e::fresh_dir("adr_link_qub1");
  demo(dir / "work");
  e2e::write_files(dir, {{"fremd.txt", std::string(200, 'f')}});
  fs::remove(dir / "work" / "DEMO.ID1");
  fs::create_symlink(dir / "fremd.txt", dir / "work" / "DEMO.ID1");
  const auto r = e2e::launch(dir, dir / "work", "a\nd\nTab\nEnter\nshot form\nwait 3\nz\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_NE(e2e::shot_row(r, "form", 29).find("DEMO.ID1 ist nicht die Indexdatei neben DEMO.ADR"), std::string::npos)
      << e2e::shot_row(r, "form", 29);
  EXPECT_EQ(e2e::read_file(dir / "fremd.txt"), std::string(200, 'f'));
}

// A reader (the print commands, the export, the table) is refused while QUB1 has
// the file open for changes, names QUB1 and ends with status 2; once QUB1 is done it
// reads as usual.
TEST(Sperre, ReadersAreRefusedWhileQub1ChangesTheFile) {
  const fs::path dir = e2e::fresh_dir("lock_readers");
  const fs::path work = dir / "work";
  demo(work);
  e2e::write_files(work, {{"ADRESSE.QUB", etikett_datei}});
  for (const auto& e : fs::directory_iterator(KORVANT_DATA_DIR)) fs::copy(e.path(), work / e.path().filename());
  std::ofstream(dir / "k.txt") << "a\nd\nTab\nEnter\nwait 3\nEsc\nz\n";
  const std::string qub1 = q(e2e::bin("korvant-run")) + " --work " + q(work) + " --display headless --clock real --keys " +
                           q(dir / "k.txt") + " --shots " + q(dir / "s") + " qub1 >/dev/null 2>&1";
  const std::string warten = "i=0; while [ ! -e " + q(work / ".DEMO.ADR.lck") +
                             " ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done; ";
  const std::vector<std::pair<std::string, std::string>> leser = {
      {"korvant-etiketten", e2e::nadel24_option + " --ausgabe file:aus.prn DEMO.ADR ADRESSE.QUB"},
      {"korvant-adressen", "export DEMO.ADR aus.csv"},
      {"korvant-adressen", "zeigen DEMO.ADR"},
      {"korvant-adressen", "import ../neu.csv DEMO.ADR"},
      {"korvant-adressen", "dubletten DEMO.ADR"},
      {"korvant-adressen", "dubletten DEMO.ADR --entfernen --ja"},
  };
  std::ofstream(dir / "neu.csv") << "Firma;Name;Ort\nNeu;Import;Kiel\n";
  std::string cmd = "( " + qub1 + " ) & " + warten;
  for (size_t i = 0; i < leser.size(); ++i)
    cmd += "cd " + q(work) + " && " + q(e2e::bin(leser[i].first)) + " " + leser[i].second + " >/dev/null 2>" +
           q(dir / ("l" + std::to_string(i) + ".err")) + "; echo $? > " + q(dir / ("l" + std::to_string(i) + ".rc")) + "; ";
  cmd += "wait";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (size_t i = 0; i < leser.size(); ++i) {
    const std::string err = e2e::read_file(dir / ("l" + std::to_string(i) + ".err"));
    EXPECT_EQ(e2e::read_file(dir / ("l" + std::to_string(i) + ".rc")), "2\n") << leser[i].second << ": " << err;
    EXPECT_NE(err.find("Adressdatei wird gerade bearbeitet: DEMO.ADR (QUB1, "), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(work / "aus.prn"));
  EXPECT_FALSE(fs::exists(work / "aus.csv"));
  for (size_t i = 0; i < 2; ++i) {
    const auto r = e2e::run_tool(work, leser[i].first, leser[i].second, "nachher.err");
    EXPECT_EQ(r.status, 0) << r.err;
  }
  EXPECT_FALSE(fs::exists(work / ".DEMO.ADR.lck"));
}

// Two QUB1 and a QUB2 started in one work directory, each with a file chooser open at
// the same time: each lists its own files, and no work file ever appears in the work
// directory.
TEST(Sperre, TwoQub1AndAQub2InOneWorkDirectoryKeepTheirWorkFiles) {
  const fs::path dir = e2e::fresh_dir("side_by_side");
  const fs::path work = dir / "work";
  demo(work);
  e2e::write_files(work, {{"ADRESSE.QUB", etikett_datei}, {"FORM1.MSK", std::string(64, 'x')}});
  for (const auto& e : fs::directory_iterator(KORVANT_DATA_DIR)) fs::copy(e.path(), work / e.path().filename());
  struct Prog {
    std::string name, programm, tasten, zeigt, nicht;
  };
  const std::vector<Prog> progs = {
      {"etikett", "qub1", "l\nTab\nwait 1\nshot liste\nEsc\n", "ADRESSE.QUB", "DEMO.ADR"},
      {"adressen", "qub1", "a\nl\nTab\nwait 1\nshot liste\nEsc\n", "DEMO.ADR", "ADRESSE.QUB"},
      {"formular", "qub2", "l\nTab\nwait 1\nshot liste\nEsc\n", "FORM1.MSK", "DEMO.ADR"},
  };
  std::string cmd;
  for (const Prog& p : progs) {
    std::ofstream(dir / (p.name + ".keys")) << p.tasten;
    cmd += "( " + q(e2e::bin("korvant-run")) + " --work " + q(work) + " --display headless --clock real --keys " +
           q(dir / (p.name + ".keys")) + " --shots " + q(dir / p.name) + " " + p.programm + " >" +
           q(dir / (p.name + ".log")) + " 2>&1; echo $? > " + q(dir / (p.name + ".rc")) + " ) & ";
  }
  // Meanwhile: any work file in the work directory is written down.
  cmd += "for i in $(seq 1 150); do ls -a " + q(work) + " | grep -E '^(N_SPPL|winsppl|shadow|bspptr|dummy|\\.)' | grep -vx '\\.\\.\\?' >> " +
         q(dir / "gesehen.txt") + "; sleep 0.01; done; wait";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const Prog& p : progs) {
    EXPECT_EQ(e2e::read_file(dir / (p.name + ".rc")), "99\n") << e2e::read_file(dir / (p.name + ".log"));
    const std::string t = e2e::read_file(dir / p.name / "liste.txt");
    EXPECT_NE(t.find(p.zeigt), std::string::npos) << p.name << "\n" << t;
    EXPECT_EQ(t.find(p.nicht), std::string::npos) << p.name << "\n" << t;
  }
  EXPECT_EQ(e2e::read_file(dir / "gesehen.txt"), "");
}

}  // namespace

namespace {

// A label file changed on disk after QUB1 loaded it: saving asks first; N leaves the
// other program's file, J replaces it (and a save after that asks no more).
TEST(Dokumente, ALabelChangedOnDiskIsNotSavedOverUnasked) {
  const fs::path dir = e2e::fresh_dir("changed_label");
  const fs::path work = dir / "work";
  e2e::write_files(work, {{"ADRESSE.QUB", etikett_datei}});
  for (const auto& e : fs::directory_iterator(KORVANT_DATA_DIR)) fs::copy(e.path(), work / e.path().filename());
  std::ofstream(dir / "k.txt") << "l\nTab\nEnter\nwait 2\n"
                                  "s\nn\nshot frage\nn\nshot nein\nwait 2.5\n"
                                  "s\nn\nshot frage2\nj\nwait 2.5\n"
                                  "s\nn\nshot ohne\nwait 2.5\ne\nj\n";
  // The other program writes the file at 1 s; at 3.5 s, after the N, it is looked at.
  const std::string cmd = "( sleep 1; printf 'fremd' > " + q(work / "ADRESSE.QUB") + "; sleep 2.5; cp " +
                          q(work / "ADRESSE.QUB") + " " + q(dir / "nach_nein") + " ) & " + q(e2e::bin("korvant-run")) + " --work " + q(work) +
                          " --display headless --clock real --keys " + q(dir / "k.txt") + " --shots " + q(dir / "s") +
                          " qub1 >" + q(dir / "log") + " 2>&1; echo $? > " + q(dir / "rc") + "; wait";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(e2e::read_file(dir / "rc"), "0\n") << e2e::read_file(dir / "log");
  const auto zeile = [&](const std::string& shot) {
    const std::string t = e2e::read_file(dir / "s" / (shot + ".txt"));
    size_t at = 0;
    for (int i = 0; i < 29 && at != std::string::npos; ++i) at = t.find('\n', at + 1);
    return at == std::string::npos ? std::string() : t.substr(at + 1, t.find('\n', at + 1) - at - 1);
  };
  EXPECT_NE(zeile("frage").find("Datei wurde inzwischen ge\xC3\xA4ndert - \xC3\xBC" "berschreiben? (J/N)"), std::string::npos)
      << zeile("frage");
  // N is an answer, not a failure: no error follows it.
  EXPECT_EQ(zeile("nein").find("schreibgesch"), std::string::npos) << zeile("nein");
  EXPECT_EQ(zeile("nein").find("Fehler"), std::string::npos) << zeile("nein");
  EXPECT_NE(zeile("frage2").find("Datei wurde inzwischen"), std::string::npos) << zeile("frage2");
  EXPECT_EQ(zeile("ohne").find("Datei wurde inzwischen"), std::string::npos) << zeile("ohne");
  EXPECT_EQ(e2e::read_file(dir / "nach_nein"), "fremd");
  EXPECT_EQ(e2e::read_file(work / "ADRESSE.QUB"), etikett_datei);
}

}  // namespace
