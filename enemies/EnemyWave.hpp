#pragma once
#include <cstdint>
#include <string>

#include "core/Enums.hpp"

/// One encoded wave value: the remainder by 4 is the count, the quotient the body size (0 small,
/// 1 medium, 2 big). Decoding keeps the raw parts so that a bad value can say what is wrong.
class EnemyWave {
 public:
  static EnemyWave Decode(int32_t value);
  /// The final wave's value, stepped up from the level's last regular value.
  static int32_t StepUp(int32_t lastRegularValue);
  /// What the final wave of a level spawns: boss on even levels, special boss on every tenth,
  /// treasure on levels ending in 5, else the stepped-up wave's own kind. The spawn decodes the
  /// stepped-up value first on every level, so the answer holds only when that value is usable.
  static SpawnEnemyType FinalWaveKind(int32_t dungeonLevel, int32_t lastRegularValue);

  int32_t Value() const { return value_; }
  /// The remainder by 4, as the spawn reads it (sign of the value).
  int32_t RawCount() const { return value_ % 4; }
  /// The quotient by 4, truncated toward zero.
  int32_t RawSize() const { return value_ / 4; }
  /// False when the spawn cannot serve the value; `why` then says what is wrong.
  bool Usable(std::string& why) const;
  /// Only meaningful for a usable value.
  EnemySize Size() const { return static_cast<EnemySize>(RawSize()); }
  /// Enemies actually placed: a big wave is always a single enemy.
  int32_t EnemyCount() const { return Size() == EnemySize::Big ? 1 : RawCount(); }
  SpawnEnemyType Kind() const;

 private:
  explicit EnemyWave(int32_t value) : value_(value) {}
  int32_t value_;
};
