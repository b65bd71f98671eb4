#pragma once
#include <nlohmann/json_fwd.hpp>

/// The skill figures of a run: "skills" (id to level of every unlocked skill), "skillSlots"
/// (unlocked slot index to skill id, -1 when empty) and "synergy" (the hero's multipliers).
/// Nothing without a player status in the scene.
void AddSkillFigures(nlohmann::json& figures);
