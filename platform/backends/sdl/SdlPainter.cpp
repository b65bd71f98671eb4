/*
 * Draws a DrawList through an SDL renderer in list order, so later commands cover earlier ones.
 * Paint first works out the letterboxed picture and its scale, which ToPixels then applies to
 * canvas coordinates. Most quads use SDL's rectangle calls; rotated solid quads, and quads whose
 * repeating texture runs past its edge, become triangles and take the DrawTriangles path. Textures
 * and rendered texts come from two caches, which are told at the end of Paint that the frame is
 * over.
 */
#include "platform/backends/sdl/SdlPainter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl/Letterbox.hpp"
#include "platform/backends/sdl/RepeatTiler.hpp"

namespace engine {

namespace {
// Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. Clamping first keeps values outside 0
// to 1 from overflowing the byte.
Uint8 Byte(float v) { return static_cast<Uint8>(math::Clamp01(v) * 255.f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
  return out;
}

// The smallest whole-pixel rectangle that covers r. With x 10.4 and width 5.2 the edges go to 10
// and 16, so the width is 6.
SDL_Rect Outer(const SDL_FRect& r) {
  const int left = static_cast<int>(std::floor(r.x));
  const int top = static_cast<int>(std::floor(r.y));
  return {left, top, static_cast<int>(std::ceil(r.x + r.w)) - left, static_cast<int>(std::ceil(r.y + r.h)) - top};
}

// An empty source stands for the whole texture. The command must have a texture.
Rect SourceOf(const DrawCommand& command) {
  const Texture& t = *command.texture;
  if (command.source.width <= 0 || command.source.height <= 0) return {0, 0, float(t.width), float(t.height)};
  return command.source;
}

bool InsideTexture(const Rect& source, const Texture& t) {
  return source.x >= 0 && source.y >= 0 && source.x + source.width <= t.width && source.y + source.height <= t.height;
}

// With start 100, room 200 and size 50, align 0 gives 100, 1 gives 175 and 2 or more gives 250.
float Aligned(int align, float start, float room, float size) {
  if (align <= 0) return start;
  if (align == 1) return start + (room - size) / 2;
  return start + room - size;
}
}  // namespace

// The renderer is not owned here and must outlive this painter, whose two caches are built on it
// as well.
SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlTextCache::FontFiles fonts)
    : renderer_(renderer), textures_(renderer), texts_(renderer, std::move(fonts)) {}

void SdlPainter::Paint(const DrawList& list, int outputWidth, int outputHeight, const TextProbe& probe) {
  // Set before anything is drawn, since Clear, ApplyClip and the draw methods convert with these
  // values.
  picture_ = Letterbox::PictureInPixels(outputWidth, outputHeight);
  scaleX_ = picture_.width / DrawList::kCanvasWidth;
  scaleY_ = picture_.height / DrawList::kCanvasHeight;
  Clear(list.clearColor);
  for (size_t index = 0; index < list.commands.size(); ++index) {
    const DrawCommand& command = list.commands[index];
    ApplyClip(command);
    switch (command.kind) {
      case DrawCommand::Kind::Quad: DrawQuad(command); break;
      case DrawCommand::Kind::Triangles: DrawTriangles(command.vertices, command.texture); break;
      case DrawCommand::Kind::Text: DrawText(command, index, probe); break;
    }
  }
  // The clip belongs to the renderer and would otherwise stay in force for whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  textures_.DropUnused();
  texts_.EndFrame();
}

void SdlPainter::Clear(Color clearColor) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The whole output goes black first, which gives the bars, then the picture area gets the clear
  // colour. That colour's alpha is ignored.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Color c = ToSdl(clearColor);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  const SDL_Rect picture = Outer(ToPixels(Rect{0, 0, DrawList::kCanvasWidth, DrawList::kCanvasHeight}));
  SDL_RenderFillRect(renderer_, &picture);
}

