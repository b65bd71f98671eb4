#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

class EquipmentTabController;
class StatusTabController;
struct MainSceneParts;

/// The hero's attributes and gear for the run report, with the points bought in the upgrade tabs.
struct GearTally {
  /// Attribute points and equipment experience points bought.
  int32_t attributePurchases = 0;
  int32_t equipmentPurchases = 0;

  /// Follows the scene's two tabs.
  void Follow(const MainSceneParts& parts);
  /// Counts from now on; the tally must outlive the two tabs.
  void Follow(StatusTabController& stats, EquipmentTabController& equipment);
  /// Adds "attributes", "weapons", "armors", "equippedWeapon", "equippedArmor" and "purchases".
  void AddTo(nlohmann::json& report) const;
};
