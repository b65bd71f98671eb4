/*
 * Turns JSON documents that describe sprites as stacks of shapes into textures and named sprites
 * registered with a RenderSystem. Parsing goes through DocumentReader, which stops at the first
 * problem with an exception naming the file and the place in it. Painting and registering work on
 * the list made by Pictures: a sprite's resting pose, then its animation frames. Cells,
 * BlankTextures, PaintTextures and RegisterTextures each rebuild that list and match it by index,
 * so the sprites must not change between painting and registering. BuildFolders joins the steps
 * for whole folders, sharing only the painting among threads and skipping it for documents found
 * in the cache.
 */
#include "platform/render/ShapeArt.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/Log.hpp"
#include "platform/ThreadPool.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArtCache.hpp"
#include "platform/storage/JsonNumbers.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace {

// Ordered, so that animations keep the order the author wrote them in.
using Json = nlohmann::ordered_json;

constexpr int kPadding = 2;  // transparent texels between atlas cells, so filtering never bleeds
constexpr int kMaxAtlasWidth = 4096;
constexpr float kMaxPictureTexels = 2048;  // a side of one picture; keeps a typo from eating the memory
constexpr float kDefaultOutline = 1.5f;
constexpr float kOutlineDarkening = 0.45f;

/// Where in a document a value sits, for error messages.
struct Entry {
  // A reference, also passed on to entries made by Child, so the string has to outlive them.
  const std::string& file;
  std::string path;

  // Builds messages such as: a.json: sprite "hero" layer 0: missing "shape". Because it never
  // returns, value-returning readers such as ReadColor and ReadShape can end in a call to it
  // without a return statement.
  [[noreturn]] void Fail(const std::string& problem) const { throw ShapeArt::Error(file + ": " + path + ": " + problem); }
  Entry Child(const std::string& part) const { return {file, path + " " + part}; }
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Doubles as the type check: callers run it before they look up keys, so later code can rely on
// having an object. A misspelt optional key becomes an error here instead of silently taking its
// default. The key "comment" is let through in every object checked this way.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const Entry& entry) {
  if (!object.is_object()) entry.Fail("must be an object");
  for (const auto& item : object.items()) {
    if (item.key() == "comment") continue;
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      entry.Fail("unknown key " + Quoted(item.key()));
    }
  }
}

// The result refers into the given object and stays valid only while that document lives. A key
// holding null counts as present; the caller's own type check has to deal with it.
const Json& Require(const Json& object, const char* key, const Entry& entry) {
  const auto it = object.find(key);
  if (it == object.end()) entry.Fail("missing " + Quoted(key));
  return *it;
}

float Number(const Json& value, const char* key, const Entry& entry) {
  const std::optional<float> number = FiniteFloat(value);
  if (!number) entry.Fail(Quoted(key) + " must be a number within a float's range");
  return *number;
}

// The fallback stands in only for an absent key. A key that is present with a wrong type or an
// unusable number is still an error.
float NumberOr(const Json& object, const char* key, float fallback, const Entry& entry) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : Number(*it, key, entry);
}

float Positive(const Json& object, const char* key, const Entry& entry) {
  const float v = Number(Require(object, key, entry), key, entry);
  // Written as a negated comparison so that a value that compares false with everything, such as
  // NaN, would be refused along with zero and negatives.
  if (!(v > 0)) entry.Fail(Quoted(key) + " must be above 0");
  return v;
}

// The array's length is checked before its elements are touched, which keeps the two index
// accesses in range. Number then checks each value against a float's range.
Vector2 Pair(const Json& value, const char* key, const Entry& entry) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    entry.Fail(Quoted(key) + " must be two numbers [x, y]");
  }
  return {Number(value[0], key, entry), Number(value[1], key, entry)};
}

Vector2 PairOr(const Json& object, const char* key, Vector2 fallback, const Entry& entry) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : Pair(*it, key, entry);
}

// The minimum is what the figure needs to exist: ReadShape asks for 3 points for a polygon and 2
// for a line.
std::vector<Vector2> Points(const Json& object, size_t minimum, const Entry& entry) {
  const Json& value = Require(object, "points", entry);
  if (!value.is_array() || value.size() < minimum) {
    entry.Fail("\"points\" must list at least " + std::to_string(minimum) + " points");
  }
  std::vector<Vector2> points;
  for (const Json& p : value) points.push_back(Pair(p, "points", entry));
  return points;
}

/// Reads one document, holding what later entries refer to: the file name and the palette.
class DocumentReader {
 public:
  // Keeps a reference to the name, so a reader must not outlive it. Parse uses the reader within a
  // single expression.
  DocumentReader(const std::string& file) : file_(file) {}

