#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/animation/AnimationClip.hpp"

namespace engine {

/// Replacement clips for a controller's states, by the name of the clip they replace: the same
/// graph and timing with other pictures (the hero's armor sets).
class ClipSet {
 public:
  std::string name;
  std::string controller;  ///< the controller it was made for; empty: any
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;

  /// The clip to play in place of `original`: its replacement, or `original` itself.
  const std::shared_ptr<const AnimationClip>& Resolve(const std::shared_ptr<const AnimationClip>& original) const;
};

}  // namespace engine
