#pragma once

namespace engine {
class Scene;
}
class CharacterInfoWindowController;
class EquipmentTabController;
class StatusTabController;
class WeaponSwapController;
struct MainScreenLayout;

/// The stat and equipment pages of the upgrade screen, the character info window the stat page
/// opens, and the quick-equip bar over the battle view.
struct UpgradeTabsLayout {
  StatusTabController* statusTab = nullptr;
  EquipmentTabController* equipmentTab = nullptr;
  CharacterInfoWindowController* characterInfo = nullptr;
  WeaponSwapController* weaponSwap = nullptr;
};

/// Builds the pages and their controllers into `screen`; the rows fill once the battle is connected.
UpgradeTabsLayout BuildUpgradeTabs(engine::Scene& scene, const MainScreenLayout& screen);
