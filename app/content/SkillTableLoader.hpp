#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "skills/SkillInfo.hpp"

namespace engine {
class RenderSystem;
}

/// Reads the skill records ("data/skills.json" under the assets folder) and fills each record's
/// names and description from the English and Korean text tables ("skill_name_<id>",
/// "skill_desc_<id>").
///
///   {"skills": [{"skillKey", "skillType", "sprite", "lockedSprite", "skillBaseDamage",
///                "skillDamagePerLevel", "skillDmgMultiplier", "skillUpgradeBaseCost",
///                "skillUpgradeCostMultiplier", "manaCost", "manaStoneCost", "maxCooldown"}, ...]}
///
/// Every one of the fourteen skill ids has exactly one record, with its own family ("Str", "Dex",
/// "Int", "Sup"); numbers are not negative, the price growth is at least 1, attacking skills have
/// a price and every skill a cooldown. A refusal names the file and the entry, e.g.
/// "assets/data/skills.json: skill 801: \"skillType\" is Dex, Thrust is a Str skill".
class SkillTableLoader {
 public:
  struct Table {
    /// One record per skill, in id order.
    std::vector<SkillInfo> skills;

    const SkillInfo* Find(int32_t skillKey) const;
  };

  static constexpr const char* SKILLS_FILE = "data/skills.json";
  static constexpr const char* ENGLISH_FILE = "text/Localized_EN.txt";
  static constexpr const char* KOREAN_FILE = "text/Localized_KR.txt";

  /// With a render system both pictures of a record must be registered; without one only their
  /// names are checked for presence.
  explicit SkillTableLoader(std::filesystem::path assetsFolder, const engine::RenderSystem* render = nullptr)
      : assets_(std::move(assetsFolder)), render_(render) {}

  /// Reads and checks the files; false with `error` filled on the first problem, `table` untouched.
  bool Load(Table& table, std::string& error) const;
  /// The same on the documents' texts, reported under the files' names.
  bool LoadText(const std::string& skillsText, const std::string& englishText, const std::string& koreanText,
                Table& table, std::string& error) const;

  std::string FileName(const char* file) const;

 private:
  std::filesystem::path assets_;
  const engine::RenderSystem* render_;
};
