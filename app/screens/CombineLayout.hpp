#pragma once
#include <array>
#include <map>
#include <string>

#include "app/screens/InventoryLayout.hpp"
#include "items/MixerSlot.hpp"

namespace engine {
class Button;
class PopupView;
class Scene;
class Text;
}  // namespace engine
class ItemButton;
class MixButton;
struct MainScreenLayout;

/// The combination screen's mixer over its stacks: the four mixer slots, the mix and clear
/// buttons, the result lines, the press on every stack that fills the mixer, and the popup that
/// announces a skill a mix unlocked.
struct CombineLayout {
  std::array<MixerSlot*, MixerSlot::SLOT_COUNT> slots{};
  MixButton* mixButton = nullptr;
  engine::Button* mixButtonWidget = nullptr;
  engine::Button* clearButton = nullptr;
  /// One per stack, in item-index order; each stack's cell is also a button.
  std::array<ItemButton*, InventoryLayout::kStackCount> itemButtons{};
  std::array<engine::Button*, InventoryLayout::kStackCount> stackButtons{};
  std::array<engine::Text*, 4> resultTexts{};
  engine::PopupView* skillUnlockPopup = nullptr;
  engine::Button* skillUnlockOkButton = nullptr;
};

/// Builds the mixer on the combination screen above `inventory`'s stacks, under its "MixUI"
/// container; the recipes are copied into the mix controller when the scene starts. Pickups are
/// thrown from the middle of the battle floor at `throwHeight` (world units).
CombineLayout AddCombineScreen(engine::Scene& scene, const MainScreenLayout& screen, const InventoryLayout& inventory,
                               const std::map<int32_t, std::string>* recipes, float throwHeight);
