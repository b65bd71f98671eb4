/*
 * Turns the dungeon manager's level and wave counters into two lines of localized text. Update
 * works both lines out through MilestoneOf and WaveShown, fills in the numbers, and writes the
 * labels only when the joined text differs from the last one.
 */
#include "gameflow/LevelProgressLine.hpp"

#include <algorithm>

#include "gameflow/DungeonManager.hpp"
#include "presentation/LocalizationManager.hpp"

namespace {

// Every even level ends on a boss and every tenth on a great one; a level ending in five ends
// on the treasure.
constexpr int32_t BOSS_EVERY = 2;
constexpr int32_t GREAT_BOSS_EVERY = 10;
constexpr int32_t TREASURE_AT = 5;

// A mark the text lacks is skipped, so a caller may pass a spare value.
std::string Filled(std::string text, int32_t first, int32_t second) {
  for (const auto& [mark, value] : {std::pair{"{0}", first}, std::pair{"{1}", second}}) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  }
  return text;
}

}  // namespace

LevelProgressLine::Milestone LevelProgressLine::MilestoneOf(int32_t level, int32_t lastLevel) {
  if (level >= lastLevel) return {"progress_rebirth", level};
  // Tested before the even levels, since 20 would pass that test too.
  if (level % GREAT_BOSS_EVERY == 0) return {"progress_great_boss_here", level};
  if (level % BOSS_EVERY == 0) return {"progress_boss_here", level};
  if (level % GREAT_BOSS_EVERY == TREASURE_AT) return {"progress_treasure_here", level};
  // Only odd levels get here, so the next one is a boss level: 13 points to 14, 19 to the great
  // boss at 20.
  const int32_t next = level + 1;
  return {next % GREAT_BOSS_EVERY == 0 ? "progress_next_great_boss" : "progress_next_boss", next};
}

int32_t LevelProgressLine::WaveShown(int32_t nextWaveIndex, int32_t total) {
  // The inner max keeps the range valid when total is 0. With 5 waves, index 0 shows 1 and index 3
  // shows 3.
  return std::clamp(nextWaveIndex, 1, std::max(total, 1));
}

void LevelProgressLine::Update() {
  const DungeonManager* dungeon = DungeonManager::instance;
  const LocalizationManager* words = LocalizationManager::instance;
  if (engine::Image* back = plate.Get()) back->enabled(!shown_.empty());
  if (dungeon == nullptr || words == nullptr || dungeon->currentDungeonLevelData == nullptr) return;
  const int32_t total = dungeon->currentLevelTotalWaveCount;
  const int32_t lastLevel = static_cast<int32_t>(dungeon->dungeonLevelDataArr.size());
  const Milestone next = MilestoneOf(dungeon->DungeonLevel(), lastLevel);
  const std::string wave = Filled(words->GetLocalizedValue("progress_wave"), WaveShown(dungeon->currentWaveIdx, total), total);
  const std::string milestone = Filled(words->GetLocalizedValue(next.key), next.level, 0);
  if (wave + '\n' + milestone == shown_) return;
  shown_ = wave + '\n' + milestone;
  if (engine::Text* text = waveText.Get()) text->text = wave;
  if (engine::Text* text = milestoneText.Get()) text->text = milestone;
}
