/*
 * Queues pushed input by kind and keeps summary flags until EndFrame resets them, and turns pad
 * button names into enum values.
 */
#include "platform/Input.hpp"

#include <algorithm>

namespace engine {

const std::vector<std::string>& PadButtonNames() {
  // In the order of PadButton.
  static const std::vector<std::string> names = {"A",  "B",  "X",     "Y",  "Back", "Guide", "Start", "LS", "RS",
                                                 "LB", "RB", "Up", "Down", "Left", "Right", "LT",    "RT"};
  return names;
}

bool PadButtonByName(const std::string& name, PadButton& button) {
  const auto& names = PadButtonNames();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return false;
  // The index is the enum value: "LB" is at 9, as is LeftShoulder.
  button = static_cast<PadButton>(found - names.begin());
  return true;
}

void Input::PushPointer(PointerEvent event) {
  position_ = event.position;
  if (event.type == PointerEvent::Type::Down) {
    held_ = true;
    anyKeyDown_ = true;
  } else if (event.type == PointerEvent::Type::Up) {
    // After a press and release within one frame this is false, but both events stay queued and
    // anyKeyDown_ stays true.
    held_ = false;
  }
  events_.push_back(event);
}

void Input::PushKey(KeyEvent event) {
  if (event.down) anyKeyDown_ = true;
  keys_.push_back(std::move(event));
}

void Input::PushPad(PadEvent event) {
  if (event.down) anyKeyDown_ = true;
  pad_.push_back(event);
}

void Input::EndFrame() {
  // held_ and position_ are left alone, since a press can span many frames.
  events_.clear();
  keys_.clear();
  wheel_.clear();
  pad_.clear();
  backKeyDown_ = false;
  anyKeyDown_ = false;
}

}  // namespace engine
