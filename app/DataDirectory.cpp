/*
 * Chooses, prepares and tidies the folder the game writes to, testing it with a real file before
 * the game relies on it.
 */
#include "app/DataDirectory.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/storage/SafeFile.hpp"

namespace fs = std::filesystem;

bool PrepareDataDirectory(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // A folder that already exists is no error for create_directories, so later starts pass here
  // too.
  if (ec || !fs::is_directory(path, ec)) {
    error = "cannot create the data directory \"" + path + "\": " + (ec ? ec.message() : "not a directory");
    return false;
  }
  // A probe of its own making: a fresh name, never a link or a file someone left under it.
  std::string probe = (fs::path(path) / ".write-test-XXXXXX").string();
  // mkstemp replaces the X characters in place, so probe then holds the real name that is unlinked
  // below.
  const int fd = ::mkstemp(probe.data());
  const bool written = fd >= 0 && ::write(fd, "ok", 2) == 2;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  if (!written) {
    error = "cannot write in the data directory \"" + path + "\"";
    return false;
  }
  return true;
}

std::string FallbackDataDirectory() {
  // A variable that is set but empty counts as unset; otherwise the result would be the relative
  // path "Sealkeep".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return (fs::path(xdg) / "Sealkeep").string();
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (fs::path(home) / ".local" / "share" / "Sealkeep").string();
  }
  return (fs::temp_directory_path() / "Sealkeep").string();
}

void PruneStaleTemporaries(const std::string& dataDirectory) {
  const fs::path root(dataDirectory);
  for (const fs::path& folder : {root, root / "cache" / "art", root / "cache" / "audio"}) {
    engine::SafeFile::PruneTemporaries(folder);
  }
}
