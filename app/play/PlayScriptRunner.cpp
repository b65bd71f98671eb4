#include "app/play/PlayScriptRunner.hpp"

#include "app/play/ContrastLog.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/backends/Backend.hpp"
#include "platform/backends/sdl/PointerMapper.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using engine::PointerEvent;

/// The object at a path from a root of the running scene, or of the objects that outlive scene
/// loads (the loading screen), hidden or not.
engine::GameObject* FindByPath(engine::Engine& engine, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (engine::Scene* scene : {engine.scenes.ActiveScene(), &engine.scenes.PersistentScene()}) {
    if (scene == nullptr) continue;
    for (const auto& root : scene->Roots()) {
      if (root->IsDestroyed() || root->name != rootName) continue;
      if (slash == std::string::npos) return root.get();
      if (engine::GameObject* found = root->Find(std::string_view(path).substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

bool Hidden(const engine::GameObject& object) {
  return !object.ActiveInHierarchy() || engine::CanvasGroup::AlphaOf(object) <= 0;
}

std::string Describe(PlayStep::Compare compare) {
  switch (compare) {
    case PlayStep::Compare::Equal: return "==";
    case PlayStep::Compare::NotEqual: return "!=";
    case PlayStep::Compare::Less: return "<";
    case PlayStep::Compare::LessOrEqual: return "<=";
    case PlayStep::Compare::Greater: return ">";
    case PlayStep::Compare::GreaterOrEqual: return ">=";
  }
  return "?";
}

template <typename T>
bool Ordered(const T& a, PlayStep::Compare compare, const T& b) {
  switch (compare) {
    case PlayStep::Compare::Equal: return a == b;
    case PlayStep::Compare::NotEqual: return a != b;
    case PlayStep::Compare::Less: return a < b;
    case PlayStep::Compare::LessOrEqual: return a <= b;
    case PlayStep::Compare::Greater: return a > b;
    case PlayStep::Compare::GreaterOrEqual: return a >= b;
  }
  return false;
}

std::optional<double> AsNumber(const std::string& text) {
  try {
    size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size() && std::isfinite(value)) return value;
  } catch (...) {
  }
  return std::nullopt;
}

std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

bool Equality(PlayStep::Compare compare) {
  return compare == PlayStep::Compare::Equal || compare == PlayStep::Compare::NotEqual;
}

}  // namespace

PlayScriptRunner::PlayScriptRunner(PlayScript script, std::string name, std::string shotDir)
    : script_(std::move(script)), name_(std::move(name)), shotDir_(std::move(shotDir)), endFrame_(script_.EndFrame()) {}

bool PlayScriptRunner::RunDue(engine::Engine& engine, engine::Backend& backend, const ReportSource& report) {
  const long long frame = engine.time.frameCount;
  while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame) {
    if (!Run(script_.steps[next_++], engine, backend, report)) return false;
  }
  SendPointers(frame, engine, backend);
  return true;
}

bool PlayScriptRunner::Run(const PlayStep& step, engine::Engine& engine, engine::Backend& backend,
                           const ReportSource& report) {
  switch (step.kind) {
    case PlayStep::Kind::Tap:
    case PlayStep::Kind::Hold:
    case PlayStep::Kind::Drag: return SchedulePointer(step, engine);
    case PlayStep::Kind::Key: backend.SendKey(engine, step.text); return true;
    case PlayStep::Kind::Shot: return TakeShot(step, engine, backend);
    case PlayStep::Kind::Expect: CheckExpectation(step, report()); return true;
  }
  return true;
}

bool PlayScriptRunner::SchedulePointer(const PlayStep& step, engine::Engine& engine) {
  engine::Vector2 from{step.fromX, step.fromY};
  if (!step.target.empty()) {
    const engine::GameObject* object = FindByPath(engine, step.target);
    if (step.ifShown && (object == nullptr || Hidden(*object))) return true;
    if (object == nullptr) return Fail(step, "no object at " + step.target);
    if (Hidden(*object)) return Fail(step, step.target + " is hidden");
    const engine::Rect rect = engine::RectTransform::SpaceOf(*object).CanvasRect();
    from = {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }
  const long long at = step.frame;
  pointers_.push_back({at, PointerEvent::Type::Down, from});
  if (step.kind == PlayStep::Kind::Drag) {
    const engine::Vector2 to{step.toX, step.toY};
    drags_.push_back({at, at + step.frames, from, to});
    pointers_.push_back({at + step.frames, PointerEvent::Type::Up, to});
  } else {
    pointers_.push_back({at + step.frames, PointerEvent::Type::Up, from});
  }
  // Later steps may release before an earlier hold does; each frame sends its own in order.
  std::stable_sort(pointers_.begin(), pointers_.end(),
                   [](const PendingPointer& a, const PendingPointer& b) { return a.frame < b.frame; });
  return true;
}

// A drag's move of the frame goes before the presses and releases due then, so its last move
// reaches the point where it lets go.
void PlayScriptRunner::SendPointers(long long frame, engine::Engine& engine, engine::Backend& backend) {
  for (const Drag& drag : drags_) {
    if (frame <= drag.start || frame > drag.end) continue;
    const float t = static_cast<float>(frame - drag.start) / static_cast<float>(drag.end - drag.start);
    const engine::Vector2 at{drag.from.x + (drag.to.x - drag.from.x) * t, drag.from.y + (drag.to.y - drag.from.y) * t};
    SendPointer({frame, PointerEvent::Type::Move, at}, engine, backend);
  }
  std::erase_if(drags_, [frame](const Drag& drag) { return drag.end <= frame; });
  auto due = pointers_.begin();
  for (; due != pointers_.end() && due->frame <= frame; ++due) SendPointer(*due, engine, backend);
  pointers_.erase(pointers_.begin(), due);
}

void PlayScriptRunner::SendPointer(const PendingPointer& pointer, engine::Engine& engine, engine::Backend& backend) {
  int width = 0, height = 0;
  backend.WindowSize(width, height);
  const engine::Vector2 window{static_cast<float>(width), static_cast<float>(height)};
  const engine::Vector2 pixel = engine::PointerMapper::ToWindow(engine::UiSystem::ToNormalized(pointer.canvas), window);
  backend.SendPointer(engine, pointer.type, static_cast<int>(std::floor(pixel.x)), static_cast<int>(std::floor(pixel.y)));
}

bool PlayScriptRunner::TakeShot(const PlayStep& step, engine::Engine& engine, engine::Backend& backend) {
  std::filesystem::path path(step.text);
  if (path.is_relative() && !shotDir_.empty()) path = std::filesystem::path(shotDir_) / path;
  int width = 0, height = 0;
  backend.WindowSize(width, height);
  const engine::DrawList picture = engine.Render().BuildDrawList(engine);
  if (width <= 0 || height <= 0 || !backend.SaveScreenshot(picture, width, height, path.string())) {
    return Fail(step, "cannot write the picture " + path.string());
  }
  const ContrastLog contrast(contrastPath_);
  if (contrast.Enabled() && !contrast.Append(path.filename().string(), picture, backend.MeasureTexts(picture, width, height))) {
    return Fail(step, "cannot write the contrast of the picture to " + contrastPath_);
  }
  return true;
}

void PlayScriptRunner::CheckExpectation(const PlayStep& step, const nlohmann::json& report) {
  const std::optional<nlohmann::json> actual = Lookup(report, step.text);
  std::string why;
  if (actual && Holds(*actual, step.compare, step.value, why)) return;
  const std::string got = actual ? actual->dump() : "nothing (no such field in the report)";
  std::fprintf(stderr, "%s:%d: expected %s %s %s, got %s%s\n", name_.c_str(), step.line, step.text.c_str(),
               Describe(step.compare).c_str(), step.value.c_str(), got.c_str(), why.empty() ? "" : (" (" + why + ")").c_str());
  status_ = 1;
}

bool PlayScriptRunner::Fail(const PlayStep& step, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", name_.c_str(), step.line, message.c_str());
  status_ = 1;
  return false;
}

std::optional<nlohmann::json> PlayScriptRunner::Lookup(const nlohmann::json& report, const std::string& path) {
  const nlohmann::json* node = &report;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t dot = std::min(path.find('.', start), path.size());
    const std::string part = path.substr(start, dot - start);
    if (node->is_object() && node->contains(part)) {
      node = &(*node)[part];
    } else if (node->is_array() && !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit) &&
               std::stoull(part) < node->size()) {
      node = &(*node)[std::stoull(part)];
    } else {
      return std::nullopt;
    }
    start = dot + 1;
  }
  return *node;
}

bool PlayScriptRunner::Holds(const nlohmann::json& actual, PlayStep::Compare compare, const std::string& wanted,
                             std::string& why) {
  if (const auto number = AsNumber(wanted)) {
    if (actual.is_number()) return Ordered(actual.get<double>(), compare, *number);
    why = "not a number";
    return false;
  }
  if (!Equality(compare)) {
    why = "only numbers can be ordered";
    return false;
  }
  if (wanted == "true" || wanted == "false") {
    if (actual.is_boolean()) return Ordered(actual.get<bool>(), compare, wanted == "true");
    why = "not true or false";
    return false;
  }
  if (actual.is_string()) return Ordered(actual.get<std::string>(), compare, Unquoted(wanted));
  why = "not a text";
  return false;
}
