#include "skills/SkillSlot.hpp"

void SkillSlot::InitSkillSlot() {
  // The entry's state comes from the player status, which joins with the skills list.
}
