#pragma once
#include <array>

#include "app/content/ItemTableLoader.hpp"
#include "core/Enums.hpp"

namespace engine {
class Button;
class GameObject;
class PopupView;
class Scene;
}  // namespace engine
class InventoryManager;
class InventorySlot;
class ItemBagWindowController;
class ItemWindowSlot;
struct MainScreenLayout;

/// The item stacks with their containers and manager, and the item bag window that shows them.
struct InventoryLayout {
  static constexpr int kStackCount = ToInt(ItemIndex::SealStone) + 1;

  /// Tagged "InventoryUI", on the combination screen: the stacks in item-index order.
  engine::GameObject* inventoryUI = nullptr;
  std::array<InventorySlot*, kStackCount> stacks{};
  /// Tagged "RareItemUI", on the rare-item screen; empty until the rare items are authored.
  engine::GameObject* rareItemUI = nullptr;
  /// Tagged "MixUI", on the combination screen; empty until the mixer is built.
  engine::GameObject* mixUI = nullptr;
  InventoryManager* manager = nullptr;

  /// Built hidden; the top bar's bag button opens it.
  engine::GameObject* bagObject = nullptr;
  engine::PopupView* bag = nullptr;
  ItemBagWindowController* bagController = nullptr;
  /// One count display per stack, each in its stack's window displays; the exchangeable ones are
  /// buttons.
  std::array<ItemWindowSlot*, kStackCount> bagSlots{};
  std::array<engine::Button*, kStackCount> bagButtons{};
  engine::Button* bagCloseButton = nullptr;
  /// The top bar's seal-stone count, following the seal-stone stack.
  ItemWindowSlot* topBarSealStones = nullptr;
};

/// Builds the stacks under the main screen's combination screen, the tagged containers before
/// the manager so that it finds them when it wakes, and the item bag window over `screen`'s
/// canvas, opened by the top bar's bag button. Without `items` the stacks hold no definitions.
InventoryLayout AddInventory(engine::Scene& scene, const MainScreenLayout& screen,
                             const ItemTableLoader::Table* items);
