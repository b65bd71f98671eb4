#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "presentation/LocalizationItem.hpp"

/// A whole text table as shipped: {"items": [{"key": ..., "value": ...}, ...]}.
struct LocalizationData {
  std::vector<LocalizationItem> items;

  /// Fills `out` from a table document; false, with the reason in `why`, when the text is not
  /// such a document (`out` is then left empty).
  static bool Parse(std::string_view text, LocalizationData& out, std::string& why);
};
