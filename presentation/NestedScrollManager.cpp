/*
 * Moves a pager towards the page chosen by TabClick, which only sets the target; Update does the
 * movement. Each frame copies the scroll position to the tab slider, glides unless a drag is on,
 * and then restyles all tabs and pages from `targetIndex`. Start must run first, as it fills the
 * positions TabClick reads.
 */
#include "presentation/NestedScrollManager.hpp"

#include "platform/GameObject.hpp"

namespace {

// Covers a share of the remaining way, so steps shrink: from 0 to 1 at 0.1 the values are 0.1,
// 0.19, 0.271. The movement is per call, not per second.
float Towards(float from, float to, float step) { return from + step * (to - from); }

}  // namespace

void NestedScrollManager::Start() {
  // Four pages leave three gaps, so the positions are 0, 1/3, 2/3 and 1.
  distance = 1.0f / static_cast<float>(SIZE - 1);
  for (int i = 0; i < SIZE; ++i) pos[static_cast<size_t>(i)] = distance * static_cast<float>(i);
}

void NestedScrollManager::TabClick(int n) {
  if (n < 0 || n >= SIZE) return;
  targetIndex = n;
  targetPos = pos[static_cast<size_t>(n)];
}

void NestedScrollManager::Update() {
  engine::Scrollbar* scrollbar = scrollbarHorizontal.Get();
  if (scrollbar != nullptr) {
    // Copied before the glide below, so the slider shows the position from before this frame's
    // step.
    if (engine::Slider* slider = bottomTabSlider.Get()) slider->value(scrollbar->value());
  }
  if (!isDrag) GlideTowardsTarget();
  for (int i = 0; i < SIZE; ++i) ShowTab(i);
}

void NestedScrollManager::GlideTowardsTarget() {
  if (engine::Scrollbar* scrollbar = scrollbarHorizontal.Get()) {
    scrollbar->value(Towards(scrollbar->value(), targetPos, STEP));
  }
  for (int i = 0; i < SIZE; ++i) {
    if (engine::RectTransform* button = bottomBtnRectTfArr[static_cast<size_t>(i)].Get()) {
      // The width jumps at once, while the scroll position and the image scale ease.
      button->sizeDelta.x = i == targetIndex ? SELECTED_BUTTON_WIDTH : BUTTON_WIDTH;
    }
  }
}

void NestedScrollManager::ShowTab(int i) {
  const size_t at = static_cast<size_t>(i);
  const bool selected = i == targetIndex;
  const float scaleTarget = selected ? SELECTED_SCALE : 1.0f;

  if (engine::CanvasGroup* page = contentCanvasGroupsArr[at].Get()) {
    // Pages switch as soon as the target changes, not when the glide arrives; the others also stop
    // blocking the pointer.
    page->alpha = selected ? 1.0f : 0.0f;
    page->blocksRaycasts = selected;
  }
  engine::RectTransform* button = bottomBtnRectTfArr[at].Get();
  if (engine::RectTransform* iconText = bottomIconTextRectTfArr[at].Get()) {
    if (button != nullptr) {
      // The chosen label eases up, from 0 to 13 and then 22.75, while the others snap back to
      // their button's height.
      const float y =
          selected ? Towards(iconText->anchoredPosition.y, RAISED_LABEL_Y, LABEL_STEP) : button->anchoredPosition.y;
      iconText->anchoredPosition = {button->anchoredPosition.x, y};
    }
    engine::GameObject& element = iconText->gameObject();
    if (element.ChildCount() > 1) element.Child(1)->SetActive(selected);
  }
  if (engine::RectTransform* image = bottomImgRectTfArr[at].Get()) {
    engine::Vector3& scale = image->gameObject().transform.localScale;
    scale.x = Towards(scale.x, scaleTarget, IMAGE_STEP);
    scale.y = Towards(scale.y, scaleTarget, IMAGE_STEP);
    // Depth eases to 1 for the chosen tab too; only x and y grow, from 1 to 1.1 and then 1.175.
    scale.z = Towards(scale.z, 1.0f, IMAGE_STEP);
  }
}
