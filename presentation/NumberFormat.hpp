#pragma once
#include <string>

#include "core/Enums.hpp"

/// How the tabs and windows write numbers for players: digits grouped by three and a decimal
/// point. English and Korean both write 1,234.50.
namespace number_format {

/// `value` rounded to `decimals` places (a decimal half to even), with group separators.
std::string Grouped(double value, int decimals, Language language);
/// `value` rounded to a whole number (a decimal half to even), with group separators.
inline std::string Whole(double value, Language language) { return Grouped(value, 0, language); }
/// The language the localization manager has chosen, English without one.
Language CurrentLanguage();

}  // namespace number_format