  // The order matters: the resolution, the default pixels per unit and the palette are stored in
  // members before the first sprite is read, because ReadSprite and the colour readers consult
  // them.
  ShapeArt Read(const Json& document) {
    const Entry entry{file_, "document"};
    CheckKeys(document, {"texture", "repeat", "pixelsPerUnit", "resolution", "palette", "sprites"}, entry);
    ShapeArt art;
    // The default name is the file name without folder and extension: art/tree.json gives "tree".
    // A "texture" key overrides it.
    art.textureName = std::filesystem::path(file_).stem().string();
    if (const auto it = document.find("texture"); it != document.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) entry.Fail("\"texture\" must be a name");
      art.textureName = it->get<std::string>();
    }
    if (const auto it = document.find("repeat"); it != document.end()) {
      if (!it->is_boolean()) entry.Fail("\"repeat\" must be true or false");
      art.repeat = it->get<bool>();
    }
    art.resolution = document.contains("resolution") ? Positive(document, "resolution", entry) : 1;
    if (art.resolution > 16) entry.Fail("\"resolution\" must be at most 16");
    resolution_ = art.resolution;
    defaultPixelsPerUnit_ = document.contains("pixelsPerUnit") ? Positive(document, "pixelsPerUnit", entry) : 100;
    if (const auto it = document.find("palette"); it != document.end()) ReadPalette(*it, entry);
    const Json& sprites = Require(document, "sprites", entry);
    if (!sprites.is_array() || sprites.empty()) entry.Fail("\"sprites\" must list at least one sprite");
    for (size_t i = 0; i < sprites.size(); ++i) art.sprites.push_back(ReadSprite(sprites[i], i));
    // Done last because frame names are put together only while the sprites are read.
    CheckUniqueNames(art, entry);
    return art;
  }

 private:
  // Entries are parsed as colour text only, so one palette entry cannot refer to another by name.
  void ReadPalette(const Json& palette, const Entry& entry) {
    if (!palette.is_object()) entry.Fail("\"palette\" must be an object of colours");
    for (const auto& item : palette.items()) {
      Color c;
      if (!item.value().is_string() || !Color::TryParseHtml(item.value().get<std::string>().c_str(), c)) {
        entry.Child("palette " + Quoted(item.key())).Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      }
      palette_[item.key()] = c;
    }
  }

  // Palette names are tried before colour text, so a palette entry whose name also reads as a
  // colour wins.
  Color ReadColor(const Json& value, const char* key, const Entry& entry) const {
    if (value.is_string()) {
      const std::string text = value.get<std::string>();
      if (const auto it = palette_.find(text); it != palette_.end()) return it->second;
      Color c;
      if (Color::TryParseHtml(text.c_str(), c)) return c;
      entry.Fail(Quoted(key) + ": " + Quoted(text) + " is neither a colour nor a palette name");
    }
    entry.Fail(Quoted(key) + " must be a colour");
  }

  ShapeArt::SpriteArt ReadSprite(const Json& json, size_t index) {
    // Errors point to the sprite by its position, counted from 0, until a usable name is seen. The
    // name is looked up ahead of the checks so that even an unknown-key error can mention it.
    Entry entry{file_, "sprite " + std::to_string(index)};
    if (json.is_object() && json.contains("name") && json["name"].is_string()) {
      entry.path = "sprite " + Quoted(json["name"].get<std::string>());
    }
    CheckKeys(json, {"name", "size", "pivot", "pixelsPerUnit", "layers", "animations"}, entry);
    ShapeArt::SpriteArt sprite;
    const Json& name = Require(json, "name", entry);
    if (!name.is_string() || name.get<std::string>().empty()) entry.Fail("\"name\" must be a name");
    sprite.name = name.get<std::string>();
    sprite.size = Pair(Require(json, "size", entry), "size", entry);
    if (!(sprite.size.x > 0 && sprite.size.y > 0)) entry.Fail("\"size\" must be above 0 in both directions");
    // The limit applies to the longer side after scaling: at resolution 2 a side may be up to 1024
    // units, since 1024 * 2 is exactly 2048.
    if (std::max(sprite.size.x, sprite.size.y) * resolution_ > kMaxPictureTexels) {
      entry.Fail("\"size\" times \"resolution\" must be at most " + std::to_string(int(kMaxPictureTexels)) + " texels");
    }
    sprite.pivot = PairOr(json, "pivot", {0.5f, 0.5f}, entry);
    sprite.pixelsPerUnit = json.contains("pixelsPerUnit") ? Positive(json, "pixelsPerUnit", entry) : defaultPixelsPerUnit_;
    const Json& layers = Require(json, "layers", entry);
    if (!layers.is_array() || layers.empty()) entry.Fail("\"layers\" must list at least one layer");
    // Layers are appended one at a time because ReadLayer searches those already in the sprite for
    // duplicate names and parents. Animations have to follow the whole list, as each frame gets
    // one pose per layer.
    for (size_t i = 0; i < layers.size(); ++i) sprite.layers.push_back(ReadLayer(layers[i], i, sprite, entry));
    if (const auto it = json.find("animations"); it != json.end()) ReadAnimations(*it, sprite, entry);
    return sprite;
  }

  ShapeArt::Layer ReadLayer(const Json& json, size_t index, const ShapeArt::SpriteArt& sprite, const Entry& parent) {
    const bool named = json.is_object() && json.contains("name") && json["name"].is_string();
    const Entry entry = parent.Child("layer " + (named ? Quoted(json["name"].get<std::string>()) : std::to_string(index)));
    // The allowed keys are the union over the shape kinds plus looks and pose. "hidden" is not
    // among them, so a layer can be hidden only by an animation frame.
    CheckKeys(json, {"name", "shape", "rect", "radius", "center", "radii", "angle", "points", "from", "to", "width",
                     "fill", "noise", "outline", "highlight", "shade", "parent", "origin", "move", "rotate", "scale"},
              entry);
    ShapeArt::Layer layer;
    if (const auto it = json.find("name"); it != json.end()) {
      if (!it->is_string()) entry.Fail("\"name\" must be a name");
      layer.name = it->get<std::string>();
      // Unnamed layers never clash, since FindLayer does not match an empty name. They cannot be
      // named as a parent or moved by a frame either.
      if (FindLayer(sprite, layer.name) >= 0) entry.Fail("a layer of this name comes earlier");
    }
    layer.shape = ReadShape(json, entry);
    ReadLooks(json, layer, entry);
    if (const auto it = json.find("parent"); it != json.end()) {
      // Only layers already read can be found, so a parent's index is lower than its child's. That
      // rules out cycles and lets PaintPicture resolve the whole chain in one forward pass.
      layer.parent = it->is_string() ? FindLayer(sprite, it->get<std::string>()) : -1;
      if (layer.parent < 0) entry.Fail("\"parent\" must name an earlier layer");
    }
    const Rect b = layer.shape.Bounds();
    // Scaling and rotation turn about this point. By default it is the centre of the shape's
    // bounds: bounds at (10, 20) of 40 by 10 give (30, 25).
    layer.origin = PairOr(json, "origin", {b.x + b.width / 2, b.y + b.height / 2}, entry);
    layer.pose = ReadPose(json, entry, false);
    return layer;
  }

  Shape ReadShape(const Json& json, const Entry& entry) const {
    const Json& kind = Require(json, "shape", entry);
    // A kind that is not a string matches no branch below and ends in the final error, which then
    // shows its raw JSON.
    const std::string shape = kind.is_string() ? kind.get<std::string>() : "";
    if (shape == "rect") {
      const Json& r = Require(json, "rect", entry);
      if (!r.is_array() || r.size() != 4 || !std::all_of(r.begin(), r.end(), [](const Json& v) { return v.is_number(); })) {
        entry.Fail("\"rect\" must be four numbers [x, y, width, height]");
      }
      return Shape::Rectangle({Number(r[0], "rect", entry), Number(r[1], "rect", entry), Number(r[2], "rect", entry),
                               Number(r[3], "rect", entry)},
                              NumberOr(json, "radius", 0, entry));
    }
    if (shape == "circle") return Shape::Circle(Pair(Require(json, "center", entry), "center", entry), Positive(json, "radius", entry));
    if (shape == "ellipse") {
      return Shape::Ellipse(Pair(Require(json, "center", entry), "center", entry),
                            Pair(Require(json, "radii", entry), "radii", entry), NumberOr(json, "angle", 0, entry));
    }
    if (shape == "polygon") return Shape::Polygon(Points(json, 3, entry));
    // A "line" may have more than two points; it becomes a chain of connected segments of one
    // width.
    if (shape == "line") return Shape::Polyline(Points(json, 2, entry), Positive(json, "width", entry));
    if (shape == "arc") {
      return Shape::Arc(Pair(Require(json, "center", entry), "center", entry), Positive(json, "radius", entry),
                        Number(Require(json, "from", entry), "from", entry), Number(Require(json, "to", entry), "to", entry),
                        Positive(json, "width", entry));
    }
    entry.Fail("unknown shape " + Quoted(kind.is_string() ? shape : kind.dump()) +
               " (rect, circle, ellipse, polygon, line or arc)");
  }

  // The fill has to be read first: the noise is written into that same paint, and an outline
  // without a colour of its own takes a darkened version of the fill's base colour.
  void ReadLooks(const Json& json, ShapeArt::Layer& layer, const Entry& entry) const {
    if (const auto it = json.find("fill"); it != json.end()) {
      layer.fill = ReadPaint(*it, entry);
      layer.filled = true;
    }
    if (const auto it = json.find("noise"); it != json.end()) ReadNoise(*it, layer.fill, entry);
    if (const auto it = json.find("outline"); it != json.end()) {
      const Color derived = Painter::Darker(layer.fill.BaseColor(), kOutlineDarkening);
      // Three forms are accepted: a number sets the width and keeps the derived colour, a string
      // sets the colour at the default width of 1.5, and an object may set either or both.
      if (it->is_number()) {
        layer.outlineWidth = Number(*it, "outline", entry);
        layer.outlineColor = derived;
      } else if (it->is_string()) {
        layer.outlineWidth = kDefaultOutline;
        layer.outlineColor = ReadColor(*it, "outline", entry);
      } else {
        CheckKeys(*it, {"width", "color"}, entry.Child("outline"));
        layer.outlineWidth = NumberOr(*it, "width", kDefaultOutline, entry);
        layer.outlineColor = it->contains("color") ? ReadColor((*it)["color"], "color", entry) : derived;
      }
      // An explicit width of 0 is an error and not a way to switch the outline off; leaving the
      // key out does that.
      if (!(layer.outlineWidth > 0)) entry.Fail("the outline width must be above 0");
    }
    layer.highlight = NumberOr(json, "highlight", 0, entry);
    layer.shade = NumberOr(json, "shade", 0, entry);
    // Shade and highlight do not count as something to draw; a layer needs a fill or an outline to
    // carry them.
    if (!layer.filled && layer.outlineWidth <= 0) entry.Fail("nothing to draw: give a \"fill\" or an \"outline\"");
  }

  Paint ReadPaint(const Json& value, const Entry& entry) const {
    if (value.is_string()) return ReadColor(value, "fill", entry);
    const Entry fill = entry.Child("fill");
    // Exactly one key is required, so the paint kind is unambiguous and the error at the end can
    // safely take the first key. Unlike in objects checked by CheckKeys, a "comment" beside it is
    // refused.
    if (!value.is_object() || value.size() != 1) fill.Fail("must be a colour, {\"linear\": ...} or {\"radial\": ...}");
    if (const auto it = value.find("linear"); it != value.end()) {
      CheckKeys(*it, {"from", "to", "stops"}, fill);
      return Paint::Linear(Pair(Require(*it, "from", fill), "from", fill), Pair(Require(*it, "to", fill), "to", fill),
                           ReadStops(*it, fill));
    }
    if (const auto it = value.find("radial"); it != value.end()) {
      CheckKeys(*it, {"center", "radius", "stops"}, fill);
      return Paint::Radial(Pair(Require(*it, "center", fill), "center", fill), Positive(*it, "radius", fill),
                           ReadStops(*it, fill));
    }
    fill.Fail("unknown paint " + Quoted(value.begin().key()) + " (linear or radial)");
  }

  // A stop is either a bare colour, placed evenly by its index, or a pair [at, colour]. Three bare
  // colours land at 0, 0.5 and 1. The minimum of two stops also keeps the division by size - 1
  // away from zero.
  std::vector<Paint::Stop> ReadStops(const Json& gradient, const Entry& entry) const {
    const Json& stops = Require(gradient, "stops", entry);
    if (!stops.is_array() || stops.size() < 2) entry.Fail("\"stops\" must list at least two colours");
    std::vector<Paint::Stop> out;
    for (size_t i = 0; i < stops.size(); ++i) {
      const Json& s = stops[i];
      if (s.is_array()) {
        if (s.size() != 2) entry.Fail("a stop must be [at, colour]");
        out.push_back({Number(s[0], "stops", entry), ReadColor(s[1], "stops", entry)});
        if (out.back().at < 0 || out.back().at > 1) entry.Fail("a stop must lie at 0 to 1");
      } else {
        out.push_back({float(i) / float(stops.size() - 1), ReadColor(s, "stops", entry)});
      }
      // Compares with the stop before, whichever form either took: in a list of three, a bare
      // colour in the middle sits at 0.5 and fails after a first stop at 0.7. Equal positions are
      // allowed.
      if (out.size() > 1 && out.back().at < out[out.size() - 2].at) entry.Fail("\"stops\" must ascend");
    }
    return out;
  }

  // A plain number sets only the amount and leaves scale and seed as the paint has them. The
  // object form may set each one, with an amount of 0.1 when it is left out.
  static void ReadNoise(const Json& value, Paint& paint, const Entry& entry) {
    if (value.is_number()) {
      paint.noise = Number(value, "noise", entry);
      return;
    }
    CheckKeys(value, {"amount", "scale", "seed"}, entry.Child("noise"));
    paint.noise = NumberOr(value, "amount", 0.1f, entry);
    paint.noiseScale = NumberOr(value, "scale", paint.noiseScale, entry);
    if (const auto it = value.find("seed"); it != value.end()) {
      if (!it->is_number_unsigned()) entry.Fail("\"seed\" must be a whole number of 0 or more");
      paint.noiseSeed = it->get<uint32_t>();
    }
  }

  // Shared by a layer's resting pose and by the changes in animation frames; mayHide is true only
  // for frames. A single number for "scale" applies to both axes, while a pair scales them
  // separately.
  static ShapeArt::Pose ReadPose(const Json& json, const Entry& entry, bool mayHide) {
    ShapeArt::Pose pose;
    pose.move = PairOr(json, "move", {}, entry);
    pose.rotate = NumberOr(json, "rotate", 0, entry);
    if (const auto it = json.find("scale"); it != json.end()) {
      pose.scale = it->is_number() ? Vector2{Number(*it, "scale", entry), Number(*it, "scale", entry)} : Pair(*it, "scale", entry);
    }
    if (const auto it = json.find("hidden"); mayHide && it != json.end()) {
      if (!it->is_boolean()) entry.Fail("\"hidden\" must be true or false");
      pose.hidden = it->get<bool>();
    }
    return pose;
  }

  void ReadAnimations(const Json& animations, ShapeArt::SpriteArt& sprite, const Entry& parent) const {
    if (!animations.is_object()) parent.Fail("\"animations\" must be an object of frame lists");
    for (const auto& item : animations.items()) {
      const Entry entry = parent.Child("animation " + Quoted(item.key()));
      if (!item.value().is_array() || item.value().empty()) entry.Fail("must list at least one frame");
      for (size_t i = 0; i < item.value().size(); ++i) {
        sprite.frames.push_back(ReadFrame(item.value()[i], sprite, entry.Child("frame " + std::to_string(i))));
        // Frames of the different animations go into one flat list, so the animation survives only
        // in the name: sprite "hero", animation "walk", frame 0 becomes "hero_walk_0". Code that
        // looks up sprites by name depends on this pattern.
        sprite.frames.back().name = sprite.name + "_" + item.key() + "_" + std::to_string(i);
      }
    }
  }

  static ShapeArt::Frame ReadFrame(const Json& json, const ShapeArt::SpriteArt& sprite, const Entry& entry) {
    if (!json.is_object()) entry.Fail("must be an object of layer poses");
    ShapeArt::Frame frame;
    // One pose per layer, in layer order, because PaintPicture picks the pose by the layer's
    // index. Layers the frame does not mention keep a default Pose.
    frame.poses.resize(sprite.layers.size());
    for (const auto& item : json.items()) {
      if (item.key() == "comment") continue;
      const int layer = FindLayer(sprite, item.key());
      if (layer < 0) entry.Fail("unknown layer " + Quoted(item.key()));
      const Entry at = entry.Child("layer " + Quoted(item.key()));
      CheckKeys(item.value(), {"move", "rotate", "scale", "hidden"}, at);
      frame.poses[size_t(layer)] = ReadPose(item.value(), at, true);
    }
    return frame;
  }

  // Returns -1 for an unknown or empty name. Callers use that both to reject bad references and,
  // in ReadLayer, to confirm that a name is still free.
  static int FindLayer(const ShapeArt::SpriteArt& sprite, const std::string& name) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < sprite.layers.size(); ++i) {
      if (sprite.layers[i].name == name) return int(i);
    }
    return -1;
  }

  // Covers frame names too, so a sprite called "hero_walk_0" collides with the first "walk" frame
  // of "hero". The check stays within one document; a clash with a sprite already registered is
  // only warned about, in RegisterSprite.
  static void CheckUniqueNames(const ShapeArt& art, const Entry& entry) {
    std::set<std::string> seen;
    for (const std::string& name : art.SpriteNames()) {
      if (!seen.insert(name).second) entry.Fail("two pictures are named " + Quoted(name));
    }
  }

  const std::string& file_;
  std::map<std::string, Color> palette_;
  float resolution_ = 1;
  float defaultPixelsPerUnit_ = 100;
};

