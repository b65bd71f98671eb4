#pragma once
#include <cstdint>
#include <memory>

#include "platform/Component.hpp"
#include "platform/Event.hpp"

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine
struct SkillInfo;
class SkillSlot;
class SkillSettingSlotController;

/// One equipped-skill slot: slots 0 to 3 hold attacking skills, 4 to 6 support skills. A short tap
/// uses the skill, a hold of `delaySecond` opens the choice popup, a tap on a locked slot offers it
/// for seal stones. Its object is tagged "SkillSettingSlot".
class SkillSettingSlot : public engine::Component {
 public:
  static constexpr const char* TAG = "SkillSettingSlot";
  static constexpr int32_t UNLOCK_COST = 10;
  static constexpr const char* LEVEL_PREFIX = "LV  ";
  static constexpr float HOLD_TOLERANCE = 1e-4f;

  int32_t skillSettingSlotIdx = 0;
  /// The scene's record of the skill placed; null while empty or locked.
  SkillInfo* skillInfo = nullptr;
  /// The children "Cover", "Icon" and "Border", found at creation.
  engine::Image* coverImage = nullptr;
  engine::Image* iconImage = nullptr;
  engine::Image* borderImage = nullptr;
  engine::Text* helpText = nullptr;
  engine::Text* levelText = nullptr;
  std::shared_ptr<const engine::Sprite> skillSettingSlotLockedSprite;
  /// The slot's own button.
  engine::Button* button = nullptr;
  bool skillInUseFlag = false;
  bool slotEmpty = true;
  bool slotUnlocked = false;
  bool isBtnDown = false;
  /// Seconds a press must last to open the choice popup.
  float delaySecond = 1;
  float deltaTimeIncrement = 0;
  /// A press reached `delaySecond`: the click that follows is not a use.
  bool pressFlag = false;
  SkillSettingSlotController* skillSettingSlotController = nullptr;

  /// Finds its images and its controller, and shows the locked look.
  void Awake() override;
  void OnDestroy() override;
  /// Times a held press and follows the cooldown with the cover.
  void Update() override;

  void OnPointerDown();
  void OnPointerUp();
  /// The slot's tap, after the pointer went up.
  void ClickSkillButton();
  /// Asks the hero to use the skill placed.
  void UseSkill();
  /// The seal-stone popup's answer to the offer of this slot.
  void PopupReturnFunc(int btnIdx);
  void SetSkillInUse();
  void SetSkillUseEnd();
  void SetSkillBtnInteractable(bool interactable);
  /// Places the skill `skillKey`, whose list entry is `skillSlot` (looked up when null); with
  /// `saveFlag` the equipped-skill dictionary records it.
  void SetSkill(int32_t skillKey, SkillSlot* skillSlot, bool saveFlag);
  void SetUnlockedAndEmpty();
  /// Rebuilds the slot from the hero's equipped-skill dictionary.
  void InitSkillSettingSlot();
  /// Shows `skillLevelParam` when `skillKeyParam` is the skill placed.
  void UpdateSkillSettingSlotUI(int32_t skillKeyParam, int32_t skillLevelParam);
  /// Unlocks the slot without payment; logs an error when it already is.
  void UnlockSkillSettingSlot();

 private:
  void SetHelpOpacity(float alpha);

  engine::Event<>::Token downToken_ = 0;
  engine::Event<>::Token upToken_ = 0;
  engine::Event<>::Token clickToken_ = 0;
};
