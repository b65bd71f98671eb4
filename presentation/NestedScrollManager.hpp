#pragma once
#include <array>

#include "platform/Component.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Slider.hpp"

/// A four-page horizontal pager with a bottom tab bar: a tap on a tab glides the pager to its page,
/// a tenth of the remaining way each frame, and widens and raises the chosen tab.
class NestedScrollManager : public engine::Component {
 public:
  static constexpr int SIZE = 4;
  static constexpr float STEP = 0.1f;
  static constexpr float SELECTED_BUTTON_WIDTH = 120;
  static constexpr float BUTTON_WIDTH = 60;
  /// Where the chosen tab's icon and label rise to, a quarter of the way each frame.
  static constexpr float RAISED_LABEL_Y = 52;
  static constexpr float LABEL_STEP = 0.25f;
  static constexpr float IMAGE_STEP = 0.25f;
  static constexpr float SELECTED_SCALE = 1.4f;

  /// The pager's scroll position, 0 (first page) to 1 (last).
  engine::WeakRef<engine::Scrollbar> scrollbarHorizontal;
  /// Mirrors the scroll position.
  engine::WeakRef<engine::Slider> bottomTabSlider;
  /// Per tab: the bottom button, its icon-and-label element (a sibling of the button, whose second
  /// child is the label), and its image.
  std::array<engine::WeakRef<engine::RectTransform>, SIZE> bottomBtnRectTfArr;
  std::array<engine::WeakRef<engine::RectTransform>, SIZE> bottomIconTextRectTfArr;
  std::array<engine::WeakRef<engine::RectTransform>, SIZE> bottomImgRectTfArr;
  /// Per page.
  std::array<engine::WeakRef<engine::CanvasGroup>, SIZE> contentCanvasGroupsArr;
  std::array<float, SIZE> pos{};
  float distance = 0;
  float targetPos = 0;
  int targetIndex = 0;
  /// While set the pager leaves the scroll position and the buttons' widths alone.
  bool isDrag = false;

  void Start() override;
  void Update() override;
  /// The action of the bottom buttons, bound with 0..3.
  void TabClick(int n);

 private:
  void GlideTowardsTarget();
  void ShowTab(int i);
};
