#pragma once
#include <cstdint>

#include "platform/Component.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine
struct SkillInfo;

/// One choice in a skill-choice popup: enabled with the skill's picture once the skill is unlocked.
class SkillSelectButton : public engine::Component {
 public:
  /// Copied from the record at creation.
  int32_t skillKey = 0;
  SkillInfo* skillInfo = nullptr;
  engine::Image* iconImage = nullptr;
  bool skillUnLocked = false;
  engine::Button* skillSelectButton = nullptr;

  void Awake() override;
  void OnEnable() override;
  void UpdateSkillSelectButtonUI();
};