// Scaling and rotation happen about the layer's origin and the move comes last, so a layer's own
// scale does not stretch its move: scale 2 with move (10, 0) still shifts by 10.
Painter::Transform PoseTransform(const ShapeArt::Layer& layer, const ShapeArt::Pose& pose) {
  return Painter::Transform::Scale(pose.scale, layer.origin)
      .Then(Painter::Transform::Rotate(pose.rotate, layer.origin))
      .Then(Painter::Transform::Translate(pose.move));
}

// A frame's pose is a change on top of the resting pose and not a replacement: rotations of 10 and
// 5 add up to 15, scales of 2 and 0.5 multiply to 1. A hidden flag on either side hides the
// result.
ShapeArt::Pose Combine(const ShapeArt::Pose& rest, const ShapeArt::Pose& change) {
  return {rest.move + change.move, rest.rotate + change.rotate,
          {rest.scale.x * change.scale.x, rest.scale.y * change.scale.y}, rest.hidden || change.hidden};
}

// The order is what shows: shade and highlight go over the fill, and the outline comes last so
// that they do not tint it.
void PaintLayer(Painter& painter, const ShapeArt::Layer& layer) {
  if (layer.filled) painter.Fill(layer.shape, layer.fill);
  if (layer.shade > 0) painter.Shade(layer.shape, layer.shade);
  if (layer.highlight > 0) painter.Highlight(layer.shape, layer.highlight);
  if (layer.outlineWidth > 0) painter.Stroke(layer.shape, layer.outlineWidth, layer.outlineColor);
}

