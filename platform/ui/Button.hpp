#pragma once
#include "platform/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

/// A Selectable that raises `onClick` when tapped while interactable. Hold-to-repeat buttons and
/// press effects listen to `onPointerDown` and `onPointerUp` instead.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  /// The pointer went down on the button while it was interactable.
  Event<> onPointerDown;
  /// The pointer that went down on the button was released, wherever it is now.
  Event<> onPointerUp;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  /// The down was taken, so its up is owed even if the button turned non-interactable meanwhile.
  bool downRaised_ = false;
};

}  // namespace engine
