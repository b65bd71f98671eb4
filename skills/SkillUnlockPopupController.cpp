#include "skills/SkillUnlockPopupController.hpp"
