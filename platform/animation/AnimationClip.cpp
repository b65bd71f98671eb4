/*
 * Samples property curves and sprite tracks at a clip time, converts animated properties to and
 * from their authored names, and checks a clip for faults. Both kinds of sampling go through
 * NextKey, which starts from a hint kept by the caller; the overloads without a hint start from
 * zero. Sampling relies on keys in time order, which Validate checks but does not establish, so it
 * belongs before the first sampling.
 */
#include "platform/animation/AnimationClip.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<AnimatedProperty, std::string_view>, 9> PROPERTY_NAMES{{
    {AnimatedProperty::PositionX, "localPosition.x"},
    {AnimatedProperty::PositionY, "localPosition.y"},
    {AnimatedProperty::Rotation, "localRotation"},
    {AnimatedProperty::ScaleX, "localScale.x"},
    {AnimatedProperty::ScaleY, "localScale.y"},
    {AnimatedProperty::ColorR, "color.r"},
    {AnimatedProperty::ColorG, "color.g"},
    {AnimatedProperty::ColorB, "color.b"},
    {AnimatedProperty::ColorA, "color.a"},
}};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// std::to_string gives six decimals; trailing zeros go, but one digit stays after the point, so
// 0.25 reads "0.25 s" and 1 reads "1.0 s".
std::string FormatTime(float time) {
  std::string text = std::to_string(time);
  while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  return text + " s";
}

/// Checks that times rise (or stay) and lie within the clip; `what` names a key by its index.
template <typename Key, typename Namer>
void CheckKeys(const std::vector<Key>& keys, float length, Namer what, std::vector<std::string>& errors) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const float t = keys[i].time;
    const std::string key = what(i) + " at " + FormatTime(t);
    // A key gets one error at most, since order is checked only for a key inside the clip. It is
    // compared with its direct predecessor: times 0, 0.5, 0.2, 0.3 report the 0.2 alone.
    if (t < 0 || t > length) {
      errors.push_back(key + " lies outside the clip (0 to " + FormatTime(length) + ")");
    } else if (i > 0 && t < keys[i - 1].time) {
      errors.push_back(key + " is out of order (after a key at " + FormatTime(keys[i - 1].time) + ")");
    }
  }
}

/// Index of the first key after `time`, as std::upper_bound finds it. Playback mostly stays
/// between the same two keys or moves on by one, so the last answer is tried first.
template <typename Key>
size_t NextKey(const std::vector<Key>& keys, float time, size_t& hint) {
  // The size test comes first, so a hint too large for this list is rejected instead of read. With
  // keys at 0, 0.25 and 0.5, time 0.25 fits index 2.
  const auto fits = [&](size_t i) {
    return i <= keys.size() && (i == 0 || keys[i - 1].time <= time) && (i == keys.size() || time < keys[i].time);
  };
  if (fits(hint)) return hint;
  if (fits(hint + 1)) return ++hint;
  // Reached after a step back, as when a loop wraps, or a skip over several keys.
  hint = static_cast<size_t>(
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) - keys.begin());
  return hint;
}

}  // namespace

std::string_view AnimatedPropertyName(AnimatedProperty property) {
  for (const auto& [p, name] : PROPERTY_NAMES) {
    if (p == property) return name;
  }
  return "?";
}

// Leaves `out` untouched when the name is unknown.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
  for (const auto& [p, n] : PROPERTY_NAMES) {
    if (n == name) {
      out = p;
      return true;
    }
  }
  return false;
}

float PropertyCurve::Evaluate(float time) const {
  size_t hint = 0;
  return Evaluate(time, hint);
}

float PropertyCurve::Evaluate(float time, size_t& hint) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys.front().value;  // most curves hold one value
  const size_t next = NextKey(keys, time, hint);
  if (next == 0) return keys.front().value;
  if (next == keys.size()) return keys.back().value;
  const Keyframe& a = keys[next - 1];
  const Keyframe& b = keys[next];
  // The search ensures a.time <= time < b.time, so the divisor is above zero even where keys share
  // a time. Keys (0, 0) and (0.25, -90) at 0.125 give f = 0.5 and a value of -45.
  const float f = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * f;
}

int SpriteTrack::KeyAt(float time) const {
  size_t hint = 0;
  return KeyAt(time, hint);
}

int SpriteTrack::KeyAt(float time, size_t& hint) const {
  if (keys.empty()) return -1;
  const size_t next = NextKey(keys, time, hint);
  // `next` is also the number of keys at or before the time, so the key being shown is the one
  // before it.
  return next == 0 ? 0 : static_cast<int>(next) - 1;
}

std::vector<std::string> AnimationClip::Validate() const {
  std::vector<std::string> errors;
  // The negated test also catches a NaN length. Checking stops here because the range checks below
  // need a usable length.
  if (!(length > 0)) {
    errors.push_back("length " + FormatTime(length) + " must be more than 0");
    return errors;
  }
  for (const SpriteTrack& track : spriteTracks) {
    const std::string name = "sprite track " + Quoted(track.path);
    CheckKeys(track.keys, length, [&](size_t i) { return name + " key " + std::to_string(i); }, errors);
  }
  for (const PropertyCurve& curve : curves) {
    const std::string name = "curve " + Quoted(curve.path) + " " + std::string(AnimatedPropertyName(curve.property));
    // Evaluate would give 0 for an empty curve and that 0 would be posed; an empty sprite track
    // yields -1 from KeyAt instead, so it is not an error.
    if (curve.keys.empty()) errors.push_back(name + " has no keys");
    CheckKeys(curve.keys, length, [&](size_t i) { return name + " key " + std::to_string(i); }, errors);
  }
  const auto eventName = [&](size_t i) { return "event " + std::to_string(i) + " " + Quoted(events[i].event.function); };
  CheckKeys(events, length, eventName, errors);
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].event.function.empty()) errors.push_back(eventName(i) + " has no function name");
  }
  return errors;
}

}  // namespace engine
