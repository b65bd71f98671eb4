#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/LookSwitch.hpp"
#include "platform/ui/PointerHandlers.hpp"

namespace engine {

class CanvasGroup;

/// Base of the widgets a player presses. A Selectable that is not interactable still sits in front
/// of what is below it, so a disabled button swallows its taps instead of passing them on.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  Selectable();

  enum class Transition { None, ColorTint };
  /// The tints of the target graphic in each state.
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1;
  };

  LookSwitch interactable = true;
  /// The look is worked out when the widget is switched on, pressed or released, and in the frame
  /// after a change of `interactable`, of a group above or of any object's components or parent:
  /// set `transition`, `colors` and `targetGraphic` while building the widget.
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic the transition tints; the first graphic of this object when left empty.
  WeakRef<Graphic> targetGraphic;

  /// Interactable itself and not inside a group that forbids interaction.
  bool IsInteractable() const;
  /// Held down by the pointer, which is still over it.
  bool IsPressed() const { return pointerDown_ && pointerInside_; }
  /// Gives this widget the input focus.
  void Select();

  void OnEnable() override;
  void OnDisable() override;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;

 protected:
  friend class UiSystem;
  Graphic* TargetGraphic() const;
  /// Applies the tint of the current state to the target graphic.
  void UpdateLook();

 private:
  /// The canvas groups above this widget, gathered again only when the hierarchy changes: the
  /// look is checked every frame and the walk up the parents is what it would cost.
  const std::vector<const CanvasGroup*>& GroupsAbove() const;

  /// Where the widget goes in the interface's list of looks to keep: in creation order.
  uint64_t lookOrder_;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  mutable std::vector<const CanvasGroup*> groupsAbove_;
  /// The object's own graphic, looked up again only after its subtree changed.
  mutable Graphic* ownGraphic_ = nullptr;
  mutable uint64_t ownGraphicStamp_ = ~uint64_t{0};
  mutable uint64_t groupsGeneration_ = ~uint64_t{0};
};

}  // namespace engine
