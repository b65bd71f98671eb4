/*
 * Holds an on/off state, shows it by enabling a graphic, and settles each change with an optional
 * group. Clicks and code both end in Set, which consults the group before raising the event.
 * Membership follows the enabled state: the toggle registers in OnEnable and leaves in OnDisable,
 * keeping its group reference for the next time.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/ui/ToggleGroup.hpp"

namespace engine {

void Toggle::group(ToggleGroup* value) {
  if (ToggleGroup* old = group_.Get(); old != nullptr && old != value) old->UnregisterToggle(*this);
  group_.Reset(value);
  if (value != nullptr && IsActiveAndEnabled()) {
    value->RegisterToggle(*this);
    // A toggle that joins while on switches the other members off.
    if (isOn_) value->NotifyToggleOn(*this);
  }
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  // Stored before the group is told: the others may switch off only because AnyTogglesOn already
  // finds this one on.
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g != nullptr && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    if (isOn_) {
      g->NotifyToggleOn(*this, sendCallback);
    } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
      // Returning here skips the event as well as the effect.
      isOn_ = true;  // the group keeps one on: nothing changed
      return;
    }
  }
  PlayEffect();
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
  Graphic* mark = graphic.Get();
  if (mark != nullptr && mark->enabled() != isOn_) mark->enabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  isOn(!isOn_);
}

void Toggle::Start() { PlayEffect(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) g->RegisterToggle(*this);
  PlayEffect();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::Update() {
  PlayEffect();
}

}  // namespace engine
