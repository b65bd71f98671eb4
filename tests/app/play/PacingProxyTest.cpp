// A short stand-in for the balance sweep: the autoplay, ads declined, must reach an early level
// within a band of game time on two seeds. A change to the enemy, level, gear, skill, recipe or
// rare-item tables that moves the pacing fails here; scripts/balance then shows by how much, and
// docs/balance.md says how the band was chosen.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameApp.hpp"

namespace {

struct PacingCase {
  const char* name;
  const char* seed;
};

void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

// Level 25, past the weak tiers of the opening, so the band sees both the ramp and the full
// enemies that follow it.
constexpr int PROXY_LEVEL = 25;
/// Game seconds by which the proxy level must be cleared, and before which it must not be: the
/// two seeds clear it at 6985 and 9318, and the band gives the earlier a quarter and the later a
/// third of slack.
constexpr double EARLIEST = 5200;
constexpr double LATEST = 12400;

class PacingProxy : public ::testing::TestWithParam<PacingCase> {};

TEST_P(PacingProxy, TheProxyLevelFallsWithinItsBand) {
  const std::filesystem::path data = ::testing::TempDir() + "pacing_" + std::to_string(::getpid()) + "_" + GetParam().seed;
  std::filesystem::remove_all(data);
  ::testing::internal::CaptureStdout();
  const int status = RunGame({"--headless", "--autoplay", "--on-death", "decline", "--seconds", std::to_string(LATEST + 1),
                              "--seed", GetParam().seed, "--report", "--data-dir", data.string()});
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::filesystem::remove_all(data);
  ASSERT_EQ(status, 0);
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  const nlohmann::json report = nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
  double cleared = -1;
  for (const nlohmann::json& entry : report["timeline"]["levels"]) {
    if (entry["level"] == PROXY_LEVEL) {
      cleared = entry["gameTime"].get<double>();
      break;
    }
  }
  ASSERT_GE(cleared, 0) << "level " << PROXY_LEVEL << " not cleared within " << LATEST << " s; reached "
                        << report["dungeonLevel"];
  EXPECT_GE(cleared, EARLIEST) << "level " << PROXY_LEVEL << " now falls too early";
  EXPECT_LE(cleared, LATEST);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PacingProxy, ::testing::Values(PacingCase{"Seed1", "1"}, PacingCase{"Seed2", "2"}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

}  // namespace
