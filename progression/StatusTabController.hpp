#pragma once
#include <string>

#include "platform/Component.hpp"

/// The stat tab: the three attributes with their derived values, and the points for sale.
class StatusTabController : public engine::Component {
 public:
  /// Fills the text of `keyStr` ("Str", "Life", "StrDmg", "Dex", "Crt", ...); other keys do nothing.
  void ChangeStatusTabInfo(const std::string& keyStr, float changeValue);
  /// Refreshes the three price texts.
  void InitStatsUpCost();
};
