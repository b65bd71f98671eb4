/*
 * Enforces the one-on rule over a list of weak references to toggles. A toggle that turns on calls
 * NotifyToggleOn, which switches the others off through their own setters, and those setters ask
 * AnyTogglesOn in turn whether they may go off. Loops run over a copy from Members, so a callback
 * that registers or unregisters a toggle does not disturb them.
 */
#include "platform/ui/ToggleGroup.hpp"

#include <algorithm>

#include "platform/ui/Toggle.hpp"

namespace engine {

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (const WeakRef<Toggle>& ref : toggles_) {
    if (Toggle* t = ref.Get()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Clears out references to toggles that are gone, so the list does not grow with them.
  std::erase_if(toggles_, [](const WeakRef<Toggle>& ref) { return ref.Get() == nullptr; });
  // Both joining a group and being enabled register a toggle, so a repeat must not add it twice.
  const bool known = std::any_of(toggles_.begin(), toggles_.end(), [&](const auto& ref) { return ref.Get() == &toggle; });
  if (!known) toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&](const WeakRef<Toggle>& ref) { return ref.Get() == nullptr || ref.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* other : Members()) {
    if (other == &toggle || !other->isOn()) continue;
    if (sendCallback) {
      other->isOn(false);
    } else {
      other->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out = Members();
  std::erase_if(out, [](const Toggle* t) { return !t->isOn(); });
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : Members()) {
    if (t->isOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool previous = allowSwitchOff;
  // Lifted for the loop, since the last toggle on would otherwise refuse to switch off.
  allowSwitchOff = true;
  for (Toggle* t : Members()) {
    if (sendCallback) {
      t->isOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = previous;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff) return;
  const std::vector<Toggle*> members = Members();
  if (members.empty()) return;
  if (Toggle* first = GetFirstActiveToggle()) {
    // With states off, on, on, the second toggle stays on and the third is switched off.
    NotifyToggleOn(*first);
  } else {
    // With none on, the earliest member to join is chosen, and its event is raised.
    members.front()->isOn(true);
  }
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace engine
