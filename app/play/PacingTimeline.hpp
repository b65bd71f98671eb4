#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// The pacing of an autoplayed run: when each level fell, how often the hero died on it, and what
/// had been spent by then; and when each rebirth came.
class PacingTimeline {
 public:
  struct LevelEntry {
    int32_t level = 0;
    double gameTime = 0;
    int32_t deaths = 0;
    int64_t orbsSpent = 0;
    int32_t rebirths = 0;
  };
  struct RebirthEntry {
    int32_t rebirth = 0;
    double gameTime = 0;
  };

  /// A death on `level`; it is counted on that level's next clear.
  void Died(int32_t level) { ++deathsOn_[level]; }
  void OrbsSpent(int64_t orbs) { orbsSpent_ += orbs; }
  void LevelCleared(int32_t level, double gameTime);
  /// The rebirth count as the game holds it; a rise after the first look is a rebirth.
  void RebirthCount(int32_t count, double gameTime);

  const std::vector<LevelEntry>& Levels() const { return levels_; }
  const std::vector<RebirthEntry>& Rebirths() const { return rebirths_; }
  int64_t TotalOrbsSpent() const { return orbsSpent_; }

  /// Adds "timeline": {"levels": [...], "rebirths": [...]}.
  void AddTo(nlohmann::json& report) const;

 private:
  std::vector<LevelEntry> levels_;
  std::vector<RebirthEntry> rebirths_;
  std::map<int32_t, int32_t> deathsOn_;
  int64_t orbsSpent_ = 0;
  int32_t rebirthCount_ = 0;
  bool seen_ = false;
};
