#pragma once
#include <optional>
#include <string>
#include <vector>

/// One timed step of a play script: a line such as "at 2.5 tap MainCanvas/TabBar/TabButton1".
struct PlayStep {
  enum class Kind { Tap, Hold, Drag, Key, Shot, Expect, Wheel, Pad };
  enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

  Kind kind = Kind::Tap;
  /// The line of the file, from 1, for messages.
  int line = 0;
  /// The frame the step runs on: its time in seconds × 60.
  long long frame = 0;
  /// Canvas points (540 × 960, top-left origin); `target` is used instead of `from` when set.
  float fromX = 0, fromY = 0, toX = 0, toY = 0;
  std::string target;
  /// A tap on a path written with "if shown": skipped, not failed, while its object is missing or
  /// hidden (a popup that may or may not be open, in a long run).
  bool ifShown = false;
  /// Frames a hold or a drag keeps the pointer down, or a key or a pad button; 0 lets it go at once.
  long long frames = 0;
  /// Lines a wheel step turns, up positive.
  float lines = 0;
  /// The key's or the pad button's name, the picture's file, or the report path of an expectation.
  std::string text;
  Compare compare = Compare::Equal;
  /// What an expectation wants, as written.
  std::string value;
};

/// A play script: timed taps, holds, drags, keys, wheel turns, controller buttons, pictures and expectations on the run report,
/// one step a line, `#` starting a comment, steps in time order.
struct PlayScript {
  std::vector<PlayStep> steps;

  /// Reads a whole script; nothing, with "line N: why" in `error`, when a line is malformed.
  static std::optional<PlayScript> Parse(const std::string& text, std::string& error);
  /// The frame after the last step's effects (a hold's release, a drag's end).
  long long EndFrame() const;
  /// The key names a `key` step accepts.
  static const std::vector<std::string>& KeyNames();
  /// The button names a `pad` step accepts.
  static const std::vector<std::string>& PadNames();
};
