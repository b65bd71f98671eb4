#pragma once
#include "platform/Component.hpp"

class LocalizedText;

/// The texts of the popup that announces a newly unlocked skill.
class SkillUnlockPopupController : public engine::Component {
 public:
  engine::WeakRef<LocalizedText> titleTextLT;
  engine::WeakRef<LocalizedText> skillNameTextLT;
  engine::WeakRef<LocalizedText> okTextLT;
};
