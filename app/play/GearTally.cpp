/*
 * Adds up the points bought in the upgrade tabs and reports them beside the hero's gear. Follow
 * subscribes to both tabs, and AddTo joins the two sums with levels read from PlayerStatusManager
 * at the time of the call.
 */
#include "app/play/GearTally.hpp"

#include "app/scene/MainScene.hpp"

#include <nlohmann/json.hpp>

#include "progression/ArmorSlot.hpp"
#include "progression/EquipmentTabController.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/StatusTabController.hpp"
#include "progression/WeaponSlot.hpp"

namespace {

const char* WeaponName(WeaponType type) {
  switch (type) {
    case WeaponType::Sword: return "Sword";
    case WeaponType::Bow: return "Bow";
    case WeaponType::Staff: return "Staff";
  }
  return "";
}

const char* ArmorName(ArmorType type) {
  switch (type) {
    case ArmorType::Plate: return "Plate";
    case ArmorType::Leather: return "Leather";
    case ArmorType::Cloth: return "Cloth";
  }
  return "";
}

}  // namespace

void GearTally::Follow(const MainSceneParts& parts) {
  const UpgradeTabsLayout& tabs = parts.upgradeTabs;
  // Both tabs or none: with one missing, neither is followed and the sums stay at zero.
  if (tabs.statusTab != nullptr && tabs.equipmentTab != nullptr) Follow(*tabs.statusTab, *tabs.equipmentTab);
}

void GearTally::Follow(StatusTabController& stats, EquipmentTabController& equipment) {
  // Adds the points of a purchase, not one for each purchase: buying 5 and then 10 gives 15.
  stats.pointsBought.Subscribe([this](Stats, int points) { attributePurchases += points; });
  equipment.experienceBought.Subscribe([this](int, int points) { equipmentPurchases += points; });
}

void GearTally::AddTo(nlohmann::json& report) const {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status != nullptr) {
    report["attributes"] = {
        {"strength", status->Strength}, {"dexterity", status->Dexterity}, {"intelligence", status->Intelligence}};
  }
  // Without a status manager or a weapon slot the weapon keys are left out, not written as zero.
  // The armors below go the same way.
  if (const WeaponSlot* weapons = status != nullptr ? status->weaponSlot : nullptr) {
    report["weapons"] = nlohmann::json::object();
    for (WeaponType type : {WeaponType::Sword, WeaponType::Bow, WeaponType::Staff}) {
      report["weapons"][WeaponName(type)] = weapons->CurrentLevel(type);
    }
    report["equippedWeapon"] = WeaponName(weapons->equippedWeaponType);
  }
  if (const ArmorSlot* armors = status != nullptr ? status->armorSlot : nullptr) {
    report["armors"] = nlohmann::json::object();
    for (ArmorType type : {ArmorType::Plate, ArmorType::Leather, ArmorType::Cloth}) {
      report["armors"][ArmorName(type)] = armors->CurrentLevel(type);
    }
    report["equippedArmor"] = ArmorName(armors->equippedArmorType);
  }
  // Written in every case, as the sums belong to the tally and need no manager.
  report["purchases"] = {{"attributes", attributePurchases}, {"equipment", equipmentPurchases}};
}
