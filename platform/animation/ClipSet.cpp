/*
 * Looks up a clip's replacement by name, keeping the original when the entry is missing or null.
 */
#include "platform/animation/ClipSet.hpp"

namespace engine {

// The result refers to the map's entry or to the argument itself, so copy the pointer if it must
// outlive either.
const std::shared_ptr<const AnimationClip>& ClipSet::Resolve(const std::shared_ptr<const AnimationClip>& original) const {
  if (original == nullptr) return original;
  const auto it = clips.find(original->name);
  return it != clips.end() && it->second != nullptr ? it->second : original;
}

}  // namespace engine
