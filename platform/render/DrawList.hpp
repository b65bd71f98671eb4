#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/render/Texture.hpp"

namespace engine {

class GameObject;

/// One vertex of a drawn triangle list: canvas position, texel coordinate (0..1) and tint.
struct DrawVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

/// What a backend draws. Coordinates are canvas units of the 540 x 960 picture, origin at the top
/// left, y down; the backend scales them into the letterboxed viewport.
struct DrawCommand {
  enum class Kind { Quad, Triangles, Text };
  Kind kind = Kind::Quad;

  // Quad: `source` of `texture` (texels; whole texture if empty) into `dest`, rotated by
  // `rotation` degrees clockwise about the centre of `dest`, tinted by `color`. No texture: a solid
  // rectangle of `color`.
  std::shared_ptr<const Texture> texture;
  Rect source;
  Rect dest;
  float rotation = 0;
  bool flipX = false;
  bool flipY = false;
  Color color;

  // Triangles: `vertices` in groups of three, textured by `texture` when set.
  std::vector<DrawVertex> vertices;

  // Text: `text` (UTF-8) laid out in `dest` at `fontSize` canvas units, tinted by `color`.
  std::string text;
  float fontSize = 24;
  int horizontalAlign = 1;  ///< 0 left, 1 centre, 2 right
  int verticalAlign = 1;    ///< 0 top, 1 middle, 2 bottom
  bool bold = false;
  bool wrap = true;
  /// Drawn first in `outlineColor`, `outlineWidth` canvas units around every glyph; 0: none.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();

  // Drawing is cut to `clipRect` when `clip` is set (scroll views, masks).
  bool clip = false;
  Rect clipRect;

  /// The object whose component made the command, so a tool can name what it measures; may be null.
  const GameObject* owner = nullptr;
};

struct DrawList {
  static constexpr float kCanvasWidth = 540.0f;
  static constexpr float kCanvasHeight = 960.0f;

  Color clearColor = Color::Black();
  std::vector<DrawCommand> commands;
};

}  // namespace engine
