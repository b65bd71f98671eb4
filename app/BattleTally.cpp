/*
 * Counts battle events into plain fields and copies them into the run report. The Follow overloads
 * attach lambdas to events of the managers, the hero and the game; from then on an event bumps a
 * counter or adds its amount, and AddTo reads the totals. The lambdas hold this object's address,
 * so it must stay in place while those events can fire.
 */
#include "app/BattleTally.hpp"

#include <nlohmann/json.hpp>

#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"

void BattleTally::Follow(DungeonManager& dungeon, EnemyManager& enemies, PlayerCharacter& hero) {
  dungeon.levelCleared.Subscribe([this] { ++levelsCleared; });
  enemies.waveSpawned.Subscribe([this] { ++wavesSpawned; });
  enemies.enemySpawned.Subscribe([this] { ++enemiesSpawned; });
  enemies.enemyKilled.Subscribe([this] { ++enemiesKilled; });
  enemies.enemyDamaged.Subscribe([this](float damage) { damageDealt += damage; });
  hero.attacked.Subscribe([this](WeaponType weapon) {
    // There is no default case, so a value outside these three changes no counter.
    switch (weapon) {
      case WeaponType::Sword: ++swordAttacks; break;
      case WeaponType::Bow: ++bowAttacks; break;
      case WeaponType::Staff: ++staffAttacks; break;
    }
  });
  hero.damageTaken.Subscribe([this](int damage) { damageTaken += damage; });
  hero.dodged.Subscribe([this] { ++dodges; });
  hero.died.Subscribe([this] { ++deaths; });
  dungeon.revivedWithPenalty.Subscribe([this] { ++revivalsWithPenalty; });
  dungeon.revivedWithoutPenalty.Subscribe([this] { ++revivalsWithoutPenalty; });
}

void BattleTally::Follow(GameManager& game) {
  game.adFinished.Subscribe([this] { ++adsFinished; });
}

// Only reads the fields and assigns by key, so it can run in mid-battle and again at the end.
void BattleTally::AddTo(nlohmann::json& report) const {
  // Read from the live dungeon when the report is made, not counted; without a dungeon it is 0.
  report["dungeonLevel"] = DungeonManager::instance != nullptr ? DungeonManager::instance->DungeonLevel() : 0;
  report["levelsCleared"] = levelsCleared;
  report["wavesSpawned"] = wavesSpawned;
  report["enemiesSpawned"] = enemiesSpawned;
  report["enemiesKilled"] = enemiesKilled;
  report["heroAttacks"] = {{"sword", swordAttacks}, {"bow", bowAttacks}, {"staff", staffAttacks}};
  report["damageDealt"] = damageDealt;
  report["damageTaken"] = damageTaken;
  report["dodges"] = dodges;
  report["deaths"] = deaths;
  report["revivals"] = {{"penalty", revivalsWithPenalty}, {"noPenalty", revivalsWithoutPenalty}};
  report["adsFinished"] = adsFinished;
}
