#pragma once
#include <vector>

#include "app/content/RareItemTableLoader.hpp"

namespace engine {
class Button;
class ScrollRect;
class Scene;
}  // namespace engine
class RareItemSlot;
class RareItemTabController;
struct InventoryLayout;
struct MainScreenLayout;

/// The rare-item screen: a scrolling list of every rare item with its icon, name, count, bonus and
/// the button that builds it with seal stones.
struct RareItemsLayout {
  RareItemTabController* tab = nullptr;
  std::vector<RareItemSlot*> slots;
  std::vector<engine::Button*> buyButtons;
  engine::ScrollRect* scroll = nullptr;
};

/// Builds one entry per record under `inventory`'s "RareItemUI" container, in the table's order.
RareItemsLayout AddRareItemsScreen(engine::Scene& scene, const MainScreenLayout& screen, const InventoryLayout& inventory,
                                   const RareItemTableLoader::Table& rareItems);
