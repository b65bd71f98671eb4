/*
 * Copies the player's skill state and the hero's damage multipliers from the live status manager
 * into a report, leaving the game's own objects unchanged.
 */
#include "app/play/SkillReport.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "combat/PlayerCharacter.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

// JSON object keys are strings, so an entry 12 with value 3 becomes "12": 3. A null dictionary
// gives an empty object, which keeps the key present in the report.
nlohmann::json Dictionary(const engine::IntDictionary* dictionary) {
  nlohmann::json out = nlohmann::json::object();
  if (dictionary == nullptr) return out;
  for (const auto& [key, value] : *dictionary) out[std::to_string(key)] = value;
  return out;
}

}  // namespace

void AddSkillFigures(nlohmann::json& figures) {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  figures["skills"] = Dictionary(status->GetPlayerSkill());
  figures["skillSlots"] = Dictionary(status->GetPlayerSkillSetting());
  // Without a hero the "synergy" key is left out altogether.
  if (const PlayerCharacter* hero = status->playerCharacter) {
    figures["synergy"] = {{"str", hero->StrSkillDamageMultiplier},
                          {"dex", hero->DexSkillDamageMultiplier},
                          {"int", hero->IntSkillDamageMultiplier},
                          {"critical", hero->CriticalHitDamageMultiplier}};
  }
}
