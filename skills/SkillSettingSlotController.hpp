#pragma once
#include <cstdint>
#include <memory>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {
class GameObject;
class Image;
class PopupView;
class Text;
struct Sprite;
}  // namespace engine
class LocalizedText;
class SkillSettingSlot;

/// The title and button texts of the main skills' choice popup.
class MainSkillSettingPopupController : public engine::Component {
 public:
  LocalizedText* titleTextLT = nullptr;
  LocalizedText* okTextLT = nullptr;
};

/// The title and button texts of the support skills' choice popup.
class SupportSkillSettingPopupController : public engine::Component {
 public:
  LocalizedText* titleTextLT = nullptr;
  LocalizedText* okTextLT = nullptr;
};

/// Owns the equipped-skill slots' two choice popups and the synergy of the main slots. Its
/// object is tagged "SkillSettingSlotController".
class SkillSettingSlotController : public engine::Component {
 public:
  static constexpr const char* TAG = "SkillSettingSlotController";

  engine::PopupView* mainSkillSettingPopup = nullptr;
  engine::PopupView* supportSkillSettingPopup = nullptr;
  /// The slot being filled; -1 when none.
  int32_t currentSkillSettingSlotIdx = -1;
  /// Slot frames: no synergy, a pair, a triple.
  std::shared_ptr<const engine::Sprite> borderImg_Synergy0;
  std::shared_ptr<const engine::Sprite> borderImg_Synergy1;
  std::shared_ptr<const engine::Sprite> borderImg_Synergy2;
  /// Shown while every attacking family is equipped.
  engine::GameObject* skillSynergyBuffGameObject = nullptr;
  engine::Color skillColorRed;
  engine::Color skillColorGreen;
  engine::Color skillColorBlue;
  /// The message line under the slot bar.
  LocalizedText* skillCantTextLT = nullptr;
  engine::Text* skillCantText = nullptr;
  MainSkillSettingPopupController* mainSkillSettingPopupController = nullptr;
  SupportSkillSettingPopupController* supportSkillSettingPopupController = nullptr;

  /// No slot is being filled; the frame tints.
  void Start() override;

  /// Opens the choice popup of the slot's kind: support for slots above 3, else main.
  void OpenSkillSettingPopup(int32_t skillSettingSlotIdx);
  /// A choice was pressed: places the skill in the slot being filled, unless it is in a slot already.
  void CloseSkillSettingPopup(int32_t skillKey);
  /// Recomputes the synergy of the main slots and gives the hero its multipliers.
  void SkillSynergyApply(bool soundSFXOn);

  /// The slot with `index` among the objects tagged "SkillSettingSlot", or null.
  SkillSettingSlot* FindSlot(int32_t index) const;
};
