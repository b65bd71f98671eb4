#include "presentation/DebugLogger.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <system_error>

#include "platform/Log.hpp"
#include "platform/storage/SafeFile.hpp"

namespace {

// The log is opened without following a link and without waiting on a FIFO, and only a plain file
// with no other name is written: a link planted there must not lead the game to truncate or fill
// a file it did not make.
int OpenOwnLog(const std::filesystem::path& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    why = "not a plain file of the game's own";
    ::close(fd);
    return -1;
  }
  // Started afresh once too long, so that it never fills the device.
  if (static_cast<std::uintmax_t>(info.st_size) > DebugLogger::MAX_LOG_BYTES && ::ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DebugLogger::DebugLogger(const std::filesystem::path& persistentDataPath)
    : directory(persistentDataPath / "Log"), LogPath(persistentDataPath / "Log" / "log.txt") {}

void DebugLogger::Log(std::string_view logmsg) const {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  std::string why;
  const int fd = OpenOwnLog(LogPath, why);
  bool written = false;
  if (fd >= 0) {
    const std::string line = FormatTime(std::chrono::system_clock::now()) + ' ' + std::string(logmsg) + '\n';
    written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (!written) why = std::strerror(errno);
    ::close(fd);
  }
  if (!written) engine::Log::Warning("DebugLogger: cannot write " + LogPath.string() + " (" + why + ")");
}

std::string DebugLogger::Read() const {
  std::string text, why;
  if (engine::SafeFile::ReadAll(LogPath, text, why, 2 * MAX_LOG_BYTES) != engine::SafeFile::ReadResult::Ok) return {};
  std::istringstream file(text);
  std::string line;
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