// Everything is cut to the picture, so nothing drawn off the canvas shows on the bars.
void SdlPainter::ApplyClip(const DrawCommand& command) {
  const SDL_Rect picture = Outer(ToPixels(Rect{0, 0, DrawList::kCanvasWidth, DrawList::kCanvasHeight}));
  const SDL_Rect clip = command.clip ? Intersect(picture, Outer(ToPixels(command.clipRect))) : picture;
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlPainter::DrawQuad(const DrawCommand& command) {
  if (!command.texture) return DrawSolidQuad(command);
  SDL_Texture* texture = textures_.Get(command.texture);
  if (texture == nullptr) return;
  // SDL's copy call cannot wrap around, so a source that leaves the texture is tiled as triangles:
  // 64 pixels from x 32 of a texture 64 wide end at 96. A source wholly inside keeps the direct
  // copy.
  if (command.texture->repeat && !InsideTexture(SourceOf(command), *command.texture)) {
    return DrawTriangles(QuadVertices(command), command.texture);
  }
  DrawTexturedQuad(command, texture);
}

void SdlPainter::DrawSolidQuad(const DrawCommand& command) {
  // SDL's rectangle fill cannot turn, so a rotated quad goes as two untextured triangles.
  if (command.rotation != 0) return DrawTriangles(QuadVertices(command), nullptr);
  const SDL_Color c = ToSdl(command.color);
  // Clear leaves blending off, so it is switched on here for translucent colours.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect dest = ToPixels(command.dest);
  SDL_RenderFillRectF(renderer_, &dest);
}

void SdlPainter::DrawTexturedQuad(const DrawCommand& command, SDL_Texture* texture) {
  const Rect s = SourceOf(command);
  const SDL_Rect source{static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)),
                        static_cast<int>(std::lround(s.width)), static_cast<int>(std::lround(s.height))};
  const SDL_FRect dest = ToPixels(command.dest);
  const SDL_Color c = ToSdl(command.color);
  // The tint stays on the cached texture after the draw, so each draw has to set both values.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
  // A null centre turns the quad about the middle of dest, as QuadVertices does.
  SDL_RenderCopyExF(renderer_, texture, &source, &dest, command.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::DrawTriangles(const std::vector<DrawVertex>& vertices, const std::shared_ptr<const Texture>& texture) {
  SDL_Texture* sdlTexture = texture ? textures_.Get(texture) : nullptr;
  // Without this, a texture that could not be had would leave the triangles filled with plain
  // colour.
  if (texture && sdlTexture == nullptr) return;
  // The renderer clamps uv to the edge, so a repeating texture is cut into its copies first.
  std::vector<DrawVertex> split;
  if (texture && texture->repeat) split = RepeatTiler::Split(vertices);
  const std::vector<DrawVertex>& drawn = texture && texture->repeat ? split : vertices;
  scratch_.clear();
  for (const DrawVertex& v : drawn) scratch_.push_back({ToPixels(v.position), ToSdl(v.color), {v.uv.x, v.uv.y}});
  if (scratch_.empty()) return;
  // Rounded down to whole triangles: 7 vertices draw 2 triangles and the last one is left out.
  SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(scratch_.size() / 3 * 3), nullptr, 0);
}

void SdlPainter::DrawText(const DrawCommand& command, size_t index, const TextProbe& probe) {
  const SDL_FRect box = ToPixels(command.dest);
  const int pixelSize = static_cast<int>(std::lround(command.fontSize * scaleY_));
  // Zero means no wrapping, so a wrapped box narrower than a pixel is held at 1.
  const int wrapWidth = command.wrap ? std::max(1, static_cast<int>(std::floor(box.w))) : 0;
  const SdlTextCache::Picture text = texts_.Get(command.text, pixelSize, command.bold, wrapWidth, command.horizontalAlign);
  if (text.texture == nullptr) return;
  const float w = static_cast<float>(text.width);
  const float h = static_cast<float>(text.height);
  // Whole pixels keep the glyphs as crisp as the font drew them.
  const SDL_FRect dest{std::round(Aligned(command.horizontalAlign, box.x, box.w, w)),
                       std::round(Aligned(command.verticalAlign, box.y, box.h, h)), w, h};
  // A wanted outline does not round away: width 2 at a scale of 0.2 is 0.4, which rounds to 0 and
  // is raised to 1.
  const int outline = command.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(command.outlineWidth * scaleY_))) : 0;
  // Drawn first, so that the glyphs lie over the inner part of the band.
  if (outline > 0) DrawTextOutline(command, pixelSize, wrapWidth, outline, dest);
  // Called after the outline and before the glyphs, so the output holds what the glyphs are about
  // to cover. Coverage gets the same text, size and wrapping as the plain Get above, so it
  // describes the same picture.
  if (probe) {
    // The software renderer may batch; what lies behind the glyphs must be in the output now.
    SDL_RenderFlush(renderer_);
    TextGlyphs glyphs;
    glyphs.x = static_cast<int>(dest.x);
    glyphs.y = static_cast<int>(dest.y);
    glyphs.coverage = texts_.Coverage(command.text, pixelSize, command.bold, wrapWidth, command.horizontalAlign,
                                      glyphs.width, glyphs.height);
    SDL_RenderGetClipRect(renderer_, &glyphs.clip);
    probe(index, glyphs);
  }
  const SDL_Color c = ToSdl(command.color);
  SDL_SetTextureColorMod(text.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(text.texture, c.a);
  SDL_RenderCopyF(renderer_, text.texture, nullptr, &dest);
}

