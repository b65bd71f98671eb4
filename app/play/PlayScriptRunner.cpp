/*
 * Plays a parsed script on a running engine: it sends input through the backend, saves pictures
 * and compares fields of the run report. RunDue, meant to be called frame after frame, starts the
 * steps that are due and then sends the releases and pointer events that have come up. A step that
 * lasts leaves entries in `releases_`, `pointers_` and `drags_` for later calls, so the calls must
 * go on after the last step has started. A step that cannot be carried out makes RunDue return
 * false, while an unmet expectation just sets `status_` and the script continues.
 */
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
  // Without a slash the whole path is the name of a root, and that root is the result.
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  // The active scene is searched first, so it wins when both scenes have an object at the path.
  for (engine::Scene* scene : {engine.scenes.ActiveScene(), &engine.scenes.PersistentScene()}) {
    if (scene == nullptr) continue;
    for (const auto& root : scene->Roots()) {
      if (root->IsDestroyed() || root->name != rootName) continue;
      if (slash == std::string::npos) return root.get();
      // When this root lacks the child, the search goes on, as another root may bear the same
      // name.
      if (engine::GameObject* found = root->Find(std::string_view(path).substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

// An active object still counts as hidden when its alpha is zero, since a player could not see it.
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

// The whole text has to be a finite number: "12" gives 12, while "12 orbs" gives nothing.
std::optional<double> AsNumber(const std::string& text) {
  try {
    size_t used = 0;
    const double value = std::stod(text, &used);
    if (used == text.size() && std::isfinite(value)) return value;
  } catch (...) {
  }
  return std::nullopt;
}

// Quotes force a comparison as text: a wanted "5" in quotes is no number to AsNumber and is
// matched against a string, while a bare 5 is matched against a number.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

bool Equality(PlayStep::Compare compare) {
  return compare == PlayStep::Compare::Equal || compare == PlayStep::Compare::NotEqual;
}

}  // namespace

// `endFrame_` is computed from `script_` because the parameter has been moved from by then.
// Members are initialized in the order of their declaration, so `script_` must be declared before
// `endFrame_`.
PlayScriptRunner::PlayScriptRunner(PlayScript script, std::string name, std::string shotDir)
    : script_(std::move(script)), name_(std::move(name)), shotDir_(std::move(shotDir)), endFrame_(script_.EndFrame()) {}

bool PlayScriptRunner::RunDue(engine::Engine& engine, engine::Backend& backend, const ReportSource& report) {
  // Script times count from `base_`, not from the engine's first frame.
  const long long frame = engine.time.frameCount - base_;
  // A frame runs a bounded number of steps; the rest of a crowd at one moment follow in the frames
  // after, so the frame ends (and a quit signal is seen) whatever a script holds.
  for (int ran = 0; ran < MAX_STEPS_PER_FRAME && next_ < script_.steps.size() && script_.steps[next_].frame <= frame;
       ++ran) {
    // `next_` moves on before the step runs, so a failed step is not tried again by a later call.
    // The return also leaves out this frame's releases and pointer events.
    if (!Run(script_.steps[next_++], engine, backend, report)) return false;
  }
  // Sent after the steps, so the press and release that a tap has just queued go out in this same
  // frame.
  SendReleases(frame, engine, backend);
  SendPointers(frame, engine, backend);
  return true;
}

bool PlayScriptRunner::Run(const PlayStep& step, engine::Engine& engine, engine::Backend& backend,
                           const ReportSource& report) {
  switch (step.kind) {
    case PlayStep::Kind::Tap:
    case PlayStep::Kind::Hold:
    case PlayStep::Kind::Drag: return SchedulePointer(step, engine);
    case PlayStep::Kind::Key:
    case PlayStep::Kind::Pad: Press(step, engine, backend); return true;
    case PlayStep::Kind::Wheel: return Wheel(step, engine, backend);
    case PlayStep::Kind::Shot: return TakeShot(step, engine, backend);
    // The report is asked for here alone, so steps of other kinds do not pay for building it.
    case PlayStep::Kind::Expect: CheckExpectation(step, report()); return true;
  }
  return true;
}

// Has three outcomes: true with `point` set, true with `skip` set when an "if shown" object is
// missing or hidden, and false once Fail has reported the reason. Callers must look at `skip`
// before using the point.
bool PlayScriptRunner::StepPoint(const PlayStep& step, engine::Engine& engine, engine::Vector2& point, bool& skip) {
  skip = false;
  point = {step.fromX, step.fromY};
  if (step.target.empty()) return true;
  const engine::GameObject* object = FindByPath(engine, step.target);
  skip = step.ifShown && (object == nullptr || Hidden(*object));
  if (skip) return true;
  if (object == nullptr) return Fail(step, "no object at " + step.target);
  if (Hidden(*object)) return Fail(step, step.target + " is hidden");
  const engine::Rect rect = engine::RectTransform::SpaceOf(*object).CanvasRect();
  // Aims at the middle of the object: a left edge of 100 and a width of 80 give x = 140.
  point = {rect.x + rect.width / 2, rect.y + rect.height / 2};
  return true;
}

void PlayScriptRunner::SendPress(PlayStep::Kind kind, const std::string& name, bool down, engine::Engine& engine,
                                 engine::Backend& backend) {
  if (kind == PlayStep::Kind::Key) {
    backend.SendKey(engine, name, down);
    return;
  }
  engine::PadButton button{};
  if (engine::PadButtonByName(name, button)) backend.SendPad(engine, button, down);
}

// A key or a button without a time goes down and up in the same frame: a tap.
void PlayScriptRunner::Press(const PlayStep& step, engine::Engine& engine, engine::Backend& backend) {
  SendPress(step.kind, step.text, true, engine, backend);
  if (step.frames == 0) {
    SendPress(step.kind, step.text, false, engine, backend);
    return;
  }
  releases_.push_back({step.frame + step.frames, step.kind, step.text});
}

void PlayScriptRunner::SendReleases(long long frame, engine::Engine& engine, engine::Backend& backend) {
  // Sorting puts the due releases at the front, which the loop and the erase below rely on; being
  // stable, it lets those of one frame go in the order they were pressed.
  std::stable_sort(releases_.begin(), releases_.end(),
                   [](const PendingRelease& a, const PendingRelease& b) { return a.frame < b.frame; });
  auto due = releases_.begin();
  for (; due != releases_.end() && due->frame <= frame; ++due) SendPress(due->kind, due->name, false, engine, backend);
  releases_.erase(releases_.begin(), due);
}

bool PlayScriptRunner::Wheel(const PlayStep& step, engine::Engine& engine, engine::Backend& backend) {
  engine::Vector2 at;
  bool skip = false;
  // `skip` needs no look here, because the parser accepts "if shown" on taps alone.
  if (!StepPoint(step, engine, at, skip)) return false;
  int x = 0, y = 0;
  WindowPixel(at, backend, x, y);
  backend.SendWheel(engine, x, y, step.lines);
  return true;
}

bool PlayScriptRunner::SchedulePointer(const PlayStep& step, engine::Engine& engine) {
  engine::Vector2 from;
  bool skip = false;
  // The place is looked up once, when the step starts; a hold lets go at that same point even if
  // its object has moved since.
  if (!StepPoint(step, engine, from, skip)) return false;
  if (skip) return true;
  // Steps put off by the bound start on the frame they run.
  const long long at = std::max<long long>(step.frame, engine.time.frameCount - base_);
  pointers_.push_back({at, PointerEvent::Type::Down, from});
  if (step.kind == PlayStep::Kind::Drag) {
    const engine::Vector2 to{step.toX, step.toY};
    drags_.push_back({at, at + step.frames, from, to});
    pointers_.push_back({at + step.frames, PointerEvent::Type::Up, to});
  } else {
    // A tap has 0 frames, so its release falls on the frame of its press, and the stable sort
    // below is what keeps the press first.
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
    // The start frame has no move, as the press happens there at `from`; the end frame has one. A
    // parsed drag lasts at least one frame, so the division below is never by zero.
    if (frame <= drag.start || frame > drag.end) continue;
    // The share of the way covered: for a drag from frame 60 to 90, frame 75 gives 0.5, so x going
    // from 100 to 300 is at 200.
    const float t = static_cast<float>(frame - drag.start) / static_cast<float>(drag.end - drag.start);
    const engine::Vector2 at{drag.from.x + (drag.to.x - drag.from.x) * t, drag.from.y + (drag.to.y - drag.from.y) * t};
    SendPointer({frame, PointerEvent::Type::Move, at}, engine, backend);
  }
  // Removed after the moves were sent, so a drag ending on this frame still gets its last one.
  std::erase_if(drags_, [frame](const Drag& drag) { return drag.end <= frame; });
  auto due = pointers_.begin();
  for (; due != pointers_.end() && due->frame <= frame; ++due) SendPointer(*due, engine, backend);
  pointers_.erase(pointers_.begin(), due);
}

// Asks for the window size on each call, so events queued as canvas points still land correctly
// after a resize.
void PlayScriptRunner::WindowPixel(engine::Vector2 canvas, engine::Backend& backend, int& x, int& y) {
  int width = 0, height = 0;
  backend.WindowSize(width, height);
  const engine::Vector2 window{static_cast<float>(width), static_cast<float>(height)};
  const engine::Vector2 pixel = engine::PointerMapper::ToWindow(engine::UiSystem::ToNormalized(canvas), window);
  // Floor, unlike a plain cast, keeps a point just left of the window outside it: -0.5 becomes -1,
  // not 0.
  x = static_cast<int>(std::floor(pixel.x));
  y = static_cast<int>(std::floor(pixel.y));
}

void PlayScriptRunner::SendPointer(const PendingPointer& pointer, engine::Engine& engine, engine::Backend& backend) {
  int x = 0, y = 0;
  WindowPixel(pointer.canvas, backend, x, y);
  backend.SendPointer(engine, pointer.type, x, y);
}

bool PlayScriptRunner::TakeShot(const PlayStep& step, engine::Engine& engine, engine::Backend& backend) {
  std::filesystem::path path(step.text);
  // With no picture folder set, a relative name is left to the working directory.
  if (path.is_relative() && !shotDir_.empty()) path = std::filesystem::path(shotDir_) / path;
  int width = 0, height = 0;
  backend.WindowSize(width, height);
  // One draw list serves both the picture and the contrast measurement, so the two describe the
  // same moment.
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
  // A field that is not in the report fails the expectation whatever the operator, `!=` included.
  if (actual && Holds(*actual, step.compare, step.value, why)) return;
  const std::string got = actual ? actual->dump() : "nothing (no such field in the report)";
  // The temporary strings live until the call ends, which keeps their c_str() pointers valid for
  // the print.
  std::fprintf(stderr, "%s:%d: expected %s %s %s, got %s%s\n", name_.c_str(), step.line, step.text.c_str(),
               Describe(step.compare).c_str(), step.value.c_str(), got.c_str(), why.empty() ? "" : (" (" + why + ")").c_str());
  status_ = 1;
}

// Returns false in all cases, so a caller can report and give up in one return statement.
bool PlayScriptRunner::Fail(const PlayStep& step, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", name_.c_str(), step.line, message.c_str());
  status_ = 1;
  return false;
}

// Follows a dotted path one part at a time, through keys of objects and indexes of arrays. With
// the pacing timeline in the report, "timeline.levels.0.deaths" gives the deaths of the first
// cleared level. A part that leads nowhere gives nothing.
std::optional<nlohmann::json> PlayScriptRunner::Lookup(const nlohmann::json& report, const std::string& path) {
  const nlohmann::json* node = &report;
  size_t start = 0;
  while (start <= path.size()) {
    // After the last dot find returns npos, which the minimum turns into the end of the path.
    const size_t dot = std::min(path.find('.', start), path.size());
    const std::string part = path.substr(start, dot - start);
    // In an object a part made of digits is an ordinary key; it is read as an index only in an
    // array.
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

// The written form of `wanted` picks the kind of comparison: number, then true or false, then
// text. A report value of another kind does not hold, even under `!=`, and `why` then tells the
// reason.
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
  // Only the bare words count as booleans; in quotes they go on to the text comparison below.
  if (wanted == "true" || wanted == "false") {
    if (actual.is_boolean()) return Ordered(actual.get<bool>(), compare, wanted == "true");
    why = "not true or false";
    return false;
  }
  if (actual.is_string()) return Ordered(actual.get<std::string>(), compare, Unquoted(wanted));
  why = "not a text";
  return false;
}