// Powers of two come back unchanged: 256 stays 256 and 300 becomes 512. Values of 1 or less give
// 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

struct AtlasLayout {
  int width = 0, height = 0;
  std::vector<Vector2> corners;  ///< top left of each cell, in the order the sizes came
};

/// Shelf packing, tallest first: simple and tight enough for a few dozen pictures.
AtlasLayout PackShelves(const std::vector<std::pair<int, int>>& sizes) {
  // Indices are sorted instead of the sizes, so corners can be returned in the caller's order. The
  // result must depend on the sizes alone, because BlankTextures and Cells each compute the layout
  // and have to agree on it.
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  long area = 0;
  int widest = 0;
  for (const auto& [w, h] : sizes) {
    area += long(w + kPadding) * (h + kPadding);
    widest = std::max(widest, w + 2 * kPadding);
  }
  AtlasLayout layout;
  // Aims at a square: the side comes from the total padded area, raised to a power of two and to
  // what the widest picture needs, then capped. Four pictures of 60 by 60 have a padded area of 4
  // * 62 * 62 = 15376, side 124, so the width is 128. They fill two shelves with corners (2, 2),
  // (64, 2), (2, 64) and (64, 64), and the height comes to 126.
  layout.width = std::min(std::max(NextPowerOfTwo(int(std::sqrt(double(area)))), NextPowerOfTwo(widest)),
                          std::max(kMaxAtlasWidth, widest));
  layout.corners.resize(sizes.size());
  int x = kPadding, y = kPadding, shelf = 0;
  for (size_t i : order) {
    // Starts a new shelf when the picture and its right-hand padding no longer fit. The atlas is
    // at least as wide as the widest padded picture, so a picture always fits on a fresh shelf.
    if (x + sizes[i].first + kPadding > layout.width) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    layout.corners[i] = {float(x), float(y)};
    x += sizes[i].first + kPadding;
    shelf = std::max(shelf, sizes[i].second);
  }
  layout.height = y + shelf + kPadding;
  return layout;
}

