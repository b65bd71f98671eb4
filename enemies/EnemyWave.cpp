/*
 * Reads an encoded wave value as a count and a body size, refuses values the spawn cannot place,
 * and picks what a level's last wave spawns.
 */
#include "enemies/EnemyWave.hpp"

namespace {

// Medium enemies stand on every other spot, so three spots hold two of them.
constexpr int32_t MAX_MEDIUM_COUNT = 2;

}  // namespace

EnemyWave EnemyWave::Decode(int32_t value) { return EnemyWave(value); }

// Climbs only through usable values: 3 (three small) goes to 5 (one medium), and 6 (two medium) to
// 9 (one big). Values outside the chain come back unchanged.
int32_t EnemyWave::StepUp(int32_t lastRegularValue) {
  switch (lastRegularValue) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 5;
    case 5: return 6;
    case 6: return 9;
    default: return lastRegularValue;
  }
}

SpawnEnemyType EnemyWave::FinalWaveKind(int32_t dungeonLevel, int32_t lastRegularValue) {
  if (dungeonLevel % 2 == 0) {
    return dungeonLevel % 10 == 0 ? SpawnEnemyType::SpawnSpecialBoss : SpawnEnemyType::SpawnBoss;
  }
  // Level 15 gives treasure; level 7 with last value 3 steps up to 5, a medium wave.
  if (dungeonLevel % 10 == 5) return SpawnEnemyType::SpawnTreasure;
  return Decode(StepUp(lastRegularValue)).Kind();
}

bool EnemyWave::Usable(std::string& why) const {
  const std::string head = "value " + std::to_string(value_);
  if (RawCount() <= 0) {
    why = head + " has no enemies";
    return false;
  }
  if (RawSize() < 0 || RawSize() > 2) {
    why = head + " has no body size (sizes are 0 small, 1 medium, 2 big)";
    return false;
  }
  // Size() merely casts the quotient, so the range check must come first. Value 7 means three
  // medium and is refused.
  if (Size() == EnemySize::Medium && RawCount() > MAX_MEDIUM_COUNT) {
    why = head + " asks for " + std::to_string(RawCount()) + " medium enemies, only 2 fit";
    return false;
  }
  return true;
}

SpawnEnemyType EnemyWave::Kind() const {
  switch (Size()) {
    case EnemySize::Small: return SpawnEnemyType::SpawnSmall;
    case EnemySize::Medium: return SpawnEnemyType::SpawnMedium;
    case EnemySize::Big: return SpawnEnemyType::SpawnBoss;
  }
  return SpawnEnemyType::SpawnSmall;
}
