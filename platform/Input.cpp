/*
 * Collects pointer events and key flags for one frame; EndFrame clears them, while the held state
 * and last position carry over.
 */
#include "platform/Input.hpp"

namespace engine {

void Input::PushPointer(PointerEvent event) {
  position_ = event.position;
  if (event.type == PointerEvent::Type::Down) {
    held_ = true;
    anyKeyDown_ = true;
  } else if (event.type == PointerEvent::Type::Up) {
    held_ = false;
  }
  events_.push_back(event);
}

void Input::EndFrame() {
  events_.clear();
  backKeyDown_ = false;
  anyKeyDown_ = false;
}

}  // namespace engine
