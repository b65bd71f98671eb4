#pragma once
#include "platform/Event.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

/// A value between `minValue` and `maxValue` picked by dragging. The fill rectangle grows to the
/// value (or, when it holds a Filled image, the image's fill amount follows it) and the handle
/// sits at it; both move inside their parents' rectangles.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  WeakRef<RectTransform> fillRect;
  WeakRef<RectTransform> handleRect;
  /// Raised with the new value whenever it changes, by a drag or from code.
  Event<float> onValueChanged;

  /// The value, within the range (and whole when asked).
  float value() const { return ClampValue(value_); }
  /// Sets the value and raises onValueChanged when it changes.
  void value(float newValue) { Set(newValue, true); }
  void SetValueWithoutNotify(float newValue) { Set(newValue, false); }
  /// The value as a fraction of the range, 0 to 1.
  float normalizedValue() const;
  void normalizedValue(float fraction);

  /// Moves the fill and the handle to the value.
  void UpdateVisuals();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

 private:
  float ClampValue(float v) const;
  void Set(float newValue, bool sendCallback);
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  /// Sets the value from a pointer position in canvas units.
  void DragTo(Vector2 point);

  float value_ = 0;
};

}  // namespace engine
