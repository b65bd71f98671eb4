/*
 * Keeps the owned count of a rare item, turns it into a bonus and sells further units for seal
 * stones. A purchase runs from BuyRareItem through CanBuyAmount, when more than one unit is asked
 * for, to AddStacks, which applies the bonus and redraws the slot; the price is taken last.
 * AddStacks and BuyRareItem communicate through canBuy, so payment depends on the units having
 * been accepted. Start hooks the redraw to the localization manager's event, and OnDestroy has to
 * release that hook because the callback holds this slot's pointer.
 */
#include "items/RareItemSlot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/PlayerCharacter.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemTabController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/CharacterInfoWindowController.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

constexpr const char* REFUSAL_SOUND = "Click back sounds 22 (Mix Can't)";
constexpr const char* PURCHASE_SOUND = "Item purchase 18";

void PlaySound(const char* name) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(name, SoundType::SFX);
}

InventorySlot* SealStoneStack() {
  const InventoryManager* inventory = InventoryManager::instance;
  return inventory != nullptr ? inventory->FirstStack(ToInt(ItemIndex::SealStone)) : nullptr;
}

// The value is rounded to the requested number of decimals, so 1.25 with 0 decimals has no decimal
// point. snprintf cuts output beyond 47 characters instead of overrunning the buffer.
std::string Fixed(double value, int decimals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

void ReplaceAll(std::string& text, char placeholder, const std::string& value) {
  // The search resumes behind the inserted value, so a value that itself contains the placeholder
  // cannot cause an endless loop.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, 1, value);
  }
}

void PushInfoLine(const char* key, float value) {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status != nullptr && status->characterInfoWindowController != nullptr) {
    status->characterInfoWindowController->ChangeCharacterInfoWindowInfo(key, value);
  }
}

// Compares against the two ends only, so the attribute items must stay adjacent in RareItemIndex
// with the belt first and the bracelet last.
bool IsAttributeItem(int32_t index) {
  return index >= ToInt(RareItemIndex::BeltOfStrength) && index <= ToInt(RareItemIndex::BraceletOfIntelligence);
}

}  // namespace

// The bonus is derived from the count on each call rather than accumulated, so reapplying it
// cannot add it twice. Three units of 0.5 give 1.5.
float RareItemSlot::RareItemValue() const {
  return rareItem != nullptr ? rareItem->addPerValue * static_cast<float>(currentStacks) : 0.0f;
}

void RareItemSlot::Awake() {
  // This has to run before the next line replaces the authored index. Description switches on
  // rareItemIndex, while ApplyEffect switches on rareItemSlotIdx.
  rareItemIndex = static_cast<RareItemIndex>(rareItemSlotIdx);
  if (rareItem != nullptr) rareItemSlotIdx = rareItem->rareItemIdx;
  if (engine::Image* icon = iconImage.Get(); icon != nullptr && rareItem != nullptr) icon->sprite = rareItem->sprite;
  currentStacks = 0;
}

void RareItemSlot::Start() {
  if (LocalizationManager::instance != nullptr) {
    DelegateAdd();
  } else {
    // Without a manager there is nothing to subscribe to yet, so the attempt is repeated once
    // after the delay. If there is still none, DelegateAdd only redraws the slot.
    Invoke("DelegateAdd", DELEGATE_ADD_DELAY, [this] { DelegateAdd(); });
  }
}

void RareItemSlot::OnDestroy() {
  // The subscribed callback captures this, so it must not outlive the slot.
  if (LocalizationManager* manager = subscribedTo_.Get()) manager->changeTextDelegateChain.Unsubscribe(subscription_);
  subscribedTo_.Reset(nullptr);
}

// Every language change ends in a table load, so the table's event stands for the settings
// window's own.
void RareItemSlot::DelegateAdd() {
  LocalizationManager* manager = LocalizationManager::instance;
  // Subscribes only when the manager differs from the one already followed. Repeated calls
  // therefore never stack up callbacks, and a replaced manager is let go first.
  if (manager != nullptr && subscribedTo_.Get() != manager) {
    if (LocalizationManager* old = subscribedTo_.Get()) old->changeTextDelegateChain.Unsubscribe(subscription_);
    subscription_ = manager->changeTextDelegateChain.Subscribe([this] { UpdateRareItemSlotUI(); });
    subscribedTo_.Reset(manager);
  }
  UpdateRareItemSlotUI();
}

