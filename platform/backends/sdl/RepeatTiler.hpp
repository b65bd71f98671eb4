#pragma once
#include <vector>

#include "platform/render/DrawList.hpp"

namespace engine {

/// Textures that repeat, for renderers that only sample inside [0, 1]: triangles are cut along the
/// texture's repeats and each piece is moved into the one copy it covers.
class RepeatTiler {
 public:
  /// Triangles (groups of three) drawing the same picture with every uv inside [0, 1].
  static std::vector<DrawVertex> Split(const std::vector<DrawVertex>& triangles);
};

}  // namespace engine
