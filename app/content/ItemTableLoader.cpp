/*
 * Reads the item table and makes sure it fits the thirteen fixed item stacks. Load fetches the
 * text and LoadText runs ReadItems, which has ItemReader turn each JSON record into a GemItem,
 * SpecialStoneItem or OtherItem. The record's slotIndex picks a row of EXPECTED, and class, item
 * type and kind must all agree with that row. The finished list is ordered by slotIndex and has
 * exactly one item per index, whatever the order in the file. Faults are raised as exceptions and
 * become a false result with a message in LoadText.
 */
#include "app/content/ItemTableLoader.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "app/content/TableReading.hpp"
#include "items/GemItem.hpp"
#include "items/OtherItem.hpp"
#include "items/SpecialStoneItem.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using namespace table_reading;

// Selects the C++ class to create, which is separate from ItemType: the Crystal item is a
// SpecialStoneItem whose ItemType is Crystal.
enum class Definition { GemItem, SpecialStoneItem, OtherItem };

// These name tables work both ways: they turn a JSON name into its value and supply the name for
// error messages.
constexpr std::array<NamedValue<Definition>, 3> DEFINITION_NAMES{{
    {"GemItem", Definition::GemItem},
    {"SpecialStoneItem", Definition::SpecialStoneItem},
    {"OtherItem", Definition::OtherItem},
}};
constexpr std::array<NamedValue<ItemType>, 5> ITEM_TYPE_NAMES{{
    {"Gem", ItemType::Gem},
    {"Crystal", ItemType::Crystal},
    {"SpecialStone", ItemType::SpecialStone},
    {"Other", ItemType::Other},
    {"Rare", ItemType::Rare},
}};
constexpr std::array<NamedValue<GemType>, 3> GEM_TYPE_NAMES{{
    {"Ruby", GemType::Ruby},
    {"Emerald", GemType::Emerald},
    {"Sapphire", GemType::Sapphire},
}};
constexpr std::array<NamedValue<SpecialStoneType>, 3> SPECIAL_STONE_TYPE_NAMES{{
    {"Crystal", SpecialStoneType::Crystal},
    {"PowerStone", SpecialStoneType::PowerStone},
    {"SkillStone", SpecialStoneType::SkillStone},
}};
constexpr std::array<NamedValue<OtherItemType>, 7> OTHER_ITEM_TYPE_NAMES{{
    {"RedOrb", OtherItemType::RedOrb},
    {"GreenOrb", OtherItemType::GreenOrb},
    {"BlueOrb", OtherItemType::BlueOrb},
    {"GemFragment", OtherItemType::GemFragment},
    {"ManaStone", OtherItemType::ManaStone},
    {"SkillUnlock", OtherItemType::SkillUnlock},
    {"SealStone", OtherItemType::SealStone},
}};

/// What the stacks and the mixer take from the definition of each item index: the mixer reads a
/// gem's type and a stone's type, and lets only gems, crystals and special stones in.
struct Expected {
  // Used in messages only; the row's position, not this name, ties it to an index.
  std::string_view indexName;
  Definition definition;
  ItemType itemType;
  int32_t kind;  ///< the gem type, special-stone type or other-item type, as its number
};

// The position in this array is the slotIndex, so Ruby is 0, PowerStone 4 and SealStone 12. Moving
// a row changes which item each index accepts, and adding one raises both the allowed range and
// the number of items the file must supply.
constexpr std::array<Expected, 13> EXPECTED{{
    {"Ruby", Definition::GemItem, ItemType::Gem, static_cast<int32_t>(GemType::Ruby)},
    {"Emerald", Definition::GemItem, ItemType::Gem, static_cast<int32_t>(GemType::Emerald)},
    {"Sapphire", Definition::GemItem, ItemType::Gem, static_cast<int32_t>(GemType::Sapphire)},
    {"Crystal", Definition::SpecialStoneItem, ItemType::Crystal, static_cast<int32_t>(SpecialStoneType::Crystal)},
    {"PowerStone", Definition::SpecialStoneItem, ItemType::SpecialStone,
     static_cast<int32_t>(SpecialStoneType::PowerStone)},
    {"SkillStone", Definition::SpecialStoneItem, ItemType::SpecialStone,
     static_cast<int32_t>(SpecialStoneType::SkillStone)},
    {"RedOrb", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::RedOrb)},
    {"GreenOrb", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::GreenOrb)},
    {"BlueOrb", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::BlueOrb)},
    {"GemFragment", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::GemFragment)},
    {"ManaStone", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::ManaStone)},
    {"SkillUnlock", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::SkillUnlock)},
    {"SealStone", Definition::OtherItem, ItemType::Other, static_cast<int32_t>(OtherItemType::SealStone)},
}};

