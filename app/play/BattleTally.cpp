/*
 * Counts battle events as they happen and writes the totals into the run report. The Follow
 * overloads subscribe small handlers that raise this tally's fields, so events from before the
 * call are missed. AddTo writes those totals and also reads the level, rebirths, stacks and rare
 * items from the live managers, so these show the state at the moment of the call. AwayCatchUp
 * reads levelsCleared and enemiesKilled too, and takes differences, so the counters must only ever
 * grow.
 */
#include "app/play/BattleTally.hpp"

#include "app/scene/MainScene.hpp"

#include <nlohmann/json.hpp>

#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/MixButton.hpp"
#include "items/RareItemSlot.hpp"
#include "platform/GameObject.hpp"
#include "gameflow/GameManager.hpp"

void BattleTally::Follow(const MainSceneParts& parts) {
  if (parts.inventory != nullptr) Follow(*parts.inventory);
  if (parts.mixButton != nullptr) Follow(*parts.mixButton);
  // The hero stands for the whole battle: with one present, the dungeon, the enemies and the game
  // manager are dereferenced unchecked and must be there as well.
  if (parts.battle.hero == nullptr) return;
  Follow(*parts.battle.dungeon, *parts.battle.enemies, *parts.battle.hero);
  Follow(*parts.gameManager);
}

void BattleTally::Follow(DungeonManager& dungeon, EnemyManager& enemies, PlayerCharacter& hero) {
  // The handlers hold `this`, so the tally must stay at its address. A copy would not be counted
  // into.
  dungeon.levelCleared.Subscribe([this] { ++levelsCleared; });
  enemies.waveSpawned.Subscribe([this] { ++wavesSpawned; });
  enemies.enemySpawned.Subscribe([this] { ++enemiesSpawned; });
  enemies.enemyKilled.Subscribe([this] { ++enemiesKilled; });
  enemies.enemyDamaged.Subscribe([this](float damage) { damageDealt += damage; });
  hero.attacked.Subscribe([this](WeaponType weapon) {
    switch (weapon) {
      case WeaponType::Sword: ++swordAttacks; break;
      case WeaponType::Bow: ++bowAttacks; break;
      case WeaponType::Staff: ++staffAttacks; break;
    }
  });
  hero.damageTaken.Subscribe([this](int damage) { damageTaken += damage; });
  hero.dodged.Subscribe([this] { ++dodges; });
  hero.died.Subscribe([this] { ++deaths; });
  // A skill's first use creates its entry at zero and then raises it, so skills never used do not
  // appear in the report.
  hero.skillUsed.Subscribe([this](int32_t skill) { ++skillUses[skill]; });
  hero.skillRefused.Subscribe([this](const std::string& key) { ++skillRefusals[key]; });
  hero.manaSpent.Subscribe([this](int32_t mana) { manaSpent += mana; });
  dungeon.revivedWithPenalty.Subscribe([this] { ++revivalsWithPenalty; });
  dungeon.revivedWithoutPenalty.Subscribe([this] { ++revivalsWithoutPenalty; });
}

void BattleTally::Follow(GameManager& game) {
  game.adFinished.Subscribe([this] { ++adsFinished; });
}

void BattleTally::Follow(InventoryManager& inventory) {
  inventory.pickupCredited.Subscribe([this] { ++pickupsCredited; });
}

void BattleTally::Follow(MixButton& mixer) {
  // The event's number is ignored: each mix counts as one, whatever it carries.
  mixer.mixed.Subscribe([this](int) { ++mixes; });
  mixer.skillUnlocked.Subscribe([this](int) { ++skillsUnlockedByMix; });
}

namespace {

// Every item index of the stacks, zero where the scene has no stack for it.
nlohmann::json StackCounts() {
  nlohmann::json counts = nlohmann::json::object();
  // Relies on the item indices running from 0 to SealStone without a gap.
  for (int index = 0; index <= ToInt(ItemIndex::SealStone); ++index) counts[std::to_string(index)] = 0;
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr || inventory->inventoryUI == nullptr) return counts;
  for (const InventorySlot* slot : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
    nlohmann::json& count = counts[std::to_string(slot->slotIndex)];
    // Slots that share an index add up: 3 and 4 give 7. The index must be one of those set to zero
    // above, since a new entry would be null, and reading null as a number throws.
    count = count.get<int64_t>() + slot->totalStacks;
  }
  return counts;
}

// Every rare item, zero where the scene has no slot for it.
nlohmann::json RareItemCounts() {
  nlohmann::json counts = nlohmann::json::object();
  // The rare items are named one by one, so a new one needs adding here to show up as zero when
  // the scene has no slot for it.
  for (const RareItemIndex index :
       {RareItemIndex::BeltOfStrength, RareItemIndex::GlovesOfDexterity, RareItemIndex::BraceletOfIntelligence,
        RareItemIndex::RingOfRegeneration, RareItemIndex::RingOfWind, RareItemIndex::EvasionCloak,
        RareItemIndex::LuckyPendant, RareItemIndex::LuckyCharm, RareItemIndex::HealthPotion,
        RareItemIndex::ManaPotion}) {
    counts[std::to_string(ToInt(index))] = 0;
  }
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr || inventory->rareItemUI == nullptr) return counts;
  for (const RareItemSlot* slot : inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true)) {
    // Assigned, not added: of two slots with the same index, the later one counts.
    counts[std::to_string(slot->rareItemSlotIdx)] = slot->currentStacks;
  }
  return counts;
}

}  // namespace

void BattleTally::AddTo(nlohmann::json& report) const {
  // Without a dungeon or a game manager the figure is 0, so the keys are there in every report.
  report["dungeonLevel"] = DungeonManager::instance != nullptr ? DungeonManager::instance->DungeonLevel() : 0;
  report["rebirths"] = GameManager::instance != nullptr ? GameManager::instance->gameData.RebirthCount : 0;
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
  report["pickupsCredited"] = pickupsCredited;
  nlohmann::json uses = nlohmann::json::object();
  // JSON object keys are strings, hence the conversion of the skill id. The refusal keys below are
  // text already.
  for (const auto& [skill, count] : skillUses) uses[std::to_string(skill)] = count;
  report["skillUses"] = uses;
  nlohmann::json refusals = nlohmann::json::object();
  for (const auto& [key, count] : skillRefusals) refusals[key] = count;
  report["skillRefusals"] = refusals;
  report["manaSpent"] = manaSpent;
  report["inventory"] = StackCounts();
  report["rareItems"] = RareItemCounts();
  report["mixes"] = mixes;
  report["skillsUnlockedByMix"] = skillsUnlockedByMix;
}
