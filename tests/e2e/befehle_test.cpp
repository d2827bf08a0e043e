// The commands a user types: --help answers on the standard output with status 0,
// a mistake is refused on stderr with status 2, messages are German; the launcher
// sets up new and empty work directories; key-script mistakes name line and text.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

struct Antwort {
  int status = -1;
  std::string aus, fehler;
};

// Runs a command line in dir, with stdout and stderr caught apart.
Antwort aufruf(const fs::path& dir, const std::string& befehl) {
  fs::create_directories(dir);
  const fs::path aus = dir / "aus.txt", fehler = dir / "fehler.txt";
  const std::string cmd = "cd '" + dir.string() + "' && " + befehl + " >'" + aus.string() + "' 2>'" +
                          fehler.string() + "' </dev/null";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, e2e::read_file(aus), e2e::read_file(fehler)};
}

std::string bin(const std::string& name) { return "'" + std::string(KORVANT_BIN_DIR) + "/" + name + "'"; }

struct Befehl {
  const char* name;
  std::string aufruf;  // how it is started
};

const Befehl kBefehle[] = {
    {"korvant", "env -u DISPLAY -u WAYLAND_DISPLAY -u KORVANT_DISPLAY " + bin("korvant")},
    {"korvant-run", bin("korvant-run")},
    {"korvant-etiketten", bin("korvant-etiketten")},
    {"korvant-briefe", bin("korvant-briefe")},
    {"korvant-druck", bin("korvant-druck")},
    {"korvant-adressen", bin("korvant-adressen")},
    // The programs take no arguments, yet answer --help and refuse the rest.
    {"qub1", bin("qub1")},
    {"qub2", bin("qub2")},
    {"qubstart", bin("qubstart")},
    {"qub_imp", bin("qub_imp")},
};

TEST(Befehle, HelpGoesToStdoutWithStatusZero) {
  const fs::path dir = e2e::fresh_dir("befehle_hilfe");
  for (const Befehl& b : kBefehle) {
    for (const char* h : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(b.name) + " " + h);
      const Antwort a = aufruf(dir, b.aufruf + " " + h);
      EXPECT_EQ(a.status, 0);
      EXPECT_EQ(a.aus.rfind(std::string("Aufruf: ") + b.name + " ", 0), 0u) << a.aus;
      EXPECT_EQ(a.fehler, "");
    }
  }
  // Asking for help sets up nothing.
  EXPECT_TRUE(fs::is_empty(dir / "work"));
}

TEST(Befehle, UnknownOptionIsRefusedOnStderrWithStatusTwo) {
  const fs::path dir = e2e::fresh_dir("befehle_falsch");
  for (const Befehl& b : kBefehle) {
    SCOPED_TRACE(b.name);
    const Antwort a = aufruf(dir, b.aufruf + " --gibtsnicht x y");
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.aus, "");
    EXPECT_EQ(a.fehler.rfind(std::string(b.name) + ": unbekannte", 0), 0u) << a.fehler;
    EXPECT_NE(a.fehler.find(" --gibtsnicht"), std::string::npos) << a.fehler;
  }
  // korvant-run's other mistakes, in German.
  struct Fall {
    std::string args, meldung;
  };
  const Fall faelle[] = {
      {"", "korvant-run: welches Programm? qub1, qub2, qubstart oder qub_imp\n"},
      {"qub3", "korvant-run: qub3 ist kein Programm der Suite (qub1, qub2, qubstart, qub_imp)\n"},
      {"qub1 qub2", "korvant-run: nur ein Programm kann gestartet werden, nicht auch qub2\n"},
      {"--display", "korvant-run: --display erwartet einen Wert\n"},
      {"--display x qub1", "korvant-run: --display erwartet sdl oder headless\n"},
      {"--clock x qub1", "korvant-run: --clock erwartet real oder virtual\n"},
      {"--date 2026-13-01T00:00 qub1", "korvant-run: --date erwartet JJJJ-MM-TTTHH:MM, z. B. 2026-12-22T09:00\n"},
      {"--printer x qub1", "korvant-run: --printer erwartet pdf:VERZ, file:PFAD, dev:PFAD, lp:WARTESCHLANGE, "
                           "sim:PFAD oder cups:WARTESCHLANGE\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.args);
    const Antwort a = aufruf(dir, bin("korvant-run") + " " + f.args);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.aus, "");
    EXPECT_EQ(a.fehler.rfind(f.meldung, 0), 0u) << a.fehler;
    EXPECT_NE(a.fehler.find("Aufruf: korvant-run "), std::string::npos) << a.fehler;
  }
  // The launcher takes one work directory.
  const Antwort zwei = aufruf(dir, kBefehle[0].aufruf + " a b");
  EXPECT_EQ(zwei.status, 2);
  EXPECT_EQ(zwei.fehler.rfind("korvant: nur ein Verzeichnis, nicht auch b\n", 0), 0u) << zwei.fehler;
  EXPECT_FALSE(fs::exists(dir / "a"));
}

