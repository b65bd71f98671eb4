#pragma once
#include <cstdint>

namespace engine {

/// A flag that a widget's look depends on (a button's or a group's `interactable`). It reads and
/// assigns as a bool, and counts its changes, so that the looks are worked out again only in the
/// frames after something they depend on changed instead of for every widget every frame.
class LookSwitch {
 public:
  LookSwitch(bool value = true) : value_(value) {}  // NOLINT: implicit on purpose, like a bool
  LookSwitch(const LookSwitch& other) = default;
  LookSwitch& operator=(const LookSwitch& other) { return *this = static_cast<bool>(other); }
  LookSwitch& operator=(bool value) {
    if (value != value_) {
      value_ = value;
      Changed();
    }
    return *this;
  }
  operator bool() const { return value_; }  // NOLINT: reads as a bool

  /// Moves on with every change of any switch, and with `Changed()`.
  static uint64_t Changes() { return changes_; }
  /// Something else a look depends on changed (a group switched on or off).
  static void Changed() { ++changes_; }

 private:
  bool value_;
  // The interface lives on the game's one thread.
  static inline uint64_t changes_ = 0;
};

}  // namespace engine