void SdlPainter::DrawTextOutline(const DrawCommand& command, int pixelSize, int wrapWidth, int outline,
                                 const SDL_FRect& glyphs) {
  const SdlTextCache::Picture band =
      texts_.Get(command.text, pixelSize, command.bold, wrapWidth, command.horizontalAlign, outline);
  if (band.texture == nullptr) return;
  const float o = static_cast<float>(outline);
  // The grown glyphs are wider by the outline on each side; centred on the plain ones.
  const SDL_FRect dest{glyphs.x - o, glyphs.y - o, static_cast<float>(band.width), static_cast<float>(band.height)};
  const SDL_Color c = ToSdl(command.outlineColor);
  SDL_SetTextureColorMod(band.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(band.texture, c.a);
  SDL_RenderCopyF(renderer_, band.texture, nullptr, &dest);
}

SDL_FRect SdlPainter::ToPixels(const Rect& canvas) const {
  return {picture_.x + canvas.x * scaleX_, picture_.y + canvas.y * scaleY_, canvas.width * scaleX_,
          canvas.height * scaleY_};
}

SDL_FPoint SdlPainter::ToPixels(Vector2 canvas) const {
  return {picture_.x + canvas.x * scaleX_, picture_.y + canvas.y * scaleY_};
}

std::vector<DrawVertex> SdlPainter::QuadVertices(const DrawCommand& command) const {
  const Rect& d = command.dest;
  const Vector2 centre{d.x + d.width / 2, d.y + d.height / 2};
  const float radians = command.rotation * 3.14159265358979f / 180.f;
  const float cosA = std::cos(radians), sinA = std::sin(radians);
  // y grows downwards, so this turn is clockwise on screen, as SDL_RenderCopyEx turns.
  auto corner = [&](float dx, float dy) {
    // At 90 degrees the offset (10, 0) becomes (0, 10), so the right edge turns to the bottom.
    return centre + Vector2{dx * cosA - dy * sinA, dx * sinA + dy * cosA};
  };
  Rect uv{0, 0, 1, 1};
  if (command.texture) {
    const Rect s = SourceOf(command);
    const float tw = static_cast<float>(command.texture->width), th = static_cast<float>(command.texture->height);
    // A source beyond the texture gives values past 1, which RepeatTiler later cuts into copies.
    uv = {s.x / tw, s.y / th, s.width / tw, s.height / th};
  }
  float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
  // Only the texture coordinates change places; the corners stay where the rotation put them.
  if (command.flipX) std::swap(u0, u1);
  if (command.flipY) std::swap(v0, v1);
  const float hw = d.width / 2, hh = d.height / 2;
  const DrawVertex tl{corner(-hw, -hh), {u0, v0}, command.color};
  const DrawVertex tr{corner(hw, -hh), {u1, v0}, command.color};
  const DrawVertex br{corner(hw, hh), {u1, v1}, command.color};
  const DrawVertex bl{corner(-hw, hh), {u0, v1}, command.color};
  return {tl, tr, br, tl, br, bl};
}

}  // namespace engine