/// The kind field a definition carries, and its value names.
const char* KindKey(Definition definition) {
  // The same key is used to read the kind, to allow it in the record and to name it in errors, so
  // the three cannot drift apart.
  switch (definition) {
    case Definition::GemItem: return "gemType";
    case Definition::SpecialStoneItem: return "specialStoneType";
    case Definition::OtherItem: return "otherItemType";
  }
  return "";
}

// The number means nothing without its definition, because each definition has its own enum. Both
// arguments must therefore belong together.
std::string KindName(Definition definition, int32_t kind) {
  switch (definition) {
    case Definition::GemItem: return std::string(NameOf(static_cast<GemType>(kind), GEM_TYPE_NAMES));
    case Definition::SpecialStoneItem:
      return std::string(NameOf(static_cast<SpecialStoneType>(kind), SPECIAL_STONE_TYPE_NAMES));
    case Definition::OtherItem:
      return std::string(NameOf(static_cast<OtherItemType>(kind), OTHER_ITEM_TYPE_NAMES));
  }
  return "?";
}

void RejectUnknownKeys(const Json& record, Definition definition, const Entry& entry) {
  // Only the kind field of the record's own definition is allowed, so a "gemType" on an OtherItem
  // is refused.
  const std::set<std::string, std::less<>> known{"comment", "itemName", "definition", "itemType",
                                                 "slotIndex", "sprite",  KindKey(definition)};
  for (const auto& [key, value] : record.items()) {
    if (known.contains(key)) continue;
    entry.Fail("unknown field " + Quoted(key) + " for a " + std::string(NameOf(definition, DEFINITION_NAMES)));
  }
}

int32_t SlotIndex(const Json& record, const Entry& entry) {
  const Json& value = Require(record, "slotIndex", entry);
  const int64_t last = static_cast<int64_t>(EXPECTED.size()) - 1;
  // The range is checked in 64 bits before narrowing, so a huge number cannot wrap round into a
  // valid index. A fraction, or a whole value written as 3.0, is refused too.
  if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > last) {
    entry.Fail(Quoted("slotIndex") + " must be an item index from 0 to " + std::to_string(last));
  }
  return static_cast<int32_t>(value.get<int64_t>());
}

/// Makes the definition the record names, with its kind read.
std::shared_ptr<BaseItem> MakeDefinition(const Json& record, Definition definition, int32_t& kind,
                                         const Entry& entry) {
  // The kind is stored in the item as its enum and also passed out as a plain number, so the
  // caller can compare it with EXPECTED without knowing the class.
  const char* key = KindKey(definition);
  switch (definition) {
    case Definition::GemItem: {
      auto gem = std::make_shared<GemItem>();
      gem->gemType = Named(record, key, GEM_TYPE_NAMES, entry);
      kind = static_cast<int32_t>(gem->gemType);
      return gem;
    }
    case Definition::SpecialStoneItem: {
      auto stone = std::make_shared<SpecialStoneItem>();
      stone->specialStoneType = Named(record, key, SPECIAL_STONE_TYPE_NAMES, entry);
      kind = static_cast<int32_t>(stone->specialStoneType);
      return stone;
    }
    case Definition::OtherItem: {
      auto other = std::make_shared<OtherItem>();
      other->otherItemType = Named(record, key, OTHER_ITEM_TYPE_NAMES, entry);
      kind = static_cast<int32_t>(other->otherItemType);
      return other;
    }
  }
  entry.Fail("unknown definition");
}

void CheckAgainstStack(const BaseItem& item, Definition definition, int32_t kind, const Entry& entry) {
  // Relies on SlotIndex having limited the value to the array's range.
  const Expected& expected = EXPECTED[static_cast<size_t>(item.slotIndex)];
  const std::string stack = "the " + std::string(expected.indexName) + " stack (index " +
                            std::to_string(item.slotIndex) + ")";
  // The definition is compared first, because kind numbers can only be compared within the same
  // enum.
  if (definition != expected.definition) {
    entry.Fail(std::string(NameOf(definition, DEFINITION_NAMES)) + " cannot be counted in " + stack + ", a " +
               std::string(NameOf(expected.definition, DEFINITION_NAMES)) + " is needed");
  }
  if (item.itemType != expected.itemType) {
    entry.Fail(Quoted("itemType") + " is " + std::string(NameOf(item.itemType, ITEM_TYPE_NAMES)) + ", " +
               std::string(NameOf(expected.itemType, ITEM_TYPE_NAMES)) + " is needed for " + stack);
  }
  // A SkillStone given slotIndex 4 passes the first two checks, since both stones share class and
  // item type. It fails here with "specialStoneType" is SkillStone, PowerStone is needed.
  if (kind != expected.kind) {
    entry.Fail(Quoted(KindKey(definition)) + " is " + KindName(definition, kind) + ", " +
               KindName(definition, expected.kind) + " is needed for " + stack);
  }
}

