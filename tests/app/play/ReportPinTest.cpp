// Pins the reports of fixed runs so that engine work cannot change the game unnoticed. A change
// that alters the game on purpose regenerates the pins with scripts/pin-reports and says so.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameApp.hpp"

namespace {

namespace fs = std::filesystem;

struct PinnedRun {
  const char* name;
  const char* seed;
  const char* level;
  const char* seconds;
};

const PinnedRun kPinnedRuns[] = {
    {"Level1Seed1", "1", "1", "120"},
    {"Level60Seed7", "7", "60", "120"},
};

fs::path PinFile(const PinnedRun& run) {
  return fs::path(SEALKEEP_SOURCE_ASSETS) / ".." / "tests" / "fixtures" / ("report_" + std::string(run.name) + ".json");
}

/// The report of the run, without the one figure that depends on the machine.
std::string PinnedReport(const PinnedRun& run) {
  const fs::path data = ::testing::TempDir() + "reportpin_" + std::to_string(::getpid()) + "_" + run.name;
  fs::remove_all(data);
  ::testing::internal::CaptureStdout();
  const int status = RunGame({"--headless", "--seconds", run.seconds, "--seed", run.seed, "--start-level", run.level,
                              "--report", "--data-dir", data.string()});
  const std::string out = ::testing::internal::GetCapturedStdout();
  fs::remove_all(data);
  EXPECT_EQ(status, 0);
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  nlohmann::json report = nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
  report.erase("wallSeconds");
  return report.dump();
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReportPin : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(ReportPin, TheRunReportsExactlyThePinnedFigures) {
  const PinnedRun& run = GetParam();
  const std::string report = PinnedReport(run);
  ASSERT_TRUE(fs::exists(PinFile(run))) << "no pin; run scripts/pin-reports";
  std::string pinned = ReadText(PinFile(run));
  while (!pinned.empty() && (pinned.back() == '\n' || pinned.back() == '\r')) pinned.pop_back();
  EXPECT_EQ(report, nlohmann::json::parse(pinned).dump()) << "the game changed; if on purpose, run scripts/pin-reports";
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ReportPin, ::testing::ValuesIn(kPinnedRuns),
                         [](const ::testing::TestParamInfo<PinnedRun>& info) { return std::string(info.param.name); });

}  // namespace
