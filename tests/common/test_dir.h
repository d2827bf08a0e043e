// The directory of the running test: build/testtmp/<area>/<Suite.Test>, created empty;
// it is left behind for a look after the run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_scratch {

inline std::filesystem::path leeres_verzeichnis(const std::string& area) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path dir = std::filesystem::path(KORVANT_TEST_TMP) / area / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace test_scratch
