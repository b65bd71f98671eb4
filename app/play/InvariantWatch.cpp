/*
 * Reads figures from the game's live managers, tests each against its range, and turns the first
 * one out of range into a JSON report. Update paces the rounds by game time, Check returns the
 * first broken rule as JSON text, and State is gathered only once a rule is broken. The text
 * behind `failure` doubles as the stop flag: once it is not empty, no further round runs.
 */
#include "app/play/InvariantWatch.hpp"

#include <nlohmann/json.hpp>

#include "core/GameData.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

// Both bounds are allowed values, and an empty result means the value is in range. The test asks
// what passes, so a NaN, which fails both comparisons, is reported as broken.
std::string Within(const std::string& what, double value, double low, double high) {
  if (value >= low && value <= high) return {};
  nlohmann::json figures = {{"what", what}, {"value", value}, {"min", low}, {"max", high}};
  return figures.dump();
}

// A manager that does not exist leaves its keys out, so a reader of the report must allow for
// missing fields.
nlohmann::json State() {
  nlohmann::json state;
  if (const auto* dungeon = DungeonManager::instance) state["dungeonLevel"] = dungeon->DungeonLevel();
  if (const auto* game = GameManager::instance) {
    state["rebirths"] = game->gameData.RebirthCount;
    state["todayAds"] = game->gameData.TodayWatchADNumberth();
  }
  if (const auto* status = PlayerStatusManager::instance) {
    state["life"] = {status->CurrentLife, status->maxLife};
    state["mana"] = {status->CurrentMana, status->maxMana};
  }
  if (const auto* inventory = InventoryManager::instance; inventory != nullptr && inventory->inventoryUI != nullptr) {
    for (const InventorySlot* stack : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
      state["stacks"][std::to_string(stack->slotIndex)] = stack->totalStacks;
    }
  }
  return state;
}

}  // namespace

std::string InvariantWatch::Check() {
  std::string broken;
  // Keeps the first broken rule and drops later ones, so the order of the calls below decides
  // which is reported.
  auto check = [&broken](std::string result) {
    if (broken.empty()) broken = std::move(result);
  };
  if (const auto* inventory = InventoryManager::instance) {
    if (inventory->inventoryUI != nullptr) {
      for (const InventorySlot* stack : inventory->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
        const std::string name = "stack " + std::to_string(stack->slotIndex);
        check(Within(name, stack->totalStacks, 0, InventorySlot::maxStack));
        check(Within(name + " reserved", stack->virtualStacks, 0, InventorySlot::maxStack));
      }
    }
    if (inventory->rareItemUI != nullptr) {
      for (const RareItemSlot* item : inventory->rareItemUI->GetComponentsInChildren<RareItemSlot>(true)) {
        // A slot that holds no item falls back to the cap of ordinary stacks.
        const double most = item->rareItem != nullptr ? item->rareItem->maxStacks : InventorySlot::maxStack;
        check(Within("rare item " + std::to_string(item->rareItemSlotIdx), item->currentStacks, 0, most));
      }
    }
  }
  if (const auto* game = GameManager::instance) {
    check(Within("ads watched today", game->gameData.TodayWatchADNumberth(), 0, MAX_AD_COUNT));
  }
  if (const auto* status = PlayerStatusManager::instance) {
    check(Within("life", status->CurrentLife, 0, status->maxLife));
    check(Within("mana", status->CurrentMana, 0, status->maxMana));
  }
  if (const auto* dungeon = DungeonManager::instance) {
    // Levels count from 1, so the table's size is also the highest level; with an empty table no
    // level passes.
    check(Within("dungeon level", dungeon->DungeonLevel(), 1, static_cast<double>(dungeon->dungeonLevelDataArr.size())));
  }
  return broken;
}

void InvariantWatch::Update() {
  if (failure == nullptr || !failure->empty() || GetEngine().time.time < nextCheck_) return;
  // Steps from the planned time, not the current one: if time jumps from 50 to 200, the rounds due
  // at 60, 120 and 180 run in three successive updates.
  nextCheck_ += CHECK_SECONDS;
  ++checks;
  const std::string broken = Check();
  if (broken.empty()) return;
  nlohmann::json report = {{"frame", GetEngine().time.frameCount},
                           {"gameTime", GetEngine().time.time},
                           {"broken", nlohmann::json::parse(broken)},
                           {"state", State()}};
  *failure = "invariant broken: " + report.dump();
}
