#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.hpp"

namespace engine {

/// A picture in memory: RGBA, 8 bits a channel, rows from the top. Backends upload it on first use
/// and again whenever `version` changes.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  ///< 0xAABBGGRR (bytes R, G, B, A in memory order)
  uint64_t id = 0;               ///< unique per texture, set by the render system
  uint32_t version = 0;
  bool repeat = false;           ///< sampled with wrap-around (scrolling backgrounds)

  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline uint32_t PackRgba(Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(math::Clamp01(v) * 255.f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

/// A region of a texture drawn as one picture.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                      ///< texels, top-left origin
  Vector2 pivot{0.5f, 0.5f};      ///< fraction of the rect, (0, 0) bottom left
  float pixelsPerUnit = 100.0f;   ///< texels per world unit
};

}  // namespace engine
