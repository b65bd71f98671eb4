#pragma once
#include <nlohmann/json_fwd.hpp>

/// Adds "screen" to a run report: the main screen shown (0 skills, 1 upgrade, 2 combination,
/// 3 rare items), whether the system popup and the ad popup are open, and the notice line's text
/// and key while one shows ("notice", "noticeKey"), so that a play script or a tool can tell
/// where the player is and what the game just told them.
void AddScreenFigures(nlohmann::json& report);
