#include "items/RareItemSlot.hpp"

#include <cmath>

#include "combat/PlayerCharacter.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "progression/PlayerStatusManager.hpp"

float RareItemSlot::RareItemValue() const {
  return rareItem != nullptr ? rareItem->addPerValue * static_cast<float>(currentStacks) : 0.0f;
}

void RareItemSlot::AddStacks(int amount) {
  canBuy = true;
  const int32_t maxStacks = rareItem != nullptr ? rareItem->maxStacks : 0;
  if (amount > 0) {
    if (currentStacks >= maxStacks) {
      isMax = true;
      canBuy = false;
      return;
    }
    if (currentStacks + amount < maxStacks) {
      currentStacks += amount;
    } else {
      currentStacks = maxStacks;
      isMax = true;
    }
  }
  ApplyEffect(RareItemValue());
}

void RareItemSlot::ApplyEffect(float value) const {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  GameData* data = GameManager::instance != nullptr ? &GameManager::instance->gameData : nullptr;
  const auto whole = static_cast<int32_t>(std::trunc(value));
  switch (static_cast<RareItemIndex>(rareItemSlotIdx)) {
    case RareItemIndex::BeltOfStrength:
      if (status != nullptr) {
        status->rareItemStrength = whole;
        status->StrengthChange();
      }
      break;
    case RareItemIndex::GlovesOfDexterity:
      if (status != nullptr) {
        status->rareItemDexterity = whole;
        status->DexterityChange();
      }
      break;
    case RareItemIndex::BraceletOfIntelligence:
      if (status != nullptr) {
        status->rareItemIntelligence = whole;
        status->IntelligenceChange();
      }
      break;
    case RareItemIndex::RingOfRegeneration:
      if (data != nullptr) data->AdditionalManaRegen = value;
      break;
    case RareItemIndex::RingOfWind:
      if (data != nullptr) data->AdditionalAttackSpeed = value;
      if (status != nullptr && status->playerCharacter != nullptr) {
        status->playerCharacter->SetAttackSpeedMultiplier(false, 0);
      }
      break;
    case RareItemIndex::EvasionCloak:
      if (data != nullptr) data->DodgeRate = value;
      break;
    case RareItemIndex::LuckyPendant:
      if (data != nullptr) data->AdditionalRareItemDropRate = value;
      break;
    case RareItemIndex::LuckyCharm:
      if (data != nullptr) data->AdditionalItemDropRate = value;
      break;
    default:
      break;
  }
}
