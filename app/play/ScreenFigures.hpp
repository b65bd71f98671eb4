#pragma once
#include <nlohmann/json_fwd.hpp>

/// Adds "screen" to a run report: the main screen shown (0 skills, 1 upgrade, 2 combination,
/// 3 rare items) and whether the system popup and the ad popup are open, so that a play script or
/// a tool can tell where the player is.
void AddScreenFigures(nlohmann::json& report);
