#pragma once
#include <cstdint>
#include <string>

/// The highest ordinal of a day's rewarded ad.
inline constexpr int32_t MAX_AD_COUNT = 10;

/// The progress record: dungeon position, rebirths, the rare items' bonus rates and the daily ad
/// counter. One lives for the whole run; the load fills it.
class GameData {
 public:
  int32_t DungeonLevel = 1;
  int32_t RebirthCount = 0;
  float AdditionalRareItemDropRate = 0;
  float MaxAdditionalRareItemDropRate = 2.0f;
  float AdditionalItemDropRate = 0;
  float MaxAdditionalItemDropRate = 0.5f;
  float AdditionalAttackSpeed = 0;
  float MaxAdditionalAttackSpeed = 2.0f;
  float DodgeRate = 0;
  float MaxDodgeRate = 0.34f;
  float AdditionalManaRegen = 0;
  float MaxAdditionalManaRegen = 0.2f;
  /// Local date of the last daily reset as "yyyyMMdd"; empty means never.
  std::string LastExeDate;
  /// Set by the daily check when a new calendar day began; asks for the daily gift. Not saved.
  bool isFirstExe = false;

  /// Ordinal of the next rewarded ad of the day, 1 to MAX_AD_COUNT.
  int32_t TodayWatchADNumberth() const { return todayWatchADNumberth; }
  /// Stores the value, capped at MAX_AD_COUNT.
  void TodayWatchADNumberth(int32_t value);

 private:
  int32_t todayWatchADNumberth = 1;
};