// Through SafeFile, so a FIFO or device in place of a document is refused instead of waited on.
std::string ReadText(const std::filesystem::path& path) {
  std::string text, why;
  if (SafeFile::ReadAll(path, text, why) != SafeFile::ReadResult::Ok) {
    throw ShapeArt::Error(path.string() + ": cannot be read" + (why.empty() ? "" : " (" + why + ")"));
  }
  return text;
}

}  // namespace

// One image to paint: a sprite in its resting pose or in one frame. It points into the sprites of
// a ShapeArt without owning them, so it must not be kept once those are changed or destroyed.
struct ShapeArt::Picture {
  const SpriteArt* art;
  const Frame* frame;  ///< null: the resting pose
  int width, height;   ///< texels

  const std::string& Name() const { return frame != nullptr ? frame->name : art->name; }
};

// The file name need not exist on disk; it serves for error messages and for the default texture
// name.
ShapeArt ShapeArt::Parse(std::string_view text, const std::string& fileName) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::exception& e) {  // a number beyond a double is out_of_range, not a parse error
    throw ShapeArt::Error(fileName + ": not valid JSON: " + e.what());
  }
  return DocumentReader(fileName).Read(document);
}

ShapeArt ShapeArt::Load(const std::filesystem::path& path) { return Parse(ReadText(path), path.string()); }