// The commands that read files: a missing argument or a file that is not there is a
// mistake on stderr with status 2, nothing on stdout and no file written.
TEST(Befehle, MissingArgumentOrFileEndsWithStatusTwo) {
  const fs::path dir = e2e::fresh_dir("befehle_dateien");
  struct Fall {
    std::string aufruf, meldung;
  };
  const Fall faelle[] = {
      {bin("korvant-etiketten"), "korvant-etiketten: ADRESSDATEI und ETIKETTDATEI fehlen"},
      {bin("korvant-etiketten") + " --ausgabe e.pdf FEHLT.ADR FEHLT.QUB", "korvant-etiketten: FEHLT.ADR kann nicht gelesen werden"},
      {bin("korvant-briefe"), "korvant-briefe: BRIEFDATEI fehlt"},
      {bin("korvant-briefe") + " --ausgabe", "korvant-briefe: Option --ausgabe ohne Wert"},
      {bin("korvant-briefe") + " --ausgabe b.pdf FEHLT.BRF", "korvant-briefe: FEHLT.BRF kann nicht gelesen werden"},
      {bin("korvant-druck") + " fehlt.prn d.pdf", "korvant-druck: fehlt.prn kann nicht gelesen werden"},
      {bin("korvant-druck") + " a", "korvant-druck: EINGABE und AUSGABE fehlen"},
      {bin("korvant-adressen") + " zeigen", "korvant-adressen: QUELLE.ADR fehlt"},
      {bin("korvant-adressen") + " export FEHLT.ADR a.csv", "korvant-adressen: FEHLT.ADR gibt es nicht"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.aufruf);
    const Antwort a = aufruf(dir, f.aufruf);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.aus, "");
    EXPECT_EQ(a.fehler.rfind(f.meldung, 0), 0u) << a.fehler;
  }
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(e.path().filename() == "aus.txt" || e.path().filename() == "fehler.txt" ||
                e.path().filename() == "work")
        << "written: " << e.path();
}

// A key-script line the driver cannot carry out stops the program with status 2,
// naming the line by number and quoting it.
TEST(Befehle, KeyScriptMistakeQuotesItsLine) {
  const fs::path dir = e2e::fresh_dir("befehle_tasten");
  std::string skript = "# Kommentar\n\n";
  for (int i = 3; i < 12; ++i) skript += "wait 0\n";
  skript += "Enterr\nEsc\n";
  std::ofstream(dir / "keys.txt") << skript;
  const Antwort a = aufruf(dir, bin("korvant-run") + " --work work --init --display headless --keys keys.txt qub1");
  EXPECT_EQ(a.status, 2);
  EXPECT_NE(a.fehler.find("Zeile 12: unbekannter Eintrag 'Enterr'\n"), std::string::npos) << a.fehler;

  std::ofstream(dir / "keys.txt") << "x\nwait 1s\n";
  const Antwort b = aufruf(dir, bin("korvant-run") + " --work work --display headless --keys keys.txt qub1");
  EXPECT_EQ(b.status, 2);
  EXPECT_NE(b.fehler.find("Zeile 2: Sekunden erwartet: 'wait 1s'\n"), std::string::npos) << b.fehler;

  const Antwort c = aufruf(dir, bin("korvant-run") + " --work work --display headless --keys fehlt.txt qub1");
  EXPECT_EQ(c.status, 2);
  EXPECT_NE(c.fehler.find("fehlt.txt kann nicht gelesen werden: Datei oder Verzeichnis nicht gefunden\n"),
            std::string::npos)
      << c.fehler;
}

// A new or an existing but empty work directory gets the demo files; one that holds
// files of the user gets only the missing data files, and no demo file over its own.
TEST(Befehle, LauncherGivesNewAndEmptyWorkDirectoriesTheDemoFiles) {
  const fs::path dir = e2e::fresh_dir("befehle_korvant");
  const char* demo[] = {"DEMO.ADR", "DEMO.ID1", "ADRESSE.QUB", "ABSENDER.QUB", "KUNDEN.DBF", "EINLADNG.BRF", "ANMELD.MSK"};
  for (const char* w : {"neu", "work"}) {  // "work" exists and is empty
    SCOPED_TRACE(w);
    const Antwort a = aufruf(dir, kBefehle[0].aufruf + " --einrichten " + w);
    EXPECT_EQ(a.status, 0) << a.fehler;
    for (const char* d : demo) EXPECT_TRUE(fs::exists(dir / w / d)) << d;
    EXPECT_TRUE(fs::exists(dir / w / "WINDAT.WD1"));
  }
  fs::create_directories(dir / "eigen");
  std::ofstream(dir / "eigen" / "ADRESSE.QUB") << "meins";
  const Antwort e = aufruf(dir, kBefehle[0].aufruf + " --einrichten eigen");
  EXPECT_EQ(e.status, 0) << e.fehler;
  EXPECT_EQ(e2e::read_file(dir / "eigen" / "ADRESSE.QUB"), "meins");
  EXPECT_FALSE(fs::exists(dir / "eigen" / "DEMO.ADR"));
  EXPECT_TRUE(fs::exists(dir / "eigen" / "WINDAT.WD1"));

  // Without a display the launcher says how to run headless, on stderr, with status 2.
  const Antwort ohne = aufruf(dir, kBefehle[0].aufruf + " work");
  EXPECT_EQ(ohne.status, 2);
  EXPECT_EQ(ohne.aus, "");
  EXPECT_NE(ohne.fehler.find("kein Bildschirm (DISPLAY) gefunden"), std::string::npos) << ohne.fehler;
  EXPECT_NE(ohne.fehler.find("--display headless --keys TASTEN.txt"), std::string::npos) << ohne.fehler;
}

}  // namespace
