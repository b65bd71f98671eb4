#pragma once
#include "platform/Component.hpp"

class LocalizedText;

/// The texts of the popup that announces a newly unlocked skill.
class SkillUnlockPopupController : public engine::Component {
 public:
  LocalizedText* titleTextLT = nullptr;
  LocalizedText* skillNameTextLT = nullptr;
  LocalizedText* okTextLT = nullptr;
};