std::vector<std::string> ShapeArt::BuildFolder(RenderSystem& render, const std::filesystem::path& folder,
                                               ShapeArtCache* cache) {
  return BuildFolders(render, {folder}, cache);
}

// Folders are taken in the given order and files sorted within each, so when two documents define
// the same sprite the later one wins. Every document is read, checked and painted before the first
// is registered, so a faulty one throws while the render system is still untouched. Returns the
// sprite names in order of registration.
std::vector<std::string> ShapeArt::BuildFolders(RenderSystem& render, const std::vector<std::filesystem::path>& folders,
                                                ShapeArtCache* cache) {
  std::vector<std::filesystem::path> files;
  for (const auto& folder : folders) {
    std::error_code error;
    std::vector<std::filesystem::path> inFolder;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
      if (item.is_regular_file() && item.path().extension() == ".json") inFolder.push_back(item.path());
    }
    // A folder that cannot be opened yields an end iterator, so the loop runs zero times and the
    // failure surfaces here.
    if (error) throw ShapeArt::Error(folder.string() + ": cannot be listed: " + error.message());
    // Directory iteration has no specified order; sorting makes the order of registration
    // repeatable.
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  // Reading, checking and the cache stay on this thread, in order; only the painting is shared out.
  struct Document {
    std::string text;
    ShapeArt art;
    uint64_t key = 0;
    std::vector<Texture> textures;
    bool cached = false;
  };
  std::vector<Document> documents(files.size());
  std::vector<size_t> toPaint;
  const bool caching = cache != nullptr && cache->Enabled();
  for (size_t i = 0; i < files.size(); ++i) {
    Document& d = documents[i];
    d.text = ReadText(files[i]);
    d.art = Parse(d.text, files[i].string());
    if (caching) {
      d.key = ShapeArtCache::Key(d.text);
      // The cache is given blank textures that already carry the names and sizes this document
      // calls for. On a miss they are replaced by painted ones.
      d.textures = d.art.BlankTextures();
      d.cached = cache->Find(d.key, d.textures);
    }
    if (!d.cached) toPaint.push_back(i);
  }
  // Each task writes only to its own document, and the vector is not resized while they run, so no
  // lock is needed. The loop after this reads the results, so the painting has to be finished by
  // then.
  ThreadPool().ForEach(toPaint.size(), [&](size_t n) {
    Document& d = documents[toPaint[n]];
    d.textures = d.art.PaintTextures();
  });
  std::vector<std::string> names;
  for (Document& d : documents) {
    // Storing must come before registering, which moves the textures away. A failed write costs
    // only a warning, since the painted textures are still at hand.
    if (caching && !d.cached && !cache->Store(d.key, d.textures)) {
      Log::Warning("Texture \"" + d.art.textureName + "\" could not be written to the art cache");
    }
    for (const auto& sprite : d.art.RegisterTextures(render, std::move(d.textures))) names.push_back(sprite->name);
  }
  return names;
}

