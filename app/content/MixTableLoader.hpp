#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

/// Reads the gem mixer's recipes ("data/mix_recipes.json" under the assets folder):
///
///   {"recipes": [{"key", "gems" (a label), "specialStone" (Crystal | PowerStone | SkillStone),
///                 "recipe" ("p0:p1:p2/i0:i1:i2/q0:q1:q2")}, ...]}
///
/// There is one recipe for each of the fourteen gem codes with each of the three special stones,
/// keyed gem code x 10 + the stone. The three weights are 0 or more and sum to 1, the items are
/// material indices from 0 to 11 (11 the code's skill) and the quantities whole numbers from 1.
/// Every refusal names the file and the entry.
class MixTableLoader {
 public:
  struct Table {
    /// The recipe text by key.
    std::map<int32_t, std::string> mixData;
  };

  static constexpr const char* RECIPES_FILE = "data/mix_recipes.json";
  /// The gem codes the mixer's three gem slots can make.
  static constexpr int32_t GEM_CODES[14] = {0, 1, 4, 16, 5, 17, 20, 2, 8, 32, 3, 12, 48, 21};

  explicit MixTableLoader(std::filesystem::path assetsFolder) : assets_(std::move(assetsFolder)) {}

  bool Load(Table& table, std::string& error) const;
  bool LoadText(const std::string& text, Table& table, std::string& error) const;
  std::string FileName() const;

 private:
  std::filesystem::path assets_;
};
