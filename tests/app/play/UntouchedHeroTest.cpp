// The blows must tell: a hero that never buys anything stands at a level it can clear, and dies
// within ten game minutes when dropped ten levels beyond it. Seeds of their own, beside the
// balance sweep's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameApp.hpp"

namespace {

struct UntouchedCase {
  const char* name;
  const char* level;
  const char* seed;
  bool dies;
};

void PrintTo(const UntouchedCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* TEN_MINUTES = "600";

class UntouchedHero : public ::testing::TestWithParam<UntouchedCase> {};

TEST_P(UntouchedHero, DiesOnlyFarBeyondItsReach) {
  const UntouchedCase& c = GetParam();
  const std::filesystem::path data =
      ::testing::TempDir() + "untouched_" + std::to_string(::getpid()) + "_" + c.level + "_" + c.seed;
  std::filesystem::remove_all(data);
  ::testing::internal::CaptureStdout();
  const int status = RunGame({"--headless", "--seconds", TEN_MINUTES, "--seed", c.seed, "--start-level", c.level,
                              "--report", "--data-dir", data.string()});
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(data);
  ASSERT_EQ(status, 0);
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  const nlohmann::json report = nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
  ASSERT_EQ(report["purchases"]["attributes"], 0);
  if (c.dies) {
    EXPECT_GE(report["deaths"].get<int>(), 1);
  } else {
    EXPECT_EQ(report["deaths"], 0);
    EXPECT_GE(report["levelsCleared"].get<int>(), 1);
  }
}

// Level 5 is the last a fresh hero clears in ten minutes on every seed tried; 15 lies ten beyond.
INSTANTIATE_TEST_SUITE_P(Levels, UntouchedHero,
                         ::testing::Values(UntouchedCase{"ClearsLevel5Seed11", "5", "11", false},
                                           UntouchedCase{"ClearsLevel5Seed12", "5", "12", false},
                                           UntouchedCase{"DiesOnLevel15Seed11", "15", "11", true},
                                           UntouchedCase{"DiesOnLevel15Seed12", "15", "12", true}),
                         [](const ::testing::TestParamInfo<UntouchedCase>& info) { return std::string(info.param.name); });

}  // namespace
