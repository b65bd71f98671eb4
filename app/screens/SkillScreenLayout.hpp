#pragma once
#include <array>
#include <vector>

#include "app/content/SkillTableLoader.hpp"

namespace engine {
class Button;
class GameObject;
class PopupView;
class Scene;
}  // namespace engine
struct MainScreenLayout;
class SkillSelectButton;
class SkillSettingSlot;
class SkillSettingSlotController;
class SkillSlot;
class SkillsTabController;

/// The skill records of the scene, the skills list on the four family pages, the equipped-skill
/// slots with their controller and the two choice popups.
struct SkillScreenLayout {
  /// The scene's own copy of every record, in id order; the entries, slots and hero point here.
  std::vector<SkillInfo>* records = nullptr;
  SkillsTabController* tab = nullptr;
  /// In id order.
  std::vector<SkillSlot*> entries;
  std::array<SkillSettingSlot*, 7> slots{};
  SkillSettingSlotController* controller = nullptr;
  engine::PopupView* mainPopup = nullptr;
  engine::PopupView* supportPopup = nullptr;
  std::vector<SkillSelectButton*> choices;
  engine::Button* mainPopupClose = nullptr;
  engine::Button* supportPopupClose = nullptr;
  engine::GameObject* synergyIndicator = nullptr;
};

/// Builds them into the main screen's frame. Without records the list and popups stay empty and
/// the slots have nothing to hold.
SkillScreenLayout AddSkills(engine::Scene& scene, MainScreenLayout& frame, const SkillTableLoader::Table* skills);
