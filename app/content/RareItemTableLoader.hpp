#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/RareItem.hpp"

namespace engine {
class RenderSystem;
}

/// Reads the rare-item definitions ("data/rare_items.json" under the assets folder):
///
///   {"rareItems": [{"rareItemIdx" (a RareItemIndex name), "itemName_EN", "itemName_KR",
///                   "itemDescription_EN", "itemDescription_KR", "sprite", "addPerValue",
///                   "ssPerBuy", "maxStacks"}, ...]}
///
/// Every rare item has exactly one record. A unit adds a bonus of 0 or more, costs at least one
/// seal stone, and the highest count is at least 1. A description of an item with a bonus shows it
/// through "#", and the ring of regeneration's also its period through "$". Every refusal names the
/// file and the entry.
class RareItemTableLoader {
 public:
  struct Table {
    /// In RareItemIndex order.
    std::vector<std::shared_ptr<const RareItem>> rareItems;
  };

  static constexpr const char* RARE_ITEMS_FILE = "data/rare_items.json";

  /// With a render system each record's sprite must be registered.
  explicit RareItemTableLoader(std::filesystem::path assetsFolder, const engine::RenderSystem* render = nullptr)
      : assets_(std::move(assetsFolder)), render_(render) {}

  bool Load(Table& table, std::string& error) const;
  bool LoadText(const std::string& text, Table& table, std::string& error) const;
  std::string FileName() const;

 private:
  std::filesystem::path assets_;
  const engine::RenderSystem* render_;
};
