#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

class DungeonManager;
class GameManager;
class EnemyManager;
class InventoryManager;
class MixButton;
class PlayerCharacter;
struct MainSceneParts;

/// The battle's figures for the run report, counted from the events the level flow and the hero
/// raise.
struct BattleTally {
  int32_t levelsCleared = 0;
  int32_t wavesSpawned = 0;
  int32_t enemiesSpawned = 0;
  int32_t enemiesKilled = 0;
  int32_t swordAttacks = 0;
  int32_t bowAttacks = 0;
  int32_t staffAttacks = 0;
  double damageDealt = 0;
  int64_t damageTaken = 0;
  int32_t dodges = 0;
  int32_t deaths = 0;
  int32_t revivalsWithPenalty = 0;
  int32_t revivalsWithoutPenalty = 0;
  int32_t adsFinished = 0;
  int32_t pickupsCredited = 0;
  /// Skill id to uses, refusal message key to count, and the mana the skills paid.
  std::map<int32_t, int32_t> skillUses;
  std::map<std::string, int32_t> skillRefusals;
  int64_t manaSpent = 0;
  int32_t mixes = 0;
  int32_t skillsUnlockedByMix = 0;

  /// Follows every part below that the scene has (the game only with a battle).
  void Follow(const MainSceneParts& parts);
  /// Counts from now on; the tally must outlive the three it follows.
  void Follow(DungeonManager& dungeon, EnemyManager& enemies, PlayerCharacter& hero);
  /// Counts the rewarded videos watched to the end.
  void Follow(GameManager& game);
  /// Counts the pickups that reached a stack or a rare item.
  void Follow(InventoryManager& inventory);
  /// Counts the mixes made and the skills they unlocked.
  void Follow(MixButton& mixer);
  /// Adds the figures under their own names, with the level the dungeon is on and the counts of
  /// every stack and rare item.
  void AddTo(nlohmann::json& report) const;
};