// The text has to be the one this object was parsed from, because the cache key is made from it
// and nothing here compares the two. Without an enabled cache it simply paints.
std::vector<Texture> ShapeArt::TexturesFrom(std::string_view text, ShapeArtCache* cache) const {
  if (cache == nullptr || !cache->Enabled()) return PaintTextures();
  const uint64_t key = ShapeArtCache::Key(text);
  std::vector<Texture> textures = BlankTextures();
  if (cache->Find(key, textures)) return textures;
  textures = PaintTextures();
  if (!cache->Store(key, textures)) Log::Warning("Texture \"" + textureName + "\" could not be written to the art cache");
  return textures;
}

std::vector<std::string> ShapeArt::SpriteNames() const {
  std::vector<std::string> names;
  for (const Picture& p : Pictures()) names.push_back(p.Name());
  return names;
}

std::vector<ShapeArt::Picture> ShapeArt::Pictures() const {
  std::vector<Picture> out;
  for (const SpriteArt& art : sprites) {
    const int width = int(std::ceil(art.size.x * resolution)), height = int(std::ceil(art.size.y * resolution));
    out.push_back({&art, nullptr, width, height});
    for (const Frame& frame : art.frames) out.push_back({&art, &frame, width, height});
  }
  return out;
}

// Paints the layers in document order, later ones on top. The clip confines them to the picture's
// own cell, so a shape that reaches past the sprite's edge does not spill into its neighbours in
// the atlas.
void ShapeArt::PaintPicture(Texture& texture, const Picture& picture, Vector2 corner, bool wrap) const {
  Painter painter(texture);
  painter.clip = {corner.x, corner.y, float(picture.width), float(picture.height)};
  painter.wrap = wrap;
  const Painter::Transform place =
      Painter::Transform::Scale({resolution, resolution}).Then(Painter::Transform::Translate(corner));
  const std::vector<Layer>& layers = picture.art->layers;
  std::vector<Painter::Transform> transforms(layers.size());
  std::vector<bool> hidden(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    const Pose pose = picture.frame != nullptr ? Combine(layer.pose, picture.frame->poses[i]) : layer.pose;
    transforms[i] = PoseTransform(layer, pose);
    hidden[i] = pose.hidden;
    // The parent has a lower index, so its transform and hidden flag are already final and include
    // its own ancestors. A child thus follows the whole chain, and hiding a layer hides everything
    // attached to it.
    if (layer.parent >= 0) {
      transforms[i] = transforms[i].Then(transforms[size_t(layer.parent)]);
      hidden[i] = hidden[i] || hidden[size_t(layer.parent)];
    }
    if (hidden[i]) continue;
    // The step from sprite units to texels is added only for painting. Were it stored in
    // transforms, a child would pick up the resolution and the corner again through its parent.
    painter.transform = transforms[i].Then(place);
    PaintLayer(painter, layer);
  }
}

std::shared_ptr<const Sprite> ShapeArt::RegisterSprite(RenderSystem& render, const Picture& picture,
                                                       const std::shared_ptr<Texture>& texture, Rect rect) const {
  if (render.FindSprite(picture.Name())) Log::Warning("Sprite \"" + picture.Name() + "\" is drawn again and replaced");
  // Pixels per unit grow with the resolution so that the sprite keeps its world size: 64 units at
  // 100 per unit measure 0.64, and at resolution 2 that is 128 texels at 200, again 0.64.
  return render.AddSprite({.name = picture.Name(), .texture = texture, .rect = rect, .pivot = picture.art->pivot,
                           .pixelsPerUnit = picture.art->pixelsPerUnit * resolution});
}

std::vector<std::shared_ptr<const Sprite>> ShapeArt::Build(RenderSystem& render) const {
  return RegisterTextures(render, PaintTextures());
}

