/*
 * Finds the text lines of two columns, files them under string keys and formats numbers into them.
 * Awake has to run first, since ChangeCharacterInfoWindowInfo ignores keys that are not yet in the
 * dictionary. RefreshAll writes the right column's values itself and then calls the three
 * attribute methods of PlayerStatusManager, when there is one.
 */
#include "progression/CharacterInfoWindowController.hpp"

#include <iterator>
#include <string_view>

#include "combat/PlayerCharacter.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/NumberFormat.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

// Both key lists are paired by position with the field arrays in Awake, so a key added or moved
// here needs the same change there.
constexpr const char* kLeftKeys[] = {"STR", "HP", "STR_DMG", "DEX", "CRT", "DEX_DMG", "INT", "MP", "INT_DMG"};
constexpr const char* kRightKeys[] = {"ATK_SPD", "MP_GEN", "DODGE", "RARE_DC", "ITEM_DC"};

engine::Text* LineOf(engine::GameObject* column, const std::string& key) {
  if (column == nullptr) return nullptr;
  engine::GameObject* point = column->Find(key + "/Point");
  return point != nullptr ? point->GetComponent<engine::Text>() : nullptr;
}

/// Decimal places of the lines shown as percentages of a fraction.
int PercentDecimals(std::string_view key) {
  if (key == "MP_GEN" || key == "DODGE") return 1;
  if (key == "ATK_SPD" || key == "RARE_DC" || key == "ITEM_DC") return 0;
  // Marks a line that is not a scaled fraction. CRT belongs here too, as its value is already in
  // percent.
  return -1;
}

}  // namespace

void CharacterInfoWindowController::Awake() {
  // Pointers to the member pointers, so that `take` can assign the fields themselves.
  engine::Text** left[] = {&STR, &HP, &STR_DMG, &DEX, &CRT, &DEX_DMG, &INT, &MP, &INT_DMG};
  engine::Text** right[] = {&ATK_SPD, &MP_GEN, &DODGE, &RARE_DC, &ITEM_DC};
  const auto take = [this](engine::GameObject* column, const char* key, engine::Text** field) {
    *field = LineOf(column, key);
    if (*field != nullptr) characterInfoWindowTextDict[key] = *field;
  };
  for (size_t i = 0; i < std::size(kLeftKeys); ++i) take(leftSide, kLeftKeys[i], left[i]);
  for (size_t i = 0; i < std::size(kRightKeys); ++i) take(rightSide, kRightKeys[i], right[i]);
}

void CharacterInfoWindowController::ChangeCharacterInfoWindowInfo(const std::string& keyStr, float changeValue) {
  const auto found = characterInfoWindowTextDict.find(keyStr);
  if (found == characterInfoWindowTextDict.end() || found->second == nullptr) return;
  const Language language = number_format::CurrentLanguage();
  std::string shown;
  if (const int decimals = PercentDecimals(keyStr); decimals >= 0) {
    // A DODGE of 0.125 is scaled to 12.5 and shown with one decimal place.
    shown = number_format::Grouped(static_cast<double>(changeValue) * 100.0, decimals, language) + "%";
  } else if (keyStr == "CRT") {
    // Not multiplied by 100: a value of 12.5 stands for 12.5 percent.
    shown = number_format::Grouped(changeValue, 2, language) + "%";
  } else {
    shown = number_format::Whole(changeValue, language);
  }
  found->second->text = shown;
}

void CharacterInfoWindowController::RefreshAll() {
  const GameData* data = GameManager::instance != nullptr ? &GameManager::instance->gameData : nullptr;
  PlayerStatusManager* status = PlayerStatusManager::instance;
  ChangeCharacterInfoWindowInfo("RARE_DC", data != nullptr ? data->AdditionalRareItemDropRate : 0);
  ChangeCharacterInfoWindowInfo("ITEM_DC", data != nullptr ? data->AdditionalItemDropRate : 0);
  const PlayerCharacter* hero = status != nullptr ? status->playerCharacter : nullptr;
  // The animator's parameter gives the speed in effect now; without a hero or animator the base
  // multiplier stands in.
  if (hero != nullptr && hero->animator != nullptr) {
    ChangeCharacterInfoWindowInfo("ATK_SPD", hero->animator->GetFloat(PlayerCharacter::ATTACK_SPEED_PARAMETER));
  } else {
    ChangeCharacterInfoWindowInfo("ATK_SPD", PlayerCharacter::baseAttackSpeedMultiplier);
  }
  ChangeCharacterInfoWindowInfo("DODGE", data != nullptr ? data->DodgeRate : 0);
  const float bonusRegen = data != nullptr ? data->AdditionalManaRegen : 0;
  // Base and bonus are added as fractions before formatting. With neither manager present the line
  // gets 0.05, which is 5 percent.
  ChangeCharacterInfoWindowInfo("MP_GEN", (status != nullptr ? status->baseManaRegen : 0.05f) + bonusRegen);
  if (status != nullptr) {
    status->StrengthChange();
    status->DexterityChange();
    status->IntelligenceChange();
  }
}
