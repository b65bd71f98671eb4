#pragma once

namespace engine {

/// Textures, sprites and the draw list of a frame.
class RenderSystem {
 public:
};

}  // namespace engine