struct ItemReader {
  // May be null; the sprite name must still be present, but it is then not looked up and the item
  // is left without a picture.
  const engine::RenderSystem* render;

  std::shared_ptr<const BaseItem> Read(const Json& record, size_t position, const Entry& top) const {
    // Until the name is known, errors identify the record by its position, counted from 1. After
    // that they use the name.
    const Entry at = top.Child("item " + std::to_string(position + 1));
    if (!record.is_object()) at.Fail("must be an object");
    const std::string itemName = Name(record, "itemName", at);
    const Entry entry = top.Child("item " + Quoted(itemName));
    const Definition definition = Named(record, "definition", DEFINITION_NAMES, entry);
    // Has to follow the definition, which decides the fields that are allowed.
    RejectUnknownKeys(record, definition, entry);
    int32_t kind = 0;
    std::shared_ptr<BaseItem> item = MakeDefinition(record, definition, kind, entry);
    item->itemName = itemName;
    item->itemType = Named(record, "itemType", ITEM_TYPE_NAMES, entry);
    item->slotIndex = SlotIndex(record, entry);
    // Needs the item type, slot index and kind, so it runs once all three have been read.
    CheckAgainstStack(*item, definition, kind, entry);
    const std::string sprite = Name(record, "sprite", entry);
    if (render) {
      item->sprite = render->FindSprite(sprite);
      if (!item->sprite) entry.Fail("sprite " + Quoted(sprite) + " is not a registered picture");
    }
    return item;
  }
};

std::vector<std::shared_ptr<const BaseItem>> ReadItems(const std::string& text, const std::string& file,
                                                       const ItemReader& reader) {
  const Json root = Parse(text, file);
  const Entry top{file};
  if (!root.is_object()) top.Fail("must be an object with " + Quoted("items"));
  const Json& list = Require(root, "items", top);
  if (!list.is_array()) top.Fail(Quoted("items") + " must be a list");
  // One empty place per expected index; a null pointer marks an index not filled so far.
  std::vector<std::shared_ptr<const BaseItem>> items(EXPECTED.size());
  for (size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<const BaseItem> item = reader.Read(list[i], i, top);
    auto& place = items[static_cast<size_t>(item->slotIndex)];
    // Two items with the same index would overwrite each other, so the second is refused and both
    // are named.
    if (place) {
      top.Fail("item " + Quoted(item->itemName) + ": " + Quoted("slotIndex") + " " + std::to_string(item->slotIndex) +
               " is taken by " + Quoted(place->itemName));
    }
    place = std::move(item);
  }
  // Finds gaps left by a list that is too short and names the first missing item.
  for (size_t index = 0; index < items.size(); ++index) {
    if (!items[index]) {
      top.Fail("no item for index " + std::to_string(index) + " (" + std::string(EXPECTED[index].indexName) + ")");
    }
  }
  return items;
}

}  // namespace

// Uses forward slashes on every platform, so messages read the same everywhere.
std::string ItemTableLoader::ItemsFileName() const { return (assets_ / ITEMS_FILE).generic_string(); }

bool ItemTableLoader::Load(Table& table, std::string& error) const {
  std::string text;
  if (!ReadFile(assets_ / ITEMS_FILE, text)) {
    error = ItemsFileName() + ": cannot be read";
    return false;
  }
  return LoadText(text, table, error);
}

bool ItemTableLoader::LoadText(const std::string& itemsText, Table& table, std::string& error) const {
  try {
    // The table is assigned after ReadItems has returned, so a refused file leaves its previous
    // items untouched.
    table.items = ReadItems(itemsText, ItemsFileName(), ItemReader{render_});
    return true;
  } catch (const Refusal& refusal) {
    error = refusal.what();
    return false;
  } catch (const Json::exception& e) {  // a check missed; still a refusal, never an abort
    error = ItemsFileName() + ": " + e.what();
    return false;
  }
}
