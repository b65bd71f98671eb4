#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/PlayScript.hpp"
#include "platform/Input.hpp"
#include "platform/Math.hpp"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

/// Plays a script into a running game: before each frame it sends the taps, holds, drags, keys,
/// wheel turns and controller buttons due then through the backend, as the window's mouse and keys would come, and takes the
/// pictures and checks the expectations due then on the frames run so far.
class PlayScriptRunner {
 public:
  /// The run report as `--report` would print it now.
  using ReportSource = std::function<nlohmann::json()>;

  /// The most steps one frame runs.
  static constexpr int MAX_STEPS_PER_FRAME = 256;

  /// `name` prefixes the messages ("play.txt:12: ..."); relative picture files go in `shotDir`.
  PlayScriptRunner(PlayScript script, std::string name, std::string shotDir = {});

  /// Every picture the script takes also has the contrast of its texts appended to `path`.
  void MeasureContrastInto(std::string path) { contrastPath_ = std::move(path); }

  /// Runs everything due at the engine's frame count, before that frame is stepped. False once
  /// the run must stop: a step failed in a way the rest of the script cannot survive.
  bool RunDue(engine::Engine& engine, engine::Backend& backend, const ReportSource& report);
  /// 0 while every step has gone well; 1 after a failed expectation or a failed step.
  int Status() const { return status_; }
  /// The line of the first step not yet run (the window was closed first), or nothing.
  std::optional<int> PendingLine() const {
    return next_ < script_.steps.size() ? std::optional<int>(script_.steps[next_].line) : std::nullopt;
  }
  /// Whether a tap or a hold of the script lands on the object at `target`.
  bool Presses(std::string_view target) const {
    for (const PlayStep& step : script_.steps) {
      if ((step.kind == PlayStep::Kind::Tap || step.kind == PlayStep::Kind::Hold) && step.target == target) return true;
    }
    return false;
  }
  /// The frame after which nothing is left to do.
  long long EndFrame() const { return endFrame_; }
  /// The script's times count after this many frames (those that played the time away at the start).
  void CountFrom(long long frames) { base_ = frames; }

  /// The report value at a dotted path ("inventory.12", "heroAttacks.sword"), or nothing.
  static std::optional<nlohmann::json> Lookup(const nlohmann::json& report, const std::string& path);
  /// Whether `actual` stands to `wanted` as the step asks; "why" says what failed otherwise.
  static bool Holds(const nlohmann::json& actual, PlayStep::Compare compare, const std::string& wanted,
                    std::string& why);

 private:
  struct PendingPointer {
    long long frame;
    engine::PointerEvent::Type type;
    engine::Vector2 canvas;
  };

  /// A key or a pad button held down until `frame`.
  struct PendingRelease {
    long long frame;
    PlayStep::Kind kind;
    std::string name;
  };

  /// A drag in progress: a move a frame from its press to its release.
  struct Drag {
    long long start, end;
    engine::Vector2 from, to;
  };

  bool Run(const PlayStep& step, engine::Engine& engine, engine::Backend& backend, const ReportSource& report);
  bool SchedulePointer(const PlayStep& step, engine::Engine& engine);
  void Press(const PlayStep& step, engine::Engine& engine, engine::Backend& backend);
  static void SendPress(PlayStep::Kind kind, const std::string& name, bool down, engine::Engine& engine,
                        engine::Backend& backend);
  void SendReleases(long long frame, engine::Engine& engine, engine::Backend& backend);
  bool Wheel(const PlayStep& step, engine::Engine& engine, engine::Backend& backend);
  bool TakeShot(const PlayStep& step, engine::Engine& engine, engine::Backend& backend);
  void CheckExpectation(const PlayStep& step, const nlohmann::json& report);
  void SendPointers(long long frame, engine::Engine& engine, engine::Backend& backend);
  void SendPointer(const PendingPointer& pointer, engine::Engine& engine, engine::Backend& backend);
  /// The window pixel over a canvas point.
  static void WindowPixel(engine::Vector2 canvas, engine::Backend& backend, int& x, int& y);
  /// The canvas point of a step: its point, or the centre of the object at its path; false, with
  /// the failure reported, when that object is missing or hidden; `skip` when "if shown" spares it.
  bool StepPoint(const PlayStep& step, engine::Engine& engine, engine::Vector2& point, bool& skip);
  bool Fail(const PlayStep& step, const std::string& message);

  PlayScript script_;
  std::string name_;
  std::string shotDir_;
  std::string contrastPath_;
  size_t next_ = 0;
  std::vector<PendingPointer> pointers_;
  std::vector<Drag> drags_;
  std::vector<PendingRelease> releases_;
  long long endFrame_ = 0;
  long long base_ = 0;
  int status_ = 0;
};
