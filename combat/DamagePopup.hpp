#pragma once
#include <string>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/render/TextMesh.hpp"

/// The damage number over a hit: it rises, swells, shrinks and fades, about 1.33 s in all.
/// Successive popups step sideways, stack above the recent ones still near their start, and draw
/// over the earlier ones; a dark band around the digits keeps them readable on any backdrop.
class DamagePopup : public engine::Component {
 public:
  static constexpr float DISAPPEAR_TIMER_MAX = 1;
  static constexpr float NORMAL_FONT_SIZE = 8;
  static constexpr float CRITICAL_FONT_SIZE = 12;
  /// Width of the band around the digits, as a share of the font size.
  static constexpr float OUTLINE_SHARE = 0.14f;
  /// Fewest world units between the middles of two stacked numbers, and how near (sideways) counts.
  static constexpr float STACK_STEP = 0.3f;
  static constexpr float STACK_REACH = 0.45f;

  /// Shared by every popup: the drawing order of the latest one.
  static int sortingOrder;
  /// Shared by every popup: the next sideways step, 0 to 0.4 (shown shifted by -0.2).
  static float xOrder;

  engine::TextMesh* textMesh = nullptr;
  float disappearTimer = 0;
  engine::Color textColor;
  engine::Vector3 moveVector;

  /// The text colour of a hit of that colour.
  static engine::Color TextColorOf(ColorType colorType);
  /// The band around the digits: dark under light numbers, light under the black ones.
  static engine::Color OutlineColorOf(ColorType colorType);

  void Awake() override;
  void Update() override;

  /// Shows the number; the popup object was created at the hit point. `isDodge` changes nothing.
  void Setup(const std::string& damageText, ColorType colorType, bool isCriticalHit, bool isDodge, RPSResult rpsResult);
  void Setup(const std::string& damageText, ColorType colorType, bool isCriticalHit, RPSResult rpsResult);

 private:
  /// The height of a line of the number, in world units.
  float TextHeight() const;
  /// Moves the popup up above every recent popup it would cover.
  void StackAboveRecent();
};
