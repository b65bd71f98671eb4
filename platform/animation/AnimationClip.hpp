#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

/// Which value a property curve drives on its target object.
enum class AnimatedProperty {
  PositionX,  ///< "localPosition.x"
  PositionY,  ///< "localPosition.y"
  Rotation,   ///< "localRotation", degrees
  ScaleX,     ///< "localScale.x"
  ScaleY,     ///< "localScale.y"
  ColorR,     ///< "color.r" of the target's SpriteRenderer
  ColorG,     ///< "color.g"
  ColorB,     ///< "color.b"
  ColorA,     ///< "color.a", the renderer's opacity
};

/// The authored name of a property ("localScale.x"), and back; false for an unknown name.
std::string_view AnimatedPropertyName(AnimatedProperty property);
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);

/// A value at a time of the clip.
struct Keyframe {
  float time = 0;
  float value = 0;
};

/// A property of the object at `path` (relative to the animator's object, "" for the object
/// itself), interpolated linearly between keys and held before the first and after the last.
struct PropertyCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<Keyframe> keys;

  /// The value at `time`; two keys at the same time make a jump, the later key winning from then on.
  float Evaluate(float time) const;
  /// The same, starting the search from `hint`, which it updates: a player keeps one per curve.
  float Evaluate(float time, size_t& hint) const;
};

/// A sprite shown from `time` on, until the next key.
struct SpriteKey {
  float time = 0;
  std::string sprite;
};

/// The sprites shown by the SpriteRenderer of the object at `path`, or by its Image when it has
/// no renderer (a figure in a menu).
struct SpriteTrack {
  std::string path;
  std::vector<SpriteKey> keys;

  /// Index of the last key at or before `time` (the first key before any), or -1 with no keys.
  int KeyAt(float time) const;
  /// The same, starting the search from `hint`, which it updates.
  int KeyAt(float time, size_t& hint) const;
};

/// An event raised when playback passes `time`.
struct ClipEvent {
  float time = 0;
  AnimationEvent event;
};

/// A named piece of animation: sprite tracks, property curves and events over `length` seconds.
/// Keys and events are kept in time order; several events may share a time.
struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<SpriteTrack> spriteTracks;
  std::vector<PropertyCurve> curves;
  std::vector<ClipEvent> events;

  /// Problems that make the clip unusable (length, keys out of order or outside the clip), each
  /// naming the track or event; empty when the clip is sound.
  std::vector<std::string> Validate() const;
};

}  // namespace engine
