/*
 * Counts a level's waves, so three encoded entries give four, and picks its templates by size,
 * skipping null entries.
 */
#include "gameflow/DungeonLevelData.hpp"

int32_t DungeonLevelData::TotalWaveCount() const { return static_cast<int32_t>(enemyWaveArray.size()) + 1; }

std::vector<std::shared_ptr<const EnemyData>> DungeonLevelData::TemplatesOfSize(EnemySize size) const {
  std::vector<std::shared_ptr<const EnemyData>> out;
  for (const auto& data : enemyDataArr) {
    if (data && data->enemySize == size) out.push_back(data);
  }
  return out;
}
