/*
 * Cuts triangles along whole-number uv lines and shifts the pieces back into 0 to 1. SplitTriangle
 * finds the grid of cells that a triangle's uv range covers, ClipToCell trims a copy of it to each
 * cell, and EmitShifted subtracts the cell's corner and turns the trimmed polygon back into
 * triangles. Positions and colours are interpolated at the cuts along with the uvs.
 */
#include "platform/backends/sdl/RepeatTiler.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// More copies than this across one triangle is a mistake upstream, not a floor of tiles.
constexpr int kMaxRepeatsPerAxis = 256;

using Polygon = std::vector<DrawVertex>;

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return {math::Lerp(a.position, b.position, t), math::Lerp(a.uv, b.uv, t), math::Lerp(a.color, b.color, t)};
}

// Signed distance of a vertex inside one edge of a cell: uv.u >= bound, or <= when `upper`.
float Inside(const DrawVertex& v, bool alongU, float bound, bool upper) {
  const float c = alongU ? v.uv.x : v.uv.y;
  return upper ? bound - c : c - bound;
}

// One Sutherland-Hodgman pass; every attribute is affine over the triangle, so lerping is exact.
Polygon ClipEdge(const Polygon& in, bool alongU, float bound, bool upper) {
  Polygon out;
  for (size_t i = 0; i < in.size(); ++i) {
    const DrawVertex& a = in[i];
    const DrawVertex& b = in[(i + 1) % in.size()];
    const float da = Inside(a, alongU, bound, upper);
    const float db = Inside(b, alongU, bound, upper);
    if (da >= 0) out.push_back(a);
    // The ends lie on opposite sides, so da - db is never zero: da = 0.25 and db = -0.75 cut the
    // edge a quarter of the way from a to b.
    if ((da >= 0) != (db >= 0)) out.push_back(Lerp(a, b, da / (da - db)));
  }
  return out;
}

Polygon ClipToCell(Polygon polygon, float u, float v) {
  polygon = ClipEdge(polygon, true, u, false);
  polygon = ClipEdge(polygon, true, u + 1, true);
  polygon = ClipEdge(polygon, false, v, false);
  return ClipEdge(polygon, false, v + 1, true);
}

void EmitShifted(const Polygon& polygon, float u, float v, std::vector<DrawVertex>& out) {
  auto shifted = [&](DrawVertex p) {
    // The clamp absorbs rounding that would leave a corner on a cut slightly outside the range.
    p.uv = {math::Clamp01(p.uv.x - u), math::Clamp01(p.uv.y - v)};
    return p;
  };
  // A fan from the first corner suffices because a clipped triangle stays convex; five corners
  // give three triangles.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    out.push_back(shifted(polygon[0]));
    out.push_back(shifted(polygon[i]));
    out.push_back(shifted(polygon[i + 1]));
  }
}

void SplitTriangle(const DrawVertex* t, std::vector<DrawVertex>& out) {
  const float minU = std::min({t[0].uv.x, t[1].uv.x, t[2].uv.x});
  const float maxU = std::max({t[0].uv.x, t[1].uv.x, t[2].uv.x});
  const float minV = std::min({t[0].uv.y, t[1].uv.y, t[2].uv.y});
  const float maxV = std::max({t[0].uv.y, t[1].uv.y, t[2].uv.y});
  const float firstU = std::floor(minU);
  const float firstV = std::floor(minV);
  // A range from -0.25 to 1.5 starts at cell -1 and needs ceil(2.5) = 3 cells. The lower limit of
  // 1 keeps a triangle whose u is the same whole number at every corner.
  const int cellsU = std::clamp(static_cast<int>(std::ceil(maxU - firstU)), 1, kMaxRepeatsPerAxis);
  const int cellsV = std::clamp(static_cast<int>(std::ceil(maxV - firstV)), 1, kMaxRepeatsPerAxis);
  const Polygon triangle{t[0], t[1], t[2]};
  if (cellsU == 1 && cellsV == 1) return EmitShifted(triangle, firstU, firstV, out);
  for (int j = 0; j < cellsV; ++j) {
    for (int i = 0; i < cellsU; ++i) {
      const Polygon piece = ClipToCell(triangle, firstU + i, firstV + j);
      // The grid covers the bounding box, so some cells miss the triangle and leave too few
      // corners to draw.
      if (piece.size() >= 3) EmitShifted(piece, firstU + i, firstV + j, out);
    }
  }
}
}  // namespace

std::vector<DrawVertex> RepeatTiler::Split(const std::vector<DrawVertex>& triangles) {
  std::vector<DrawVertex> out;
  out.reserve(triangles.size());
  // One or two vertices left over at the end make no triangle and are ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) SplitTriangle(&triangles[i], out);
  return out;
}

}  // namespace engine
