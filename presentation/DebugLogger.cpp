/*
 * Opens, writes and closes the log file for each message, so no handle is held between calls and
 * reading opens the file separately. The size is checked just before opening, and the answer
 * decides whether the message is appended or replaces the old contents. Failures do not reach the
 * caller as a result; they end in an engine warning.
 */
#include "presentation/DebugLogger.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/Log.hpp"

namespace {

// A size that cannot be read, as when the file does not exist yet, counts as within the limit; the
// append mode then creates the file.
bool LongerThanLimit(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size > DebugLogger::MAX_LOG_BYTES;
}

}  // namespace

DebugLogger::DebugLogger(const std::filesystem::path& persistentDataPath)
    : directory(persistentDataPath / "Log"), LogPath(persistentDataPath / "Log" / "log.txt") {}

void DebugLogger::Log(std::string_view logmsg) const {
  std::error_code error;
  // The error is not looked at here: without the folder the open fails, and the stream test at the
  // end reports it.
  std::filesystem::create_directories(directory, error);
  const auto mode = LongerThanLimit(LogPath) ? std::ios::trunc : std::ios::app;
  std::ofstream file(LogPath, std::ios::binary | std::ios::out | mode);
  file << FormatTime(std::chrono::system_clock::now()) << ' ' << logmsg << '\n';
  // Closing flushes the buffer, so testing the stream afterwards covers a failed open, write or
  // flush.
  file.close();
  if (!file) engine::Log::Warning("DebugLogger: cannot write " + LogPath.string());
}

std::string DebugLogger::Read() const {
  std::ifstream file(LogPath, std::ios::binary);
  std::string line;
  // The read that hits the end of the file may empty `line`, so the last good line is kept apart.
  std::string last;
  while (std::getline(file, line)) last = line;
  return last;
}

std::string DebugLogger::FormatTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  // to_time_t may round; take the milliseconds from the same whole second it chose.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          when - std::chrono::system_clock::from_time_t(seconds))
                          .count();
  // Hours 0 and 12 both become 12, and 13 becomes 1.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, hour12, local.tm_min, local.tm_sec, static_cast<int>(millis < 0 ? 0 : millis));
  return text;
}
