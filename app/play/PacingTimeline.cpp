/*
 * Gathers deaths per level and running totals of orbs and rebirths, and freezes them into an entry
 * whenever a level is cleared. Events therefore have to be told before the clear they belong to.
 * AddTo writes the entries out as JSON.
 */
#include "app/play/PacingTimeline.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

void PacingTimeline::LevelCleared(int32_t level, double gameTime) {
  const auto deaths = deathsOn_.find(level);
  levels_.push_back({level, gameTime, deaths == deathsOn_.end() ? 0 : deaths->second, orbsSpent_, rebirthCount_});
  // Forgotten once reported, so clearing the same level again counts from zero.
  if (deaths != deathsOn_.end()) deathsOn_.erase(deaths);
}

void PacingTimeline::RebirthCount(int32_t count, double gameTime) {
  // A loaded game may start past zero; its earlier rebirths are not this run's.
  if (!seen_) {
    seen_ = true;
    rebirthCount_ = count;
    return;
  }
  // A jump gives one entry per rebirth, all at the same time: from 2 to 4 adds 3 and 4.
  while (rebirthCount_ < count) {
    ++rebirthCount_;
    rebirths_.push_back({rebirthCount_, gameTime});
  }
  // A lower count becomes the base for the next rise.
  if (count < rebirthCount_) rebirthCount_ = count;
}

namespace {
// Whole hundredths keep the report stable across compilers' printing of doubles.
double Hundredths(double seconds) { return std::round(seconds * 100) / 100; }
}  // namespace

void PacingTimeline::AddTo(nlohmann::json& report) const {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelEntry& entry : levels_) {
    levels.push_back({{"level", entry.level},
                      {"gameTime", Hundredths(entry.gameTime)},
                      {"deaths", entry.deaths},
                      {"orbsSpent", entry.orbsSpent},
                      {"rebirths", entry.rebirths}});
  }
  nlohmann::json rebirths = nlohmann::json::array();
  for (const RebirthEntry& entry : rebirths_) {
    rebirths.push_back({{"rebirth", entry.rebirth}, {"gameTime", Hundredths(entry.gameTime)}});
  }
  report["timeline"] = {{"levels", levels}, {"rebirths", rebirths}};
}
