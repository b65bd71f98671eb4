#pragma once
#include <array>

#include "platform/Event.hpp"
#include "platform/ui/PointerHandlers.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

class Scrollbar;

/// A scroll view: `content` is dragged inside `viewport` (give the viewport a RectMask to clip it
/// and an image, even a transparent one, so that empty space takes the drag). Motion runs on real
/// time, so lists scroll while the game is paused. Positions are the content's anchoredPosition;
/// normalized positions are 0 at the left and bottom, 1 at the right and top.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  WeakRef<RectTransform> content;
  /// The visible window; the ScrollRect's own rectangle when empty.
  WeakRef<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// How soon content pulled past an edge springs back, in seconds.
  float elasticity = 0.1f;
  /// Content keeps gliding after a flick, slowing by `decelerationRate` per second.
  bool inertia = true;
  float decelerationRate = 0.135f;
  /// Glide speed in content units per second.
  Vector2 velocity;
  /// Canvas units a line of the mouse wheel moves the content.
  float scrollSensitivity = 48;
  /// The scrollbars show only while the content is longer than the view.
  bool hideScrollbarsThatFit = false;
  /// Raised with the normalized position in the frames the content moved.
  Event<Vector2> onValueChanged;

  Scrollbar* horizontalScrollbar() const;
  /// Links a scrollbar: each follows the other.
  void horizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* verticalScrollbar() const;
  void verticalScrollbar(Scrollbar* scrollbar);

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void normalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  void StopMovement() { velocity = {0, 0}; }
  bool IsDragging() const { return dragging_; }

  /// Springs back, glides, and keeps the scrollbars in step.
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  /// The wheel moves the content along the axes it scrolls on, never past its edges.
  void OnScroll(Vector2 lines) override;

 private:
  /// A rectangle in canvas units with y up.
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };

  /// The view, the content and the content's scale (canvas units per content unit).
  struct Layout {
    Bounds view, content;
    Vector2 scale{1, 1};
  };
  RectTransform* Viewport() const;
  /// Lays out the view and goes on from it to the content, which sits right in it as a rule: one
  /// walk up the parents instead of one for each of the three.
  Layout Measure() const;
  /// How far the content, moved by `delta` content units, must move back to sit inside the view.
  Vector2 CalculateOffset(Vector2 delta, const Layout& layout) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  void UpdateScrollbars(Vector2 offset, const Layout& layout);
  void Link(int axis, Scrollbar* scrollbar);
  /// What a resting frame's outcome depends on. The view and content move and scale together
  /// with everything above the view, which leaves offsets and scrollbars in content units as they
  /// are. A view that stretches with its parent, or content that is not the view's child, has none.
  /// 31 entries and a zero, a whole number of four-float lanes for the check at rest.
  using RestSignature = std::array<float, 32>;
  bool Signature(RestSignature& out) const;
  /// At rest, with every input as in the last frame, the content stays and the scrollbars are right.
  bool StillAtRest() const;
  void RememberRest();

  WeakRef<Scrollbar> scrollbars_[2];
  int scrollbarTokens_[2] = {0, 0};
  bool updatingScrollbars_ = false;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
  bool atRest_ = false;
  RestSignature rest_{};
};

}  // namespace engine
