/*
 * Routes each message to one process-wide sink, or to standard error when none is installed. The
 * minimum level filters only the standard error path; an installed sink receives every level.
 * LogCapture swaps in its own sink on construction and puts the previous one back on destruction,
 * so nested captures must end in reverse order.
 */
#include "platform/Log.hpp"

#include <cstdio>

namespace engine {

namespace {
// The log is the one process-wide service of the engine: file code and content loaders write to
// it without any scene around them.
struct LogState {
  Log::Sink sink;
  LogLevel minimum = LogLevel::Info;
};

// A function-local static is built on first use, so logging works even from the constructors of
// other static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void WriteToStderr(LogLevel level, std::string_view message) {
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (level < state.minimum && !state.sink) return;
  if (state.sink) {
    state.sink(level, message);
  } else if (level >= state.minimum) {
    WriteToStderr(level, message);
  }
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

LogCapture::LogCapture(bool echo) : echo_(echo) {
  // The lambda holds this object's address, which is why a capture cannot be copied. Its echo
  // ignores the minimum level.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
    if (echo_) WriteToStderr(level, message);
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const Entry& e : entries_) {
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const Entry& e : entries_) {
    if (e.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Entry& e : entries_) n += e.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
