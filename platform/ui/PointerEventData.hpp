#pragma once
#include "platform/Math.hpp"

namespace engine {

class GameObject;

/// What a pointer handler learns about the pointer. Positions are canvas units (top-left origin,
/// y down). The objects are valid for the duration of the call only.
struct PointerEventData {
  Vector2 position;
  Vector2 pressPosition;
  /// Movement since the previous event of this press.
  Vector2 delta;
  /// The object under the pointer now, and the one it went down on.
  GameObject* pointerCurrentRaycast = nullptr;
  GameObject* pointerPressRaycast = nullptr;
  /// The object that handled the down, and the one receiving drags.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  /// A drag begins only after the pointer moved a few units, unless a handler clears this.
  bool useDragThreshold = true;
};

}  // namespace engine
