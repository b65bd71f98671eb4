#pragma once
#include <map>
#include <string>

#include "platform/Component.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// The read-only sheet of the hero's numbers: attributes and what they give on the left, speed,
/// regeneration, dodge and the drop bonuses on the right.
class CharacterInfoWindowController : public engine::Component {
 public:
  engine::GameObject* leftSide = nullptr;
  engine::GameObject* rightSide = nullptr;

  engine::Text* STR = nullptr;
  engine::Text* HP = nullptr;
  engine::Text* STR_DMG = nullptr;
  engine::Text* DEX = nullptr;
  engine::Text* CRT = nullptr;
  engine::Text* DEX_DMG = nullptr;
  engine::Text* INT = nullptr;
  engine::Text* MP = nullptr;
  engine::Text* INT_DMG = nullptr;
  engine::Text* ATK_SPD = nullptr;
  engine::Text* MP_GEN = nullptr;
  engine::Text* DODGE = nullptr;
  engine::Text* RARE_DC = nullptr;
  engine::Text* ITEM_DC = nullptr;

  /// Key ("STR", ..., "ITEM_DC") to the line it fills.
  std::map<std::string, engine::Text*, std::less<>> characterInfoWindowTextDict;

  /// Finds each line as the text of "<key>/Point" under its column.
  void Awake() override;

  /// Fills the line of `keyStr`; other keys do nothing.
  void ChangeCharacterInfoWindowInfo(const std::string& keyStr, float changeValue);
  /// Refills every line, for the control that opens the window.
  void RefreshAll();
};
