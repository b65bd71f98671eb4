#pragma once
#include <string>

#include "platform/Component.hpp"

/// The read-only sheet of the hero's numbers.
class CharacterInfoWindowController : public engine::Component {
 public:
  /// Fills the line of `keyStr` ("STR", "HP", "STR_DMG", "DEX", "CRT", ...); other keys do nothing.
  void ChangeCharacterInfoWindowInfo(const std::string& keyStr, float changeValue);
};
