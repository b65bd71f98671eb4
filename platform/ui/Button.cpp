/*
 * Turns pointer events into the button's own events, after Selectable has handled downs and ups.
 */
#include "platform/ui/Button.hpp"

namespace engine {

void Button::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  downRaised_ = true;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  if (!downRaised_) return;
  // Cleared before the listeners run, so they find the press already over.
  downRaised_ = false;
  onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
