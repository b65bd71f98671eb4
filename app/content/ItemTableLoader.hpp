#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/BaseItem.hpp"

namespace engine {
class RenderSystem;
}

/// Reads the material definitions ("data/items.json" under the assets folder): one record per
/// stack, each checked against what the stacks and the mixer take from it.
///
///   {"items": [{"itemName", "definition", "itemType", "slotIndex", "sprite", and by definition
///                "gemType" | "specialStoneType" | "otherItemType"}, ...]}
///
/// "definition" is "GemItem", "SpecialStoneItem" or "OtherItem"; the enumerations are written by
/// their value names. Every item index from Ruby to SealStone has exactly one record: the gems are
/// GemItems of type Gem with their own gem type, the crystal a SpecialStoneItem of type Crystal,
/// the power and skill stones SpecialStoneItems of type SpecialStone, and every other item an
/// OtherItem of type Other with its own kind. Every refusal names the file and the entry, e.g.
/// "assets/data/items.json: item \"Ruby\": \"gemType\" is Emerald, Ruby is needed".
class ItemTableLoader {
 public:
  struct Table {
    /// One definition per item index, at that index.
    std::vector<std::shared_ptr<const BaseItem>> items;
  };

  static constexpr const char* ITEMS_FILE = "data/items.json";

  /// With a render system each record's sprite must be registered; without one only its name is
  /// checked for presence.
  explicit ItemTableLoader(std::filesystem::path assetsFolder, const engine::RenderSystem* render = nullptr)
      : assets_(std::move(assetsFolder)), render_(render) {}

  /// Reads and checks the file; false with `error` filled on the first problem, `table` untouched.
  bool Load(Table& table, std::string& error) const;
  /// The same on the document's text, reported under the file's name.
  bool LoadText(const std::string& itemsText, Table& table, std::string& error) const;

  std::string ItemsFileName() const;

 private:
  std::filesystem::path assets_;
  const engine::RenderSystem* render_;
};
