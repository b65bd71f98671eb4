#include "platform/physics/BoxCollider2D.hpp"

#include <cmath>

namespace engine {

void BoxCollider2D::Outline(Vector2 scale, std::vector<Vector2>& out) const {
  out.clear();
  // A mirrored object mirrors where the box sits, not the box itself.
  const float halfWidth = std::abs(size.x * scale.x) / 2;
  const float halfHeight = std::abs(size.y * scale.y) / 2;
  if (2 * halfWidth < minimumSize || 2 * halfHeight < minimumSize) return;
  const Vector2 c{offset.x * scale.x, offset.y * scale.y};
  out.push_back({c.x - halfWidth, c.y - halfHeight});
  out.push_back({c.x + halfWidth, c.y - halfHeight});
  out.push_back({c.x + halfWidth, c.y + halfHeight});
  out.push_back({c.x - halfWidth, c.y + halfHeight});
}

}  // namespace engine
