/*
 * Turns the text of a play script into steps whose times are frame numbers. Each line loses its
 * comment, is split into words and goes to ParseStep, which reads the time and passes the rest to
 * ParseAction; both draw words from one LineReader. The reason for a failure is put into the
 * reader before the words are read, so the small reading functions just return false. The first
 * malformed line ends the parse.
 */
#include "app/play/PlayScript.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Input.hpp"
#include "platform/storage/SafeFile.hpp"

namespace {

constexpr double kFramesPerSecond = 60.0;
// Ten days of game time is far beyond any script; the bound keeps frame counts sane.
constexpr double kLongestTime = 864000.0;

// A cursor over the words of one line: `next` is the first unread word, and `error` is the message
// to give if the reading under way fails.
struct LineReader {
  std::vector<std::string> words;
  size_t next = 0;
  std::string error;

  bool Done() const { return next >= words.size(); }
  bool Word(std::string& out) {
    if (Done()) return false;
    out = words[next++];
    return true;
  }
  // Takes a whole word or leaves `next` where it was. "2.5s" is refused because stod uses 3 of its
  // 4 characters; infinity and NaN, which stod accepts, are refused by the finite test.
  bool Number(double& out) {
    if (Done()) return false;
    const std::string& word = words[next];
    try {
      size_t used = 0;
      out = std::stod(word, &used);
      if (used != word.size() || !std::isfinite(out)) return false;
    } catch (...) {
      // stod throws on a word that does not start with a number and on one out of range; both
      // count as no number.
      return false;
    }
    ++next;
    return true;
  }
  /// A word, or a quoted text that runs over several words ("Not enough orbs."), quotes kept and
  /// runs of spaces read as one.
  bool Value(std::string& out) {
    // A word without an opening quote is complete here. When no word is left, `out` keeps what the
    // caller passed, so it must come in empty for a missing value to be refused.
    if (!Word(out) || !out.starts_with('"')) return !out.empty();
    while ((out.size() < 2 || !out.ends_with('"')) && !Done()) out += " " + words[next++];
    // Refuses a quote that is never closed; the size test stops a lone quote from serving as both
    // ends.
    return out.size() >= 2 && out.ends_with('"');
  }
  // Reads a number and then puts `next` back, so a caller can choose a form without using up the
  // word.
  bool PeekNumber() {
    double ignored = 0;
    const size_t at = next;
    const bool number = Number(ignored);
    next = at;
    return number;
  }
};

// Splits at any white space, which also drops the carriage return of a Windows line end.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The first `#` cuts the line even between quotes, so a quoted value cannot contain one.
std::string WithoutComment(const std::string& line) {
  const size_t hash = line.find('#');
  return hash == std::string::npos ? line : line.substr(0, hash);
}

// Rounds to the nearest frame: 2.5 seconds is frame 150, and 0.005 seconds is 0.
long long ToFrames(double seconds) { return std::llround(seconds * kFramesPerSecond); }

bool InCanvas(double x, double y) { return x >= 0 && x <= 540 && y >= 0 && y <= 960; }

// `x` and `y` are written only after both numbers have been read and found inside the canvas,
// edges included.
bool ReadPoint(LineReader& in, float& x, float& y) {
  double px = 0, py = 0;
  if (!in.Number(px) || !in.Number(py) || !InCanvas(px, py)) return false;
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  return true;
}

/// A point or an object path.
bool ReadTarget(LineReader& in, PlayStep& step) {
  // The first word decides: if it is a number, a full point must follow, so a path that is nothing
  // but a number cannot be a target.
  if (in.PeekNumber()) return ReadPoint(in, step.fromX, step.fromY);
  return in.Word(step.target);
}

bool ReadDuration(LineReader& in, PlayStep& step) {
  double seconds = 0;
  if (!in.Number(seconds) || seconds <= 0 || seconds > kLongestTime) return false;
  // Zero frames would mean letting go at once, so a written time that rounds to 0 is raised to one
  // frame.
  step.frames = std::max(1LL, ToFrames(seconds));
  return true;
}

std::optional<PlayStep::Compare> ParseCompare(const std::string& op) {
  static constexpr struct {
    const char* text;
    PlayStep::Compare compare;
  } kOps[] = {{"==", PlayStep::Compare::Equal},        {"!=", PlayStep::Compare::NotEqual},
              {"<", PlayStep::Compare::Less},          {"<=", PlayStep::Compare::LessOrEqual},
              {">", PlayStep::Compare::Greater},       {">=", PlayStep::Compare::GreaterOrEqual}};
  for (const auto& entry : kOps) {
    if (op == entry.text) return entry.compare;
  }
  return std::nullopt;
}

bool IsOneOf(const std::string& name, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

/// A name from `names`, then how long it stays down, if written.
bool ReadPress(LineReader& in, PlayStep& step, const std::vector<std::string>& names) {
  if (!in.Word(step.text) || !IsOneOf(step.text, names)) return false;
  return in.Done() || ReadDuration(in, step);
}

bool ReadLines(LineReader& in, PlayStep& step) {
  double lines = 0;
  // Zero would turn nothing, so it is refused like a missing number; the limit holds in both
  // directions.
  if (!in.Number(lines) || lines == 0 || std::abs(lines) > 1000) return false;
  step.lines = static_cast<float>(lines);
  return true;
}

std::string Listed(std::string text, const std::vector<std::string>& names) {
  for (const std::string& name : names) text += " " + name;
  return text;
}

// The usage of each step, given in the message of a malformed line.
constexpr const char* kTapUsage = "tap needs X Y (canvas 540x960) or an object path (then, optionally, if shown)";
constexpr const char* kHoldUsage = "hold needs X Y SECONDS or PATH SECONDS";
constexpr const char* kDragUsage = "drag needs X1 Y1 X2 Y2 SECONDS";
constexpr const char* kShotUsage =
    "shot needs a file name ending in .png inside the picture folder (no absolute path, no \"..\")";
constexpr const char* kExpectUsage = "expect needs PATH OP VALUE, OP one of == != < <= > >=";
constexpr const char* kWheelUsage = "wheel needs X Y LINES or PATH LINES (up positive, not 0)";

// Each branch sets its message before reading, so any false return already carries its reason.
// Words left over are not judged here but in ParseStep.
bool ParseAction(const std::string& action, LineReader& in, PlayStep& step) {
  std::string op;
  if (action == "tap") {
    step.kind = PlayStep::Kind::Tap;
    in.error = kTapUsage;
    if (!ReadTarget(in, step)) return false;
    // Taken only after a path and only as the last two words. Anything else stays unread, and
    // ParseStep then refuses it as unexpected.
    if (!step.target.empty() && in.words.size() == in.next + 2 && in.words[in.next] == "if" &&
        in.words[in.next + 1] == "shown") {
      step.ifShown = true;
      in.next += 2;
    }
    return true;
  }
  if (action == "hold") {
    step.kind = PlayStep::Kind::Hold;
    in.error = kHoldUsage;
    return ReadTarget(in, step) && ReadDuration(in, step);
  }
  if (action == "drag") {
    step.kind = PlayStep::Kind::Drag;
    in.error = kDragUsage;
    return ReadPoint(in, step.fromX, step.fromY) && ReadPoint(in, step.toX, step.toY) && ReadDuration(in, step);
  }
  if (action == "key") {
    step.kind = PlayStep::Kind::Key;
    in.error = Listed("key needs one of the names:", PlayScript::KeyNames()) + " (then, optionally, SECONDS held)";
    return ReadPress(in, step, PlayScript::KeyNames());
  }
  if (action == "pad") {
    step.kind = PlayStep::Kind::Pad;
    in.error = Listed("pad needs one of the buttons:", PlayScript::PadNames()) + " (then, optionally, SECONDS held)";
    return ReadPress(in, step, PlayScript::PadNames());
  }
  if (action == "wheel") {
    step.kind = PlayStep::Kind::Wheel;
    in.error = kWheelUsage;
    return ReadTarget(in, step) && ReadLines(in, step);
  }
  if (action == "shot") {
    step.kind = PlayStep::Kind::Shot;
    in.error = kShotUsage;
    // Scripts travel with bug reports: a picture must land in the folder the command line named.
    std::string outside;
    // The size test refuses a bare ".png", which has no name before its ending.
    return in.Word(step.text) && step.text.size() > 4 && step.text.ends_with(".png") &&
           engine::SafeFile::IsInside(step.text, outside);
  }
  if (action == "expect") {
    step.kind = PlayStep::Kind::Expect;
    in.error = kExpectUsage;
    if (!in.Word(step.text) || !in.Word(op) || !in.Value(step.value)) return false;
    const auto compare = ParseCompare(op);
    if (!compare) return false;
    step.compare = *compare;
    return true;
  }
  in.error = "unknown step '" + action + "' (tap, hold, drag, key, pad, wheel, shot or expect)";
  return false;
}

/// One step from the words of a line; false with the reason in `in.error`.
bool ParseStep(LineReader& in, PlayStep& step) {
  std::string word;
  double seconds = 0;
  in.error = "a step starts with: at SECONDS";
  if (!in.Word(word) || word != "at" || !in.Number(seconds) || seconds < 0 || seconds > kLongestTime) return false;
  step.frame = ToFrames(seconds);
  std::string action;
  in.error = "a step needs an action after its time";
  if (!in.Word(action)) return false;
  if (!ParseAction(action, in, step)) return false;
  // Left-over words are an error instead of being ignored: "at 1 tap 10 20 30" fails on '30'.
  if (!in.Done()) {
    in.error = "unexpected '" + in.words[in.next] + "' at the end of the step";
    return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& PlayScript::KeyNames() {
  static const std::vector<std::string> names = {
      "Escape", "Back", "Return", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right", "1", "2", "3", "4",
      "5",      "6",    "7",      "F1",    "F2",  "F3",        "F4", "Q",   "W",    "E",     "R", "H", "?"};
  return names;
}

const std::vector<std::string>& PlayScript::PadNames() { return engine::PadButtonNames(); }

std::optional<PlayScript> PlayScript::Parse(const std::string& text, std::string& error) {
  PlayScript script;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted too, so the number in a message matches the file.
    ++lineNumber;
    LineReader reader;
    reader.words = Words(WithoutComment(line));
    if (reader.words.empty()) continue;
    PlayStep step;
    step.line = lineNumber;
    if (!ParseStep(reader, step)) {
      error = "line " + std::to_string(lineNumber) + ": " + reader.error;
      return std::nullopt;
    }
    // Equal frames are fine and keep their written order. The order matters because the runner
    // stops at the first step not yet due, so an early step behind a late one would be held back.
    if (!script.steps.empty() && step.frame < script.steps.back().frame) {
      error = "line " + std::to_string(lineNumber) + ": steps must be in time order (this one is earlier than line " +
              std::to_string(script.steps.back().line) + ")";
      return std::nullopt;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

// Looks at all steps, since an early one may outlast the last: a hold at 1 second for 10 seconds
// reaches frame 660, a tap at 2 seconds only 120. An empty script gives 0.
long long PlayScript::EndFrame() const {
  long long end = 0;
  for (const PlayStep& step : steps) end = std::max(end, step.frame + step.frames);
  return end;
}
