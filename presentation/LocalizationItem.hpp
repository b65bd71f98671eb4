#pragma once
#include <string>

/// One line of a text table: the key the code asks for and the text shown for it.
struct LocalizationItem {
  std::string key;
  std::string value;
};