// The rectangles in texels, one per picture and in the same order. With repeat each picture has a
// texture to itself and starts at (0, 0); otherwise the corners come from the same packing that
// sized the atlas in BlankTextures.
std::vector<Rect> ShapeArt::Cells(const std::vector<Picture>& pictures) const {
  std::vector<Rect> cells;
  if (repeat) {
    for (const Picture& p : pictures) cells.push_back({0, 0, float(p.width), float(p.height)});
    return cells;
  }
  std::vector<std::pair<int, int>> sizes;
  for (const Picture& p : pictures) sizes.emplace_back(p.width, p.height);
  const AtlasLayout layout = PackShelves(sizes);
  for (size_t i = 0; i < pictures.size(); ++i) {
    cells.push_back({layout.corners[i].x, layout.corners[i].y, float(pictures[i].width), float(pictures[i].height)});
  }
  return cells;
}

// Yields one texture per picture with repeat and a single atlas otherwise. PaintTextures and
// RegisterTextures choose the texture by that same rule, so the three must change together.
std::vector<Texture> ShapeArt::BlankTextures() const {
  const auto blank = [](const std::string& name, int width, int height, bool repeats) {
    return Texture{.name = name, .width = width, .height = height,
                   .pixels = std::vector<uint32_t>(size_t(width) * size_t(height), 0), .repeat = repeats};
  };
  std::vector<Texture> out;
  const std::vector<Picture> pictures = Pictures();
  if (repeat) {
    // Each strip wraps onto itself, so it needs a texture of its own.
    for (const Picture& p : pictures) out.push_back(blank(p.Name(), p.width, p.height, true));
    return out;
  }
  std::vector<std::pair<int, int>> sizes;
  for (const Picture& p : pictures) sizes.emplace_back(p.width, p.height);
  const AtlasLayout layout = PackShelves(sizes);
  out.push_back(blank(textureName, layout.width, layout.height, false));
  return out;
}

std::vector<Texture> ShapeArt::PaintTextures() const {
  std::vector<Texture> textures = BlankTextures();
  const std::vector<Picture> pictures = Pictures();
  const std::vector<Rect> cells = Cells(pictures);
  for (size_t i = 0; i < pictures.size(); ++i) {
    PaintPicture(textures[repeat ? i : 0], pictures[i], {cells[i].x, cells[i].y}, repeat);
  }
  return textures;
}

// Paints the resting pose of one sprite, centred in a square texture that is returned and not
// registered. An unknown name, or a side outside 1 to 2048, throws.
Texture ShapeArt::PaintSquare(std::string_view name, int side) const {
  const auto found = std::find_if(sprites.begin(), sprites.end(), [&](const SpriteArt& s) { return s.name == name; });
  if (found == sprites.end()) throw ShapeArt::Error(textureName + ": no sprite " + Quoted(name));
  if (side <= 0 || side > int(kMaxPictureTexels)) {
    throw ShapeArt::Error(textureName + ": a square of " + std::to_string(side) + " texels cannot be painted");
  }
  // Painted from the shapes at the new scale rather than resampled, so every size stays sharp.
  ShapeArt alone;
  alone.textureName = textureName;
  // Fits the longer side to the square: a sprite of 40 by 20 in a square of 100 gets resolution
  // 2.5, is painted at 100 by 50 and starts 25 texels down.
  alone.resolution = float(side) / std::max(found->size.x, found->size.y);
  // Works on a copy, so this object keeps its frames and its resolution. The picture below points
  // into that copy, which lives until the function returns.
  alone.sprites.push_back(*found);
  alone.sprites.back().frames.clear();
  // Rounding in the float product can land just above the side, and ceil would then add a texel;
  // the minimum keeps the picture inside the square.
  const int width = std::min(side, int(std::ceil(found->size.x * alone.resolution)));
  const int height = std::min(side, int(std::ceil(found->size.y * alone.resolution)));
  const Picture picture{&alone.sprites.back(), nullptr, width, height};
  Texture square{.name = std::string(name), .width = side, .height = side,
                 .pixels = std::vector<uint32_t>(size_t(side) * size_t(side), 0)};
  // Integer division keeps the corner on a whole texel; when the spare space is odd, the extra
  // texel ends up on the right or at the bottom.
  alone.PaintPicture(square, picture, {float((side - width) / 2), float((side - height) / 2)}, false);
  return square;
}

// Takes over the textures, which must come in the number and order of BlankTextures, whether
// painted or loaded from the cache. They are registered first because the sprites hold shared
// pointers to them. The cells are computed again and match the painted ones as long as the
// sprites, the resolution and repeat are unchanged.
std::vector<std::shared_ptr<const Sprite>> ShapeArt::RegisterTextures(RenderSystem& render,
                                                                      std::vector<Texture> textures) const {
  std::vector<std::shared_ptr<Texture>> registered;
  for (Texture& t : textures) registered.push_back(render.AddTexture(std::move(t)));
  const std::vector<Picture> pictures = Pictures();
  const std::vector<Rect> cells = Cells(pictures);
  std::vector<std::shared_ptr<const Sprite>> out;
  for (size_t i = 0; i < pictures.size(); ++i) {
    out.push_back(RegisterSprite(render, pictures[i], registered[repeat ? i : 0], cells[i]));
  }
  return out;
}

}  // namespace engine
