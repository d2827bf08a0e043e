// The printer port's backends: the simulated printer's states (what is written,
// which status comes back), raw files appended to, and spooler jobs that end after
// 5 s without a byte, checked with a stand-in "lp" on PATH.
#include "platform/printer_port.h"

#include "platform/clock.h"
#include "platform/internal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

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
    unsetenv("KORVANT_PRINTER");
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

  fs::path dir_;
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

TEST_F(PrinterPort, RelativePathsAndTheFallbackStartInTheStartDirectory) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  use("file:rel.prn");
  send("r");
  unsetenv("KORVANT_PRINTER");
  plat_printer_init();
  send("d");
  use("pdf:Druckausgabe");  // not available here: goes to LPT1.PRN as well
  send("p");
  plat_printer_finish();
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(read("rel.prn"), "r");
  EXPECT_EQ(read("LPT1.PRN"), "dp");
}

TEST_F(PrinterPort, SpoolerJobEndsAfterFiveIdleSecondsOrAtTheEnd) {
  // A stand-in for the spooler's client: records its arguments and its input.
  fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  std::string d = dir_.string();
  std::ofstream(bin / "lp") << "#!/bin/sh\n"
                               "n=$(cat '" << d << "/count' 2>/dev/null || echo 0)\n"
                               "n=$((n+1)); echo $n > '" << d << "/count'\n"
                               "echo \"$@\" > '" << d << "/args'$n\n"
                               "cat > '" << d << "/job'$n\n";
  chmod((bin / "lp").c_str(), 0755);
  const char* old_path = std::getenv("PATH");
  std::string saved = old_path ? old_path : "";
  setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);

  use("lp:Etiketten");
  EXPECT_EQ(plat_printer_status(), 0x90);
  clock_advance_to(1000000);
  send("AB");
  clock_advance_to(3000000);
  send(std::string("C\0", 2));
  clock_advance_to(7999999);  // 4.999999 s after the last byte: still one job
  plat_printer_poll();
  EXPECT_FALSE(fs::exists(dir_ / "job1"));
  clock_advance_to(8000000);
  plat_printer_poll();
  EXPECT_EQ(read("job1"), std::string("ABC\0", 4));
  EXPECT_EQ(read("args1"), "-d Etiketten -o raw\n");

  // A byte after a long gap starts a new job, even without a poll in between.
  send("D");
  clock_advance_to(20000000);
  send("E");
  EXPECT_EQ(read("job2"), "D");
  plat_printer_finish();
  EXPECT_EQ(read("job3"), "E");
  plat_printer_finish();  // nothing open: no empty job
  EXPECT_FALSE(fs::exists(dir_ / "job4"));

  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
