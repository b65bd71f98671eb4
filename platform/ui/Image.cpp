/*
 * Turns an image into draw commands. Populate chooses by type: up to nine quads for a sliced
 * sprite, one quad for a whole picture or a straight fill, and a fan of triangles for a partly
 * filled circle. Straight fills describe their part as fractions of the rectangle, y down, and
 * AppendQuad applies the same fractions to the canvas and to the sprite, so a fill uncovers the
 * picture instead of squeezing it.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

/// Direction on the canvas (y down) of an angle in degrees, clockwise from straight up.
Vector2 Direction(float degrees) {
  const float r = degrees * kPi / 180.f;
  // 0 degrees gives (0, -1), which is up with y down, and 90 gives (1, 0), to the right.
  return {std::sin(r), -std::cos(r)};
}

/// Where the ray from the centre of `rect` at `degrees` leaves it.
Vector2 EdgePoint(const Rect& rect, float degrees) {
  const Vector2 d = Direction(degrees);
  const float hw = rect.width / 2, hh = rect.height / 2;
  // Ends as the distance to whichever side the ray meets first. A direction of length 1 has at
  // least one part above the limit, so one of the tests below always replaces this start value. In
  // a 100 x 50 rectangle at 90 degrees only x counts, and t is 50.
  float t = 1e30f;
  if (std::abs(d.x) > 1e-6f) t = std::min(t, hw / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, hh / std::abs(d.y));
  return Vector2{rect.x + hw, rect.y + hh} + d * t;
}

// Bottom and any number outside the enum both give 180.
float StartAngle(int origin) {
  switch (static_cast<Image::Origin360>(origin)) {
    case Image::Origin360::Right: return 90;
    case Image::Origin360::Top: return 0;
    case Image::Origin360::Left: return 270;
    case Image::Origin360::Bottom: break;
  }
  return 180;
}
}  // namespace

void Image::SetNativeSize() {
  if (sprite == nullptr) return;
  RectTransform::Of(gameObject()).sizeDelta = {sprite->rect.width, sprite->rect.height};
}

Rect Image::AspectRect(const Rect& rect) const {
  // Both heights are divisors below, so a zero or negative one leaves the rectangle unchanged.
  if (!preserveAspect || sprite == nullptr || sprite->rect.height <= 0 || rect.height <= 0) return rect;
  const float spriteRatio = sprite->rect.width / sprite->rect.height;
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  const Vector2 pivot = rt != nullptr ? rt->pivot : Vector2{0.5f, 0.5f};
  Rect r = rect;
  // The rectangle is too wide for the sprite, so the height stays and the width shrinks. A square
  // sprite in 200 x 100 is drawn 100 x 100, and a pivot of 0.5 leaves 50 free on either side.
  if (rect.width / rect.height > spriteRatio) {
    r.width = rect.height * spriteRatio;
    r.x += (rect.width - r.width) * pivot.x;
  } else {
    r.height = rect.width / spriteRatio;
    r.y += (rect.height - r.height) * (1 - pivot.y);  // the pivot is y-up
  }
  return r;
}

void Image::AppendQuad(const DrawContext& context, const Rect& rect, Rect part, DrawList& list) const {
  DrawCommand command = NewCommand(DrawCommand::Kind::Quad, context);
  command.dest = {rect.x + part.x * rect.width, rect.y + part.y * rect.height, part.width * rect.width,
                  part.height * rect.height};
  command.rotation = context.rotation;
  command.flipX = context.flipX;
  command.flipY = context.flipY;
  if (sprite != nullptr) {
    // A mirrored picture shows the mirrored part of the sprite.
    if (context.flipX) part.x = 1 - part.x - part.width;
    // The destination stays where it is and only the source moves: the top quarter, at 0 with
    // height 0.25, now reads from 0.75.
    if (context.flipY) part.y = 1 - part.y - part.height;
    const Rect& s = sprite->rect;
    command.texture = sprite->texture;
    command.source = {s.x + part.x * s.width, s.y + part.y * s.height, part.width * s.width, part.height * s.height};
  }
  list.commands.push_back(std::move(command));
}

void Image::AppendSliced(const DrawContext& context, DrawList& list) const {
  const Rect& r = context.rect;
  const Rect& s = sprite->rect;
  // A mirrored object has a negative scale, which would make the borders negative.
  const float sx = std::abs(context.scale.x), sy = std::abs(context.scale.y);
  // Borders wider than the rectangle shrink together so the corners still meet.
  float left = border.left * sx, right = border.right * sx, top = border.top * sy, bottom = border.bottom * sy;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle column.
  if (left + right > r.width && left + right > 0) {
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > r.height && top + bottom > 0) {
    const float k = r.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  // The canvas edges use the scaled borders and the sprite edges the border in texels; equal
  // indexes in the two grids belong together.
  const float dx[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float dy[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
  const float tx[4] = {s.x, s.x + border.left, s.x + s.width - border.right, s.x + s.width};
  const float ty[4] = {s.y, s.y + border.top, s.y + s.height - border.bottom, s.y + s.height};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // A zero border leaves an empty column or row, which needs no command.
      if (dx[col + 1] <= dx[col] || dy[row + 1] <= dy[row]) continue;
      DrawCommand command = NewCommand(DrawCommand::Kind::Quad, context);
      command.texture = sprite->texture;
      command.dest = {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      command.source = {tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]};
      list.commands.push_back(std::move(command));
    }
  }
}

void Image::AppendRadial(const DrawContext& context, const Rect& rect, float amount, DrawList& list) const {
  const float sweep = amount * 360.f;
  // The sweep is walked clockwise in either case. A counter-clockwise quarter from the top starts
  // at -90 and ends at 0.
  const float start = fillClockwise ? StartAngle(fillOrigin) : StartAngle(fillOrigin) - sweep;
  const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};

  // The filled sector is a fan from the centre through the rectangle's corners inside the sweep.
  std::vector<std::pair<float, Vector2>> rim;
  // The angle from straight up to the top-right corner: 45 for a square, about 63 for 200 x 100.
  // The other three follow by symmetry.
  const float corner = std::atan2(rect.width, rect.height) * 180.f / kPi;
  const float cornerAngles[4] = {corner, 180 - corner, 180 + corner, 360 - corner};
  for (float a : cornerAngles) {
    // Degrees from the start of the sweep. The added 720 keeps the dividend positive, as fmod
    // keeps its sign: with start -90 the corner at 315 lies 45 into the sweep.
    const float along = std::fmod(a - start + 720.f, 360.f);
    // Corners right at either end are left out, since the end points added below would repeat
    // them.
    if (along > 1e-4f && along < sweep - 1e-4f) rim.emplace_back(along, EdgePoint(rect, a));
  }
  // The corners are listed from the top, but the fan needs them in sweep order: from 180 in a
  // square, 225 comes before 45.
  std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rim.insert(rim.begin(), {0.f, EdgePoint(rect, start)});
  rim.emplace_back(sweep, EdgePoint(rect, start + sweep));

  DrawCommand command = NewCommand(DrawCommand::Kind::Triangles, context);
  auto vertex = [&](Vector2 p) {
    DrawVertex v{p, {0, 0}, command.color};
    // Vertices take fractions of the whole texture, where a quad's source is in texels. With no
    // texture size to divide by, they stay at 0.
    if (sprite != nullptr && sprite->texture != nullptr && sprite->texture->width > 0 && sprite->texture->height > 0) {
      float fx = (p.x - rect.x) / rect.width, fy = (p.y - rect.y) / rect.height;
      if (context.flipX) fx = 1 - fx;
      if (context.flipY) fy = 1 - fy;
      const Rect& s = sprite->rect;
      v.uv = {(s.x + fx * s.width) / static_cast<float>(sprite->texture->width),
              (s.y + fy * s.height) / static_cast<float>(sprite->texture->height)};
    }
    return v;
  };
  // Each neighbouring pair on the rim makes one triangle with the centre. Half a square filled
  // from the bottom has four rim points, so three triangles.
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    command.vertices.push_back(vertex(centre));
    command.vertices.push_back(vertex(rim[i].second));
    command.vertices.push_back(vertex(rim[i + 1].second));
  }
  if (sprite != nullptr) command.texture = sprite->texture;
  list.commands.push_back(std::move(command));
}

void Image::Populate(const DrawContext& context, DrawList& list) const {
  const Rect rect = AspectRect(context.rect);
  // Also keeps the divisions by width and height in AppendRadial away from zero.
  if (rect.width <= 0 || rect.height <= 0) return;
  // Without a sprite there is nothing to slice, and the image falls through to a plain quad.
  if (type == Type::Sliced && sprite != nullptr) {
    AppendSliced(context, list);
    return;
  }
  if (type != Type::Filled) {
    AppendQuad(context, rect, {0, 0, 1, 1}, list);
    return;
  }
  const float amount = math::Clamp01(fillAmount);
  if (amount <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const bool fromRight = fillOrigin == static_cast<int>(OriginHorizontal::Right);
      AppendQuad(context, rect, {fromRight ? 1 - amount : 0, 0, amount, 1}, list);
      break;
    }
    case FillMethod::Vertical: {
      const bool fromTop = fillOrigin == static_cast<int>(OriginVertical::Top);
      // With y down, a quarter filled from the bottom starts at 0.75.
      AppendQuad(context, rect, {0, fromTop ? 0 : 1 - amount, 1, amount}, list);
      break;
    }
    case FillMethod::Radial360:
      // A full circle covers the whole rectangle, so AppendRadial only gets sweeps between 0 and
      // 360.
      if (amount >= 1) {
        AppendQuad(context, rect, {0, 0, 1, 1}, list);
      } else {
        AppendRadial(context, rect, amount, list);
      }
      break;
  }
}

}  // namespace engine
