#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log. Messages go to the installed sink (standard error by default).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Replaces the sink; returns the previous one so that it can be restored.
  static Sink SetSink(Sink sink);
  static void SetMinimumLevel(LogLevel level);
};

/// Records every message while it lives and restores the previous sink after; for tests.
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  /// True when some message at `level` contains `text`.
  bool Contains(LogLevel level, std::string_view text) const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  Log::Sink previous_;
  bool echo_;
};

}  // namespace engine
