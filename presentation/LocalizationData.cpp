/*
 * Reads a text table in two steps, first the document's outer shape and then its entries one by
 * one, stopping at the first that does not fit. Failures come back as false with a reason instead
 * of as exceptions.
 */
#include "presentation/LocalizationData.hpp"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// One entry must be an object with two text members; anything else names its position.
bool ReadItem(const Json& entry, size_t index, LocalizationItem& item, std::string& why) {
  // The default iterators only fill the place for a non-object; the condition below tests
  // is_object() first, so they are not compared or dereferenced.
  const auto key = entry.is_object() ? entry.find("key") : Json::const_iterator();
  const auto value = entry.is_object() ? entry.find("value") : Json::const_iterator();
  if (!entry.is_object() || key == entry.end() || value == entry.end() || !key->is_string() ||
      !value->is_string()) {
    why = "item " + std::to_string(index) + " is not an object with text \"key\" and \"value\"";
    return false;
  }
  item.key = key->get<std::string>();
  item.value = value->get<std::string>();
  return true;
}

}  // namespace

bool LocalizationData::Parse(std::string_view text, LocalizationData& out, std::string& why) {
  out.items.clear();
  // The last argument turns parse exceptions off; bad text gives a discarded value instead.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    why = "not valid JSON";
    return false;
  }
  const auto items = root.is_object() ? root.find("items") : Json::const_iterator();
  if (!root.is_object() || items == root.end() || !items->is_array()) {
    why = "no \"items\" array at the root";
    return false;
  }
  // Entries go into a local list first, so a bad third entry reports "item 2" and leaves `out`
  // empty, not half filled.
  std::vector<LocalizationItem> read(items->size());
  for (size_t i = 0; i < read.size(); ++i) {
    if (!ReadItem((*items)[i], i, read[i], why)) return false;
  }
  out.items = std::move(read);
  return true;
}
