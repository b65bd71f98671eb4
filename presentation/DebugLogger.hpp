#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// A small file log beside the save files, "<data>/Log/log.txt": one timestamped line per message,
/// started afresh once the file has grown past MAX_LOG_BYTES so that it never fills the device.
class DebugLogger {
 public:
  static constexpr std::uintmax_t MAX_LOG_BYTES = 2048000;

  /// Logs below `persistentDataPath`.
  explicit DebugLogger(const std::filesystem::path& persistentDataPath);

  std::filesystem::path directory;
  std::filesystem::path LogPath;

  /// Appends "<local time> <logmsg>"; creates the folder when missing. A file that cannot be
  /// written is reported through the engine log and the message is dropped.
  void Log(std::string_view logmsg) const;
  /// The last line of the log; empty when there is none.
  std::string Read() const;

  /// "yyyyMMdd hh:mm:ss.fff" in local time, hours on the 12-hour clock without a marker.
  static std::string FormatTime(std::chrono::system_clock::time_point when);
};
