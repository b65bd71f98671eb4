#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.hpp"
#include "platform/animation/AnimatorController.hpp"

namespace engine {

/// A clip set as written: replacement clips by name, resolved by the library.
struct ClipSetRecord {
  std::string name;
  std::string controller;
  std::vector<std::pair<std::string, std::string>> clips;  ///< original -> replacement
};

/// What one animation file holds, before names across files are resolved.
struct AnimationDocument {
  std::vector<AnimationClip> clips;
  std::vector<AnimatorController> controllers;
  std::vector<ClipSetRecord> clipSets;
};

/// Reads the JSON of an animation file. The format (every key optional unless marked):
///
///   { "clips": [ { "name"*: "Hero_Attack", "length"*: 0.5, "loop": true,
///       "sprites": [ { "path": "", "keys"*: [[0, "hero_attack_0"], [0.25, "hero_attack_1"]] } ],
///       "curves":  [ { "path": "Sword", "property"*: "localRotation", "keys"*: [[0, 0], [0.25, -90]] } ],
///       "events":  [ { "time"*: 0.25, "function"*: "Attack", "float": 0, "int": 0, "string": "" } ] } ],
///     "controllers": [ { "name"*: "Hero", "defaultState": "Idle",
///       "parameters": [ { "name"*: "AttackSpeedMultiplier", "type"*: "float", "default": 1 } ],
///       "states"*: [ { "name"*: "Attack", "clip"*: "Hero_Attack", "speed": 1,
///                      "speedParameter": "AttackSpeedMultiplier", "loop": true } ],
///       "transitions": [ { "from"*: "Any State", "to"*: "Attack", "exitTime": 1,
///                          "canTransitionToSelf": false,
///                          "conditions": [ { "parameter"*: "Attack", "mode"*: "If", "threshold": 0 } ] } ] } ],
///     "clipSets": [ { "name"*: "Hero_Plate", "controller": "Hero",
///                     "clips"*: { "Hero_Attack": "Hero_Plate_Attack" } } ] }
///
/// Paths are "/"-separated child names from the animator's object ("" is the object itself).
/// Properties: localPosition.x, localPosition.y, localRotation, localScale.x, localScale.y,
/// color.r, color.g, color.b, color.a. Parameter types: float, int, bool, trigger. Modes: If,
/// IfNot (bools; triggers take If), Greater, Less, Equals, NotEqual (floats and ints).
/// Unknown keys are errors, so that a misspelt key is not silently ignored.
class AnimationDocumentReader {
 public:
  /// The entries of `text` that are well formed; every problem is added to `errors`, prefixed
  /// with `source` and the entry's name.
  static AnimationDocument Read(std::string_view text, const std::string& source, std::vector<std::string>& errors);
};

}  // namespace engine
