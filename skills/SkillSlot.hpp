#pragma once
#include "platform/Component.hpp"

/// One entry of the skills list; its object is tagged "SkillSlot".
class SkillSlot : public engine::Component {
 public:
  /// Reads the entry's level and lock state from the hero's skills and refreshes it.
  void InitSkillSlot();
};
