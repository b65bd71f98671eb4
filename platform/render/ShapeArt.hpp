#pragma once
// Pictures drawn from data: a JSON document lists sprites as layers of shapes, and the loader paints
// them (all of a document into one atlas) and registers them by name in the render system.
//
//   {
//     "texture": "figures",          atlas name; default: the file name without its extension
//     "repeat": false,               true: every sprite gets its own repeating texture of its name
//     "pixelsPerUnit": 100,          default of the sprites
//     "resolution": 1,               texels per authored unit: finer pictures from the same numbers
//     "palette": { "skin": "#f2c9a0" },  names usable wherever a colour goes
//     "sprites": [ {
//       "name": "hero", "size": [48, 64], "pivot": [0.5, 0], "pixelsPerUnit": 64,
//       "layers": [ {                  drawn first to last
//         "name": "arm",               needed to animate the layer or to be a parent
//         "shape": "rect"     "rect": [x, y, w, h], "radius": corner radius
//                | "circle"   "center": [x, y], "radius": r
//                | "ellipse"  "center", "radii": [rx, ry], "angle": degrees
//                | "polygon"  "points": [[x, y], ...]
//                | "line"     "points": [[x, y], ...], "width": w          (round ends and joints)
//                | "arc"      "center", "radius", "from", "to" (degrees, 0 right, 90 down), "width"
//         "fill": colour | {"linear": {"from": [x, y], "to": [x, y], "stops": [...]}}
//                        | {"radial": {"center": [x, y], "radius": r, "stops": [...]}}
//                 stops: colours spread evenly, or [[at 0..1, colour], ...]
//         "noise": amount | {"amount": a, "scale": cell size, "seed": n}
//         "outline": width | colour | {"width": w, "color": c}   (default colour: the fill, darker)
//         "highlight": strength, "shade": strength               (light from the upper left, shadow below)
//         "parent": "body",            an earlier layer whose movement this layer follows
//         "origin": [x, y],            where it turns and scales; default: the centre of its shape
//         "move": [dx, dy], "rotate": degrees clockwise, "scale": s | [sx, sy]   its resting pose
//       } ],
//       "animations": { "run": [ { "arm": {"rotate": -30}, "body": {"move": [0, -1]} }, ... ] }
//         frame i of animation "run" is the sprite "hero_run_i": each layer named in the frame adds
//         "move", "rotate", multiplies "scale", or is left out with "hidden": true
//     } ]
//   }
//
// Coordinates are authored units with (0, 0) at the sprite's top left and y down; colours are
// "#RRGGBB" or "#RRGGBBAA" or palette names. Any object may carry a "comment". An unknown key, a
// missing field or a wrong value is a ShapeArt::Error naming the file and the entry.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"
#include "platform/render/Paint.hpp"
#include "platform/render/Shape.hpp"
#include "platform/render/Texture.hpp"

namespace engine {

class RenderSystem;
class ShapeArtCache;

/// A document of shape-drawn sprites, parsed and checked, ready to be painted.
class ShapeArt {
 public:
  /// A document that cannot be used; the message names the file, the entry and the fault.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  /// How a layer sits in one picture: added to its resting pose in animation frames.
  struct Pose {
    Vector2 move;
    float rotate = 0;
    Vector2 scale{1, 1};
    bool hidden = false;
  };
  struct Layer {
    std::string name;
    Shape shape = Shape::Circle({}, 0);
    bool filled = false;
    Paint fill;
    float outlineWidth = 0;
    Color outlineColor;
    float highlight = 0;
    float shade = 0;
    int parent = -1;  ///< index of an earlier layer, or -1
    Vector2 origin;
    Pose pose;
  };
  struct Frame {
    std::string name;
    std::vector<Pose> poses;  ///< one per layer, added to the resting pose
  };
  struct SpriteArt {
    std::string name;
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::vector<Layer> layers;
    std::vector<Frame> frames;
  };

  /// Bump whenever ShapeArt, Painter, Shape or Paint change a single texel of what they draw:
  /// it is part of every art cache key.
  static constexpr int PAINT_VERSION = 1;

  std::string textureName;
  bool repeat = false;
  float resolution = 1;
  std::vector<SpriteArt> sprites;

  /// Parses and checks a document; `fileName` names it in errors and gives the default atlas name.
  static ShapeArt Parse(std::string_view text, const std::string& fileName);
  /// Reads and parses a file; a file that cannot be read is an Error too.
  static ShapeArt Load(const std::filesystem::path& path);
  /// Loads and builds every ".json" document of a folder, in name order; the names registered.
  /// With a cache, documents painted before are read back instead of painted again.
  static std::vector<std::string> BuildFolder(RenderSystem& render, const std::filesystem::path& folder,
                                              ShapeArtCache* cache = nullptr);
  /// BuildFolder over several folders, in order, painting the documents missing from the cache
  /// side by side on every core; the pictures are the same as painted one by one.
  static std::vector<std::string> BuildFolders(RenderSystem& render, const std::vector<std::filesystem::path>& folders,
                                               ShapeArtCache* cache = nullptr);

  /// Names of every picture the document makes, animation frames included, in document order.
  std::vector<std::string> SpriteNames() const;
  /// Paints every picture and registers its texture and sprites; the sprites in document order.
  std::vector<std::shared_ptr<const Sprite>> Build(RenderSystem& render) const;

  /// The textures the document paints into, named and sized but still clear: one atlas, or one
  /// per picture when repeating.
  std::vector<Texture> BlankTextures() const;
  /// BlankTextures with every picture painted in.
  std::vector<Texture> PaintTextures() const;
  /// The sprite `name` in its resting pose, painted afresh to fill a `side` x `side` square (its
  /// longer side across, centred, the rest clear): an application icon at any size. An Error
  /// when the document has no such sprite.
  Texture PaintSquare(std::string_view name, int side) const;
  /// Registers textures made by PaintTextures (or read back from a cache) and their sprites; the
  /// sprites in document order.
  std::vector<std::shared_ptr<const Sprite>> RegisterTextures(RenderSystem& render, std::vector<Texture> textures) const;

 private:
  struct Picture;
  std::vector<Picture> Pictures() const;
  /// The painted textures, read back from `cache` when it holds them for this `text`, else painted
  /// and stored there.
  std::vector<Texture> TexturesFrom(std::string_view text, ShapeArtCache* cache) const;
  /// Where each picture sits in its texture, in the order of Pictures().
  std::vector<Rect> Cells(const std::vector<Picture>& pictures) const;
  /// Paints one picture with its top left at `corner` of the painter's texture.
  void PaintPicture(Texture& texture, const Picture& picture, Vector2 corner, bool wrap) const;
  std::shared_ptr<const Sprite> RegisterSprite(RenderSystem& render, const Picture& picture,
                                         const std::shared_ptr<Texture>& texture, Rect rect) const;
};

}  // namespace engine
