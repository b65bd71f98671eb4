/*
 * Claims a data folder by locking a file in it: Take keeps the descriptor only once the lock is
 * won, and closing it in the destructor lets go.
 */
#include "app/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::Take(const std::string& dataDirectory, std::string& error) {
  const std::string path = (std::filesystem::path(dataDirectory) / FILE_NAME).string();
  // Never through a link, never waiting on a FIFO: the lock file is the game's own.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "cannot make the lock file " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : ": not a plain file");
    if (fd >= 0) ::close(fd);
    return false;
  }
  // The lock belongs to the opened file, not the process, so a second Take on a folder this object
  // holds is refused as busy.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may change it.
    const bool busy = errno == EWOULDBLOCK;
    error = busy ? "another Sealkeep is using the data folder \"" + dataDirectory +
                       "\"; close it first (its progress would be overwritten)"
                 : "cannot lock the data folder \"" + dataDirectory + "\": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Released only after the new lock is won, so a failed Take keeps the earlier claim.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}
