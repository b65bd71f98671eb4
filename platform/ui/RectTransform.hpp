#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

class GameObject;

/// The rectangle of an interface object, laid out inside its parent's rectangle.
///
/// Layout values are y-up, as in the common toolkits: anchor and pivot (0, 0) are the bottom-left
/// corner, (1, 1) the top-right, and a positive anchoredPosition.y moves up. `CanvasRect()` answers
/// in drawing coordinates instead: canvas units of the 540 x 960 picture, top-left origin, y down.
/// The object's `transform.localScale` scales it (and its children) about the pivot; its
/// `transform.localPosition` and rotation play no part in layout.
class RectTransform : public Component {
 public:
  /// How an object's own units map onto the canvas: canvas = offset + local * scale, per axis.
  /// `local` is the object's rectangle in its own units (y down, before its own scale).
  struct Space {
    Rect local;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};

    /// The whole canvas, the space of a root canvas.
    static Space Canvas();
    Vector2 Map(Vector2 point) const;
    /// The local rectangle in canvas units, normalized to a positive size.
    Rect CanvasRect() const { return MapRect(local); }
    Rect MapRect(const Rect& rect) const;
  };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  /// The object's rectangle in canvas units (top-left origin, y down), through every parent.
  Rect CanvasRect() const;
  /// The object's size in its own units, before any scale.
  Vector2 Size() const;

  /// The lower-left corner relative to the lower-left anchor (y-up).
  Vector2 offsetMin() const;
  /// Moves the lower-left corner, keeping the upper-right one.
  void offsetMin(Vector2 value);
  /// The upper-right corner relative to the upper-right anchor (y-up).
  Vector2 offsetMax() const;
  /// Moves the upper-right corner, keeping the lower-left one.
  void offsetMax(Vector2 value);

  /// Pins both anchors to one point of the parent.
  void SetAnchor(Vector2 anchor);
  /// Fills the parent, inset by the given margins (canvas units).
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  /// The object's RectTransform, added first when it has none.
  static RectTransform& Of(GameObject& object);
  /// The space of `object` inside its parent's space. An object without a RectTransform fills its
  /// parent; a Canvas on an object with no canvas above it covers the whole picture.
  static Space ChildSpace(const GameObject& object, const Space& parent);
  /// The space of `object` computed from its outermost canvas (or the picture) down.
  static Space SpaceOf(const GameObject& object);

 private:
  Space InParent(const Space& parent) const;
  /// The space of `object` laid out from just below `top` (null: from the root) down, where no
  /// object is an outermost canvas.
  static Space SpaceBelow(const GameObject* object, const GameObject* top);
};

}  // namespace engine
