/*
 * Rounds the value first, prints it with plain digits, then rebuilds the text with separators. The
 * sign is set aside during grouping and put back at the end.
 */
#include "presentation/NumberFormat.hpp"

#include <cmath>
#include <cstdio>

#include "platform/Math.hpp"
#include "presentation/LocalizationManager.hpp"

namespace number_format {

namespace {

struct Separators {
  char group = ',';
  char decimal = '.';
};

// One style serves all languages, so the argument is ignored.
Separators For(Language /*language*/) { return {}; }

}  // namespace

std::string Grouped(double value, int decimals, Language language) {
  const Separators separators = For(language);
  const double scale = std::pow(10.0, decimals);
  // Rounding here settles halves by RoundDecimal's rule before snprintf prints the result.
  const double rounded = engine::math::RoundDecimal(value * scale) / scale;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string digits = buffer;
  const bool negative = !digits.empty() && digits.front() == '-';
  // Left in, the sign would count as a digit and -123 would become "-,123".
  if (negative) digits.erase(0, 1);
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before the
    // 2 and one before the 5.
    if (i > 0 && (whole.size() - i) % 3 == 0) out += separators.group;
    out += whole[i];
  }
  if (!fraction.empty()) out += separators.decimal + fraction;
  // A small negative such as -0.001 at two places rounds to zero and is written "0.00", without a
  // sign.
  return negative && rounded != 0 ? "-" + out : out;
}

Language CurrentLanguage() {
  return LocalizationManager::instance != nullptr ? LocalizationManager::instance->selectedLanguage
                                                  : Language::English;
}

}  // namespace number_format
