/*
 * Keeps the named textures and sprites and the list of cameras, and turns the scenes into a
 * DrawList. BuildDrawList picks the main camera, walks the active and the persistent scene for
 * sprite and text components, sorts them by layer, order and place in the walk, and maps each
 * through a CameraView onto the canvas. A sprite becomes a quad, or triangles when a repeating
 * texture is tiled or shifted; a text becomes a text command. Items whose box lies off the canvas
 * are left out, and the UI adds its part last.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;
// A tiled renderer is cut at every seam of its texture; this bounds the cells of a runaway size.
constexpr int kMaxTilesPerAxis = 64;

/// A renderer's sprite placed in the world: a rectangle about the pivot, then scale (signed, so
/// flips mirror about the pivot), rotation and position.
struct Placement {
  Vector2 origin;
  float cos = 1, sin = 0;
  Vector2 scale{1, 1};
  Rect local;  ///< world units about the pivot, y up, before scale

  // Scale comes before rotation, so a flip mirrors along the sprite's own axes and not along the
  // world's.
  Vector2 ToWorld(Vector2 p) const {
    const float x = p.x * scale.x, y = p.y * scale.y;
    return {origin.x + x * cos - y * sin, origin.y + x * sin + y * cos};
  }
};

/// The texel region of the sprite as fractions of the texture drawn (top-left origin).
Rect UvRegion(const Sprite& sprite) {
  const Texture* own = sprite.texture.get();
  // Without a usable texture or rect of its own, the sprite covers the whole drawn texture; the
  // size tests also keep the divisions below from dividing by zero.
  if (own == nullptr || own->width <= 0 || own->height <= 0 || sprite.rect.width <= 0) return {0, 0, 1, 1};
  return {sprite.rect.x / own->width, sprite.rect.y / own->height, sprite.rect.width / own->width,
          sprite.rect.height / own->height};
}

// An empty rect stands for the whole texture, and a pixelsPerUnit of 0 or less counts as 100. A
// rect 200 texels wide at 100 per unit is 2 world units wide.
Vector2 SpriteWorldSize(const Sprite& sprite) {
  Vector2 texels{sprite.rect.width, sprite.rect.height};
  if (texels.x <= 0 && sprite.texture) texels = {float(sprite.texture->width), float(sprite.texture->height)};
  const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.f;
  return texels * (1 / ppu);
}

Placement Place(const SpriteRenderer& renderer) {
  const GameObject& object = renderer.gameObject();
  const Sprite& sprite = *renderer.sprite;
  const Vector3 position = object.Position();
  const Vector3 lossy = object.LossyScale();
  const float radians = object.Rotation() * kDegreesToRadians;
  const Vector2 size = renderer.useCustomSize ? renderer.size : SpriteWorldSize(sprite);
  Placement p;
  p.origin = {position.x, position.y};
  p.cos = std::cos(radians);
  p.sin = std::sin(radians);
  // A flip only changes the sign of the scale, so flipping an object that is already mirrored
  // turns it back.
  p.scale = {lossy.x * (renderer.flipX ? -1.f : 1.f), lossy.y * (renderer.flipY ? -1.f : 1.f)};
  // The pivot is a fraction of the size: pivot (0.5, 0) with size 2 x 4 spans x from -1 to 1 and y
  // from 0 to 4 about the origin.
  p.local = {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
  return p;
}

std::array<Vector2, 4> CanvasCorners(const Placement& p, const CameraView& view) {
  const Rect& r = p.local;
  return {view.WorldToCanvas(p.ToWorld({r.x, r.y})), view.WorldToCanvas(p.ToWorld({r.x + r.width, r.y})),
          view.WorldToCanvas(p.ToWorld({r.x + r.width, r.y + r.height})),
          view.WorldToCanvas(p.ToWorld({r.x, r.y + r.height}))};
}

bool OnCanvas(float left, float top, float right, float bottom) {
  return right > 0 && bottom > 0 && left < DrawList::kCanvasWidth && top < DrawList::kCanvasHeight;
}

// Tests the upright box around the corners: a rotated sprite may pass when just its box touches
// the canvas, but one that shows is not dropped.
bool OnCanvas(const std::array<Vector2, 4>& corners) {
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vector2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  return OnCanvas(left, top, right, bottom);
}

DrawCommand QuadCommand(const SpriteRenderer& renderer, const Placement& p, const CameraView& view,
                        const std::shared_ptr<Texture>& texture) {
  const Rect& r = p.local;
  // The command rotates about the centre of `dest`, not about the pivot, so the rectangle's centre
  // is what gets carried through the placement.
  const Vector2 centre = view.WorldToCanvas(p.ToWorld({r.x + r.width / 2, r.y + r.height / 2}));
  const float k = view.UnitsToCanvas();
  const float width = std::abs(r.width * p.scale.x) * k, height = std::abs(r.height * p.scale.y) * k;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Quad;
  c.texture = texture;
  if (texture) {
    const Rect uv = UvRegion(*renderer.sprite);
    // The region is a fraction of the sprite's own texture, scaled here to the texture drawn, so a
    // material texture of another size is sampled at the same relative place.
    c.source = {uv.x * texture->width, uv.y * texture->height, uv.width * texture->width, uv.height * texture->height};
  }
  c.dest = {centre.x - width / 2, centre.y - height / 2, width, height};
  // World rotation turns counter-clockwise with y up; on the canvas that is a clockwise angle of minus it.
  c.rotation = -std::atan2(p.sin, p.cos) / kDegreesToRadians;
  // The sizes above dropped the sign of the scale; it survives only in these two flags.
  c.flipX = p.scale.x < 0;
  c.flipY = p.scale.y < 0;
  c.color = renderer.color;
  return c;
}

/// Seams of a wrapped texture coordinate running from `start` for `span` tiles: the pieces between
/// whole numbers, as (fraction along the span, fraction within the tile) pairs at each end.
struct Piece {
  float from, to;          ///< along the renderer, 0..1
  float tileFrom, tileTo;  ///< within the texture region, 0..1
};

std::vector<Piece> Pieces(float start, float span) {
  std::vector<Piece> out;
  if (span <= 0) return out;
  // The ends are still divided by the reduced span, so a larger size fills the whole renderer with
  // fewer, stretched tiles.
  span = std::min(span, float(kMaxTilesPerAxis));
  const float end = start + span;
  // A start between whole numbers cuts 64 tiles into 65 pieces, hence `<=`. The count also ends
  // the loop if `u` is so large that adding 1 no longer changes it.
  for (float u = start; u < end && out.size() <= size_t(kMaxTilesPerAxis);) {
    const float tile = std::floor(u);
    const float next = std::min(tile + 1, end);
    out.push_back({(u - start) / span, (next - start) / span, u - tile, next - tile});
    u = next;
  }
  return out;
}

/// Triangles of a repeating texture whose coordinates are shifted by the material offset (and tiled
/// by a custom size). The quad is cut at every seam so each piece samples inside the sprite's region:
/// backends need no wrap-around sampling, and a repeating sprite may sit in an atlas.
DrawCommand TiledCommand(const SpriteRenderer& renderer, const Placement& p, const CameraView& view,
                         const std::shared_ptr<Texture>& texture) {
  const Sprite& sprite = *renderer.sprite;
  const Vector2 tileSize = SpriteWorldSize(sprite);
  // A custom size of 6 x 2 over a 2 x 2 tile gives 3 x 1 tiles. Without a custom size there is one
  // tile, which the offset alone can split.
  const Vector2 tiles = renderer.useCustomSize && tileSize.x > 0 && tileSize.y > 0
                            ? Vector2{renderer.size.x / tileSize.x, renderer.size.y / tileSize.y}
                            : Vector2{1, 1};
  const Vector2 offset = renderer.material.mainTextureOffset;
  const Rect uv = UvRegion(sprite);
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  c.texture = texture;
  c.color = renderer.color;
  const Rect& r = p.local;
  auto vertex = [&](float fx, float fy, float tu, float tv) {
    const Vector2 canvas = view.WorldToCanvas(p.ToWorld({r.x + fx * r.width, r.y + fy * r.height}));
    // Texture offsets count up the picture; texture rows count down.
    return DrawVertex{canvas, {uv.x + tu * uv.width, uv.y + (1 - tv) * uv.height}, renderer.color};
  };
  for (const Piece& px : Pieces(offset.x, tiles.x)) {
    for (const Piece& py : Pieces(offset.y, tiles.y)) {
      const DrawVertex a = vertex(px.from, py.from, px.tileFrom, py.tileFrom);
      const DrawVertex b = vertex(px.to, py.from, px.tileTo, py.tileFrom);
      const DrawVertex d = vertex(px.to, py.to, px.tileTo, py.tileTo);
      const DrawVertex e = vertex(px.from, py.to, px.tileFrom, py.tileTo);
      // Two triangles share the diagonal from a to d. Neighbouring cells share no vertices,
      // because texture coordinates jump from one end of the region to the other at a seam.
      c.vertices.insert(c.vertices.end(), {a, b, d, a, d, e});
    }
  }
  return c;
}

void AppendSprite(const SpriteRenderer& renderer, const CameraView& view, DrawList& list) {
  if (!renderer.sprite) return;
  const Placement p = Place(renderer);
  // A zero scale or size has no area to draw, and a zero scale would also lose the sign that the
  // flips are read from.
  if (p.scale.x == 0 || p.scale.y == 0 || p.local.width == 0 || p.local.height == 0) return;
  if (!OnCanvas(CanvasCorners(p, view))) return;
  const std::shared_ptr<Texture>& texture =
      renderer.material.mainTexture ? renderer.material.mainTexture : renderer.sprite->texture;
  // A custom size on a texture that does not repeat takes the quad path, which stretches the
  // picture over that size; a material offset has no effect there.
  const bool tiled = renderer.material.mainTextureOffset != Vector2{} || renderer.useCustomSize;
  if (texture && texture->repeat && tiled) {
    list.commands.push_back(TiledCommand(renderer, p, view, texture));
  } else {
    list.commands.push_back(QuadCommand(renderer, p, view, texture));
  }
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter counts
// once.
size_t CodePoints(const std::string& text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

void AppendText(const TextMesh& mesh, const CameraView& view, DrawList& list) {
  if (mesh.text.empty()) return;
  const GameObject& object = mesh.gameObject();
  const Vector3 position = object.Position();
  // Only the vertical scale sizes the text; its absolute value keeps the size positive on a
  // mirrored object.
  const float fontSize = mesh.fontSize * std::abs(object.LossyScale().y) * view.UnitsToCanvas();
  if (fontSize <= 0) return;
  // The backend measures the text; this box only has to hold it, centred on the object.
  const float width = fontSize * (0.7f * float(CodePoints(mesh.text)) + 1);
  const float height = fontSize * 1.5f;
  const Vector2 centre = view.WorldToCanvas({position.x, position.y});
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.dest = {centre.x - width / 2, centre.y - height / 2, width, height};
  if (!OnCanvas(c.dest.x, c.dest.y, c.dest.x + width, c.dest.y + height)) return;
  c.text = mesh.text;
  c.fontSize = fontSize;
  c.color = mesh.color;
  c.bold = mesh.bold;
  c.wrap = false;
  c.owner = &object;
  if (mesh.outlineWidth > 0) {
    c.outlineWidth = mesh.outlineWidth * std::abs(object.LossyScale().y) * view.UnitsToCanvas();
    c.outlineColor = mesh.outlineColor;
    // The outline takes on the text's alpha, so both fade out together.
    c.outlineColor.a *= mesh.color.a;
  }
  list.commands.push_back(std::move(c));
}

}  // namespace

// One drawable component with its sort keys. Exactly one of `sprite` and `text` is set; the
// pointers are borrowed from the scene and serve only while one list is built.
struct RenderSystem::WorldItem {
  int rank;
  int order;
  size_t sequence;
  const SpriteRenderer* sprite;
  const TextMesh* text;
};

// The id is set before the texture is shared. A second texture of the same name replaces the first
// in the map, while whoever still holds the first keeps it alive.
std::shared_ptr<Texture> RenderSystem::AddTexture(Texture texture) {
  texture.id = ++lastTextureId_;
  auto shared = std::make_shared<Texture>(std::move(texture));
  textures_[shared->name] = shared;
  return shared;
}

std::shared_ptr<Texture> RenderSystem::FindTexture(std::string_view name) const {
  auto it = textures_.find(std::string(name));
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<const Sprite> RenderSystem::AddSprite(Sprite sprite) {
  auto shared = std::make_shared<const Sprite>(std::move(sprite));
  sprites_[shared->name] = shared;
  return shared;
}

std::shared_ptr<const Sprite> RenderSystem::FindSprite(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : it->second;
}

// The list holds plain pointers without owning them, so a camera must be removed before it dies.
// Adding one twice leaves a single entry, which keeps it from tying with itself in MainCamera.
void RenderSystem::AddCamera(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

// The greatest depth wins among usable cameras of the active and persistent scenes. Depths 0, 2, 2
// end in a tie, while 1, 1, 2 do not, since a deeper camera clears the flag. Only a tie needs the
// scene walk, because this list is not in scene order.
Camera* RenderSystem::MainCamera(Engine& engine) const {
  const Scene* active = engine.scenes.ActiveScene();
  const Scene* persistent = &engine.scenes.PersistentScene();
  Camera* best = nullptr;
  bool tie = false;
  for (Camera* camera : cameras_) {
    if (!camera->IsActiveAndEnabled() || camera->gameObject().IsDestroyed()) continue;
    const Scene* scene = &camera->gameObject().GetScene();
    if (scene != active && scene != persistent) continue;
    if (best == nullptr || camera->depth > best->depth) {
      best = camera;
      tie = false;
    } else if (camera->depth == best->depth) {
      tie = true;
    }
  }
  return tie ? MainCameraInSceneOrder(engine) : best;
}

Camera* RenderSystem::MainCameraInSceneOrder(Engine& engine) const {
  Camera* best = nullptr;
  auto search = [&](const Scene& scene) {
    for (const auto& root : scene.Roots()) {
      if (root->IsDestroyed()) continue;
      for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
        // The strict comparison keeps the first camera met at a given depth, so the active scene
        // wins ties over the persistent one.
        if (camera->IsActiveAndEnabled() && (best == nullptr || camera->depth > best->depth)) best = camera;
      }
    }
  };
  if (const Scene* active = engine.scenes.ActiveScene()) search(*active);
  search(engine.scenes.PersistentScene());
  return best;
}

// Known layers get even ranks, which leaves an odd rank free after each. With "Default" at index
// 1, an unknown layer gets 3, between "Default" at 2 and the next layer at 4.
int RenderSystem::LayerRank(const std::string& layer) const {
  const auto at = [&](std::string_view name) {
    return int(std::find(sortingLayers.begin(), sortingLayers.end(), name) - sortingLayers.begin());
  };
  const int index = at(layer);
  if (index < int(sortingLayers.size())) return 2 * index;
  // The insert succeeds only for a new name, so each unknown layer is reported once and not on
  // every list built.
  if (reportedLayers_.insert(layer).second) {
    Log::Warning("Unknown sorting layer \"" + layer + "\"; drawn after \"Default\"");
  }
  return 2 * at("Default") + 1;
}

// An inactive object hides its whole subtree, while a disabled component hides only itself.
// Parents are collected before their children, and `out.size()` records that order as the
// sequence.
void RenderSystem::CollectWorld(const GameObject& object, std::vector<WorldItem>& out) const {
  if (object.IsDestroyed() || !object.activeSelf()) return;
  for (const auto& component : object.Components()) {
    if (!component->enabled() || component->IsDestroyed()) continue;
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
      out.push_back({LayerRank(sprite->sortingLayerName), sprite->sortingOrder, out.size(), sprite, nullptr});
    } else if (const auto* text = dynamic_cast<const TextMesh*>(component.get())) {
      out.push_back({LayerRank(text->sortingLayerName), text->sortingOrder, out.size(), nullptr, text});
    }
  }
  for (const auto& child : object.Children()) CollectWorld(*child, out);
}

// Without a main camera the world is skipped and the clear colour stays black, but the UI is still
// asked for its commands.
DrawList RenderSystem::BuildDrawList(Engine& engine) const {
  DrawList list;
  if (const Camera* camera = MainCamera(engine)) {
    list.clearColor = camera->backgroundColor;
    std::vector<WorldItem> items;
    auto collect = [&](const Scene& scene) {
      for (const auto& root : scene.Roots()) CollectWorld(*root, items);
    };
    if (const Scene* active = engine.scenes.ActiveScene()) collect(*active);
    collect(engine.scenes.PersistentScene());
    // std::sort does not keep equal items in order; the unique sequence settles ties, so
    // overlapping items with equal layer and order do not swap between frames.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.rank != b.rank) return a.rank < b.rank;
      if (a.order != b.order) return a.order < b.order;
      return a.sequence < b.sequence;
    });
    const CameraView view(*camera);
    for (const WorldItem& item : items) {
      if (item.sprite != nullptr) AppendSprite(*item.sprite, view, list);
      if (item.text != nullptr) AppendText(*item.text, view, list);
    }
  }
  // Called after the world's commands are in the list, so what the UI appends follows them.
  engine.Ui().AppendDrawList(list);
  return list;
}

}  // namespace engine
