#pragma once
#include "platform/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

class ToggleGroup;

/// An on/off switch. A tap flips it; `graphic` (the check mark) is drawn only while it is on. In a
/// group, switching one on switches the others off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  WeakRef<Graphic> graphic;
  /// Raised with the new state whenever it changes, by a tap or from code.
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the state and raises onValueChanged when it changes. A group that allows no switch-off
  /// keeps its last toggle on.
  void isOn(bool value) { Set(value, true); }
  /// Sets the state without raising onValueChanged (the group's others are still switched off).
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return group_.Get(); }
  /// Joins `group` (null: leaves its group).
  void group(ToggleGroup* value);

  void OnPointerClick(const PointerEventData& eventData) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Set(bool value, bool sendCallback);
  void PlayEffect();

  bool isOn_ = false;
  WeakRef<ToggleGroup> group_;
};

}  // namespace engine