void RareItemSlot::AddStacks(int amount) {
  // Assumes success; only the full-slot branch below takes it back, and BuyRareItem reads the
  // result.
  canBuy = true;
  const int32_t maxStacks = rareItem != nullptr ? rareItem->maxStacks : 0;
  if (amount > 0) {
    if (currentStacks >= maxStacks) {
      isMax = true;
      canBuy = false;
      return;
    }
    // The comparison is strict so that landing exactly on the maximum also sets isMax: with a
    // maximum of 100, 95 + 4 stays an ordinary count, while 95 + 5 and 95 + 8 both end at 100.
    if (currentStacks + amount < maxStacks) {
      currentStacks += amount;
    } else {
      currentStacks = maxStacks;
      isMax = true;
    }
  }
  // Also reached with an amount of 0 or less, which leaves the count alone and pushes the current
  // bonus out again.
  ApplyEffect(RareItemValue());
  UpdateRareItemSlotUI();
}

void RareItemSlot::BuyRareItem() {
  // Cleared first so that each early return below leaves the purchase marked as not taken;
  // AddStacks sets it again.
  canBuy = false;
  if (rareItem == nullptr) return;
  if (currentStacks >= rareItem->maxStacks) {
    NoticeLine::Post(*this, "notice_rare_at_most", NoticeLine::Kind::Refusal);
    PlaySound(REFUSAL_SOUND);
    return;
  }
  const RareItemTabController* tab = rareItemTabController.Get();
  const int n = tab != nullptr ? ToInt(tab->multiplierNumber) : ONE;
  InventorySlot* sealStones = SealStoneStack();
  if (sealStones == nullptr) return;
  int units = ONE;
  if (n == ONE) {
    if (sealStones->totalStacks < rareItem->ssPerBuy) {
      NoticeLine::Post(*this, "notice_no_seal_stones", NoticeLine::Kind::Refusal, std::to_string(rareItem->ssPerBuy));
      PlaySound(REFUSAL_SOUND);
      return;
    }
  } else {
    // Asks for n units at their full price and accepts fewer. With n = 10, a price of 3, 17 seal
    // stones and room for 4, five are affordable and four are bought.
    units = CanBuyAmount(n, n * rareItem->ssPerBuy);
    if (units <= 0) {
      NoticeLine::Post(*this, "notice_no_seal_stones", NoticeLine::Kind::Refusal, std::to_string(rareItem->ssPerBuy));
      PlaySound(REFUSAL_SOUND);
      return;
    }
    if (units < n) NoticeLine::Post(*this, "notice_bought_fewer", NoticeLine::Kind::Loss, std::to_string(units));
  }
  AddStacks(units);
  // Nothing has been paid yet, so a refused stack change ends here without costing any seal
  // stones.
  if (!canBuy) return;
  // Charges for the units granted, not the units asked for: four units at 3 cost 12. A price of 0
  // leaves the stack untouched.
  if (const int price = units * rareItem->ssPerBuy; price > 0) sealStones->SubStacks(price);
  PlaySound(PURCHASE_SOUND);
  bought.Invoke();
}

int RareItemSlot::CanBuyAmount(int buyAmount, int cost) const {
  if (rareItem == nullptr || currentStacks >= rareItem->maxStacks) return 0;
  int affordable = 0;
  if (const InventorySlot* sealStones = SealStoneStack()) {
    if (sealStones->totalStacks >= cost) {
      affordable = buyAmount;
    } else {
      // When the full amount is out of reach, integer division gives the whole units that can be
      // paid for, 17 / 3 = 5. The check on the price prevents a division by zero.
      affordable = rareItem->ssPerBuy > 0 ? sealStones->totalStacks / rareItem->ssPerBuy : 0;
    }
  }
  // Room left below the maximum, capped at the amount asked for: 96 held of 100 leaves 4 when 10
  // are wanted.
  const int room = currentStacks + buyAmount > rareItem->maxStacks ? rareItem->maxStacks - currentStacks : buyAmount;
  return std::min(room, affordable);
}

// Before a manager exists, the language comes from the saved setting, with English as the starting
// value, so the slot can be drawn early. The stored number is cast unchecked; UpdateRareItemSlotUI
// copes with values that are neither language.
Language RareItemSlot::DisplayLanguage() const {
  if (LocalizationManager::instance != nullptr) return LocalizationManager::instance->selectedLanguage;
  int32_t stored = ToInt(Language::English);
  const auto& folder = GetEngine().Services().Platform().PersistentDataPath();
  if (!folder.empty()) engine::KeyValueFile(folder, LocalizationManager::SETTING_FILE).TryRead(LocalizationManager::LANGUAGE_KEY, stored);
  return static_cast<Language>(stored);
}

