/*
 * Turns a widget's pointer state and interactability into one tint written to a single graphic.
 * Pointer handlers and enable/disable set the two flags and then call UpdateLook at once, while
 * other causes of a change reach it through the UI system, which holds the widget from OnEnable to
 * OnDisable. The group list and the widget's own graphic are cached against change counters, so
 * repeated calls stay cheap.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/Engine.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GroupsAbove()); }

const std::vector<const CanvasGroup*>& Selectable::GroupsAbove() const {
  // Objects and components come and go every few frames; groups and parents seldom change.
  const uint64_t generation = CanvasGroup::PlacesGeneration();
  // The stored generation starts at all ones, so the first call gathers the groups.
  if (groupsGeneration_ != generation) {
    CanvasGroup::CollectFrom(gameObject(), groupsAbove_);
    groupsGeneration_ = generation;
  }
  return groupsAbove_;
}

void Selectable::Select() { GetEngine().Ui().SetSelectedGameObject(&gameObject()); }

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* graphic = targetGraphic.Get()) return graphic;
  const uint64_t stamp = gameObject().SubtreeStamp();
  // A null result is cached too: an object without a graphic is not searched again until its
  // subtree changes.
  if (ownGraphicStamp_ != stamp) {
    ownGraphic_ = gameObject().GetComponent<Graphic>();
    ownGraphicStamp_ = stamp;
  }
  return ownGraphic_;
}

void Selectable::UpdateLook() {
  Graphic* graphic = TargetGraphic();
  if (graphic == nullptr) return;
  // Writing white removes a tint left from before the transition was switched to None.
  if (transition != Transition::ColorTint) {
    graphic->tintColor = Color::White();
    return;
  }
  Color tint = colors.normalColor;
  // Disabled wins over pressed, so a widget disabled while held shows the disabled tint.
  if (!IsInteractable()) {
    tint = colors.disabledColor;
  } else if (IsPressed()) {
    tint = colors.pressedColor;
  }
  const float m = colors.colorMultiplier;
  // Clamping keeps channels valid with a multiplier above 1: 0.5 times 3 is written as 1.
  graphic->tintColor = {math::Clamp01(tint.r * m), math::Clamp01(tint.g * m), math::Clamp01(tint.b * m),
                        math::Clamp01(tint.a * m)};
}

namespace {
uint64_t lastLookOrder = 0;
}  // namespace

Selectable::Selectable() : lookOrder_(++lastLookOrder) {}

void Selectable::OnEnable() {
  GetEngine().Ui().KeepLook(*this);
  UpdateLook();
}

void Selectable::OnDisable() {
  GetEngine().Ui().DropLook(*this);
  // A widget switched off may not hear the release or exit, and stale flags would show it pressed
  // when it returns.
  pointerDown_ = false;
  pointerInside_ = false;
  UpdateLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) Select();
  // Recorded even when not interactable, so a widget enabled during the hold shows as pressed.
  pointerDown_ = true;
  UpdateLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pointerDown_ = false;
  UpdateLook();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  UpdateLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
  UpdateLook();
}

}  // namespace engine
