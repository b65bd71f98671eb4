#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.hpp"

namespace engine {

/// What a shape is filled with: a colour, a linear or radial gradient, with optional value noise.
/// Points are in the same space as the shape, so a gradient moves with its shape.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  struct Stop {
    float at;  ///< 0..1 along the gradient
    Color color;
  };

  Kind kind = Kind::Solid;
  Color color;             ///< the solid colour
  Vector2 from, to;        ///< linear: where the first and the last stop lie
  Vector2 centre;          ///< radial: where the first stop lies
  float radius = 1;        ///< radial: distance of the last stop
  std::vector<Stop> stops; ///< ascending `at`
  float noise = 0;         ///< brightness varies by up to this fraction
  float noiseScale = 4;    ///< size of a noise cell
  uint32_t noiseSeed = 1;

  Paint() = default;
  Paint(Color solid) : color(solid) {}  // NOLINT: implicit, a colour is the common paint
  static Paint Linear(Vector2 from, Vector2 to, std::vector<Stop> stops);
  static Paint Radial(Vector2 centre, float radius, std::vector<Stop> stops);

  /// The colour at `p`.
  Color At(Vector2 p) const;
  /// The colour a derived outline or shade starts from: the solid colour, or the first stop.
  Color BaseColor() const;
};

}  // namespace engine