std::string RareItemSlot::Description(Language language, float value) const {
  if (rareItem == nullptr) return {};
  std::string text = language == Language::Korean ? rareItem->itemDescription_KR : rareItem->itemDescription_EN;
  switch (rareItemIndex) {
    case RareItemIndex::BeltOfStrength:
    case RareItemIndex::GlovesOfDexterity:
    case RareItemIndex::BraceletOfIntelligence:
      // The bonus held, tenths included, so that every unit bought shows; the points granted are
      // its whole part.
      ReplaceAll(text, '#', Fixed(value, 1));
      break;
    case RareItemIndex::RingOfRegeneration:
      // The bonus is held as a fraction and shown as a percentage: 0.05 becomes "5.0". Widening to
      // double first keeps the multiplication from adding float rounding.
      ReplaceAll(text, '#', Fixed(static_cast<double>(value) * 100, 1));
      ReplaceAll(text, '$', Fixed(PlayerStatusManager::manaRegenTime, 1));
      break;
    case RareItemIndex::RingOfWind:
      // Shows the resulting multiplier, base included, rather than the bonus alone.
      ReplaceAll(text, '#', Fixed(PlayerCharacter::baseAttackSpeedMultiplier + value, 2));
      break;
    case RareItemIndex::EvasionCloak:
      ReplaceAll(text, '#', Fixed(static_cast<double>(value) * 100, 1));
      break;
    case RareItemIndex::LuckyPendant:
    case RareItemIndex::LuckyCharm:
      ReplaceAll(text, '#', Fixed(static_cast<double>(value) * 100, 0));
      break;
    default:
      break;
  }
  return text;
}

void RareItemSlot::UpdateRareItemSlotUI() {
  if (rareItem == nullptr) return;
  const Language language = DisplayLanguage();
  // For any other language value the name and description keep their previous text, while the
  // icon, price and count are still refreshed.
  const bool known = language == Language::English || language == Language::Korean;
  if (engine::Text* name = itemNameText.Get(); name != nullptr && known) {
    name->text = language == Language::Korean ? rareItem->itemName_KR : rareItem->itemName_EN;
  }
  if (engine::Text* description = descriptionText.Get(); description != nullptr && known) {
    description->text = Description(language, RareItemValue());
  }
  // An item not yet owned is drawn at 60 percent opacity.
  if (engine::Image* icon = iconImage.Get()) icon->color = {1, 1, 1, currentStacks <= 0 ? 0.6f : 1.0f};
  engine::Text* cost = costText.Get();
  engine::Text* stacks = stacksText.Get();
  // isMax decides this rather than the count, and it replaces both the price and the count with
  // the same word.
  if (isMax) {
    if (cost != nullptr) cost->text = MAX_TEXT;
    if (stacks != nullptr) stacks->text = MAX_TEXT;
    return;
  }
  if (cost != nullptr) cost->text = std::to_string(rareItem->ssPerBuy);
  if (stacks != nullptr) {
    stacks->text = std::to_string(currentStacks);
    // Attribute items show the bare count; the others append their maximum, as in "3 | 50".
    if (!IsAttributeItem(rareItemSlotIdx)) stacks->text += " | " + std::to_string(rareItem->maxStacks);
  }
}

void RareItemSlot::ApplyEffect(float value) const {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  GameData* data = GameManager::instance != nullptr ? &GameManager::instance->gameData : nullptr;
  // Attribute points are whole numbers, so the fraction is dropped: a bonus of 1.5 grants 1 point
  // although the description shows 1.5.
  const auto whole = static_cast<int32_t>(std::trunc(value));
  switch (static_cast<RareItemIndex>(rareItemSlotIdx)) {
    case RareItemIndex::BeltOfStrength:
      if (status != nullptr) {
        // The total is assigned, not added, which is what makes reapplying harmless. It has to be
        // stored before the change method is called.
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
      // The info window gets the base regeneration plus the bonus, whereas the game data keeps the
      // bonus alone.
      if (status != nullptr) PushInfoLine("MP_GEN", value + status->baseManaRegen);
      break;
    case RareItemIndex::RingOfWind:
      if (data != nullptr) data->AdditionalAttackSpeed = value;
      if (status != nullptr && status->playerCharacter != nullptr) {
        status->playerCharacter->SetAttackSpeedMultiplier(false, 0);
      }
      break;
    case RareItemIndex::EvasionCloak:
      if (data != nullptr) data->DodgeRate = value;
      PushInfoLine("DODGE", value);
      break;
    case RareItemIndex::LuckyPendant:
      if (data != nullptr) data->AdditionalRareItemDropRate = value;
      PushInfoLine("RARE_DC", value);
      break;
    case RareItemIndex::LuckyCharm:
      if (data != nullptr) data->AdditionalItemDropRate = value;
      PushInfoLine("ITEM_DC", value);
      break;
    default:
      break;
  }
}
