#pragma once
#include <vector>

#include "platform/Component.hpp"

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on (exactly one, unless `allowSwitchOff`). Toggles join with
/// `Toggle::group` and count only while they are active.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  /// Switches every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  /// The toggles that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  /// The first toggle that is on, or null.
  Toggle* GetFirstActiveToggle() const;
  /// Switches all toggles off, even when the group allows no switch-off.
  void SetAllTogglesOff(bool sendCallback = true);
  /// Without switch-off: switches the first toggle on when none is, and keeps only the first of
  /// several that are on.
  void EnsureValidState();

  /// Once all toggles have joined.
  void Start() override;

 private:
  std::vector<Toggle*> Members() const;

  std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace engine
