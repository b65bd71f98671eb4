#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// The level's progress under the top bar: the wave under way out of the level's waves, and the
/// next milestone (a boss at this level's end, the next boss's level, the rebirth after the last).
class LevelProgressLine : public engine::Component {
 public:
  engine::WeakRef<engine::Text> waveText;
  engine::WeakRef<engine::Text> milestoneText;
  /// The plate behind the lines, shown only once they have something to say.
  engine::WeakRef<engine::Image> plate;

  void Update() override;

  /// The key and the number of the milestone line for `level` of `lastLevel`.
  struct Milestone {
    const char* key;
    int32_t level;
  };
  static Milestone MilestoneOf(int32_t level, int32_t lastLevel);
  /// The wave the hero fights or walks to, 1 to `total`, from the index of the next wave to spawn.
  static int32_t WaveShown(int32_t nextWaveIndex, int32_t total);

 private:
  /// What the lines show now, so the texts are written only when it changes.
  std::string shown_;
};
