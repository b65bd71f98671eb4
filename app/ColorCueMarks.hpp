#pragma once
#include "platform/Math.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

/// Stamps the colour-blind aid's shape of `cue`'s colour on a square of `size` centred at `offset`
/// from the centre of `parent`.
void AddColorCueMark(engine::GameObject& parent, engine::Image& cue, engine::Vector2 offset, float size);
