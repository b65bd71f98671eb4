/*
 * Reads, replaces, copies, moves and deletes files through POSIX calls so that a failure leaves
 * the old content under its name. New content is written to a temporary file in the target's
 * folder, flushed, and then renamed over the target, after which the folder itself is synced.
 * Copies try a hard link before they fall back to reading and writing the bytes. Temporary names
 * share one pattern, by which leftovers of interrupted writes are later recognised and pruned by
 * age. Functions that fail report a reason in `why` rather than throwing it.
 */
#include "platform/storage/SafeFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace engine {

namespace {

// Reads errno, so it must run right after the failed call, before a close or unlink can change it.
std::string Reason(std::string_view step) { return std::string(step) + ": " + std::strerror(errno); }

// write may take fewer bytes than asked: if it takes 6 of 10, the loop goes on with the other 4.
// An interrupted call is repeated, while a result of 0 counts as failure so that the loop cannot
// spin forever.
bool WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; a failure here is not worth failing the save for, because the
// new content is already complete under its final name.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr std::string_view TEMP_MARK = ".tmp-";
constexpr size_t TEMP_RANDOM = 6;  // the XXXXXX that mkstemp fills

// "saves/settings" becomes "saves/.settings.tmp-XXXXXX". The folder must be the target's own,
// since rename works only within one file system.
std::filesystem::path TempTemplate(const std::filesystem::path& path) {
  return path.parent_path() / ("." + path.filename().string() + std::string(TEMP_MARK) + std::string(TEMP_RANDOM, 'X'));
}

// A free-looking temporary name of the same shape as mkstemp's, for a link that cannot be made
// through mkstemp.
std::string TempName(const std::filesystem::path& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // One generator per thread, so concurrent copies need no lock. The name drawn may still be
  // taken; the caller finds out when it makes the link.
  thread_local std::mt19937_64 draw{std::random_device{}()};
  std::string name = TempTemplate(path).string();
  for (size_t i = name.size() - TEMP_RANDOM; i < name.size(); ++i) name[i] = kLetters[draw() % (sizeof(kLetters) - 1)];
  return name;
}

// Writes and flushes the temporary file; closes it in every case.
bool FillTemp(int fd, std::string_view bytes, WriteFault fault, std::string& why) {
  bool ok = true;
  if (fault == WriteFault::Write) {
    WriteFully(fd, bytes.substr(0, bytes.size() / 2));  // a crash halfway through
    errno = EIO;
    why = Reason("write");
    ok = false;
  } else if (!WriteFully(fd, bytes)) {
    why = Reason("write");
    ok = false;
  } else if (fault == WriteFault::Sync || ::fsync(fd) != 0) {
    if (fault == WriteFault::Sync) errno = EIO;
    why = Reason("fsync");
    ok = false;
  }
  // Close can report a late write error, so it counts as a failure too. An earlier failure keeps
  // its own reason, which is the real cause.
  if (::close(fd) != 0 && ok) {
    why = Reason("close");
    ok = false;
  }
  return ok;
}

}  // namespace

bool SafeFile::IsPlainName(std::string_view name, std::string& why) {
  if (name.empty()) {
    why = "the file name is empty";
  } else if (name == "." || name == "..") {
    // Only these two exact names are refused; ".hidden" or "..." pass.
    why = "the file name \"" + std::string(name) + "\" names a folder";
  } else if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    why = "the file name \"" + std::string(name) + "\" holds a path separator";
  } else {
    return true;
  }
  return false;
}

bool SafeFile::IsInside(std::string_view relative, std::string& why) {
  if (relative.empty()) {
    why = "the path is empty";
    return false;
  }
  if (relative.front() == '/') {
    why = "the path \"" + std::string(relative) + "\" is absolute";
    return false;
  }
  if (relative.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    why = "the path \"" + std::string(relative) + "\" holds a backslash or NUL";
    return false;
  }
  size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught: in "a/" the second part starts at
  // 2, the size, and is empty. For "a/b" the last part ends at 3, start becomes 4 and the loop
  // stops.
  while (start <= relative.size()) {
    const size_t slash = std::min(relative.find('/', start), relative.size());
    const std::string_view part = relative.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") {
      why = "the path \"" + std::string(relative) + "\" has an empty, \".\" or \"..\" part";
      return false;
    }
    start = slash + 1;
  }
  return true;
}

// `out` is assigned only on Ok. A missing file is a result of its own and leaves `why` untouched.
SafeFile::ReadResult SafeFile::ReadAll(const std::filesystem::path& path, std::string& out, std::string& why,
                                      size_t maxBytes) {
  // Non-blocking, so that a FIFO without a writer cannot hold the caller before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = Reason("open");
    return ReadResult::Failed;
  }
  struct stat info {};
  // Asks about the open descriptor and not the path, so the file examined is the one that is read
  // even if the name changes hands.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  const auto tooLarge = [&] {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return ReadResult::TooLarge;
  };
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  std::string text;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason("read");
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    // The subtraction cannot wrap, because this same test keeps the text within maxBytes. With a
    // limit of 100 and 90 bytes read, 10 more are accepted and 11 are not.
    if (static_cast<size_t>(n) > maxBytes - text.size()) return tooLarge();  // it grew while read
    text.append(buffer.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return ReadResult::Ok;
}

bool SafeFile::WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& why,
                               WriteFault fault) {
  // The rename would put a plain file in place of a device or FIFO (as root, even /dev/full).
  struct stat existing {};
  // A missing target passes, and so does a symbolic link; the rename then replaces the link
  // itself, not the file it points to.
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
    why = "not a regular file";
    return false;
  }
  std::string temp = TempTemplate(path).string();
  if (fault == WriteFault::CreateTemp) errno = ENOSPC;
  // mkstemp writes the chosen letters into `temp`, which from here on is the real name for rename
  // and unlink. It creates the file readable by its owner alone, hence the fchmod.
  const int fd = fault == WriteFault::CreateTemp ? -1 : ::mkstemp(temp.data());
  if (fd < 0) {
    why = Reason("create temporary file");
    return false;
  }
  ::fchmod(fd, 0644);
  bool ok = FillTemp(fd, bytes, fault, why);
  // The rename comes only after a successful fsync; otherwise a crash could leave the final name
  // on incomplete content.
  if (ok && (fault == WriteFault::Rename || ::rename(temp.c_str(), path.c_str()) != 0)) {
    if (fault == WriteFault::Rename) errno = EXDEV;
    why = Reason("rename");
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
  return true;
}

// After a link both names share one file, so changing either in place would change both.
// WriteAtomically is fit for such files because its rename parts the names.
bool SafeFile::CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why,
                              bool syncFolder) {
  struct stat source {};
  if (::stat(from.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) {
    why = "no regular file at " + from.string();
    return false;
  }
  // The link gets a temporary name first, so the old copy at `to` stays until the rename. The name
  // is drawn here rather than by mkstemp: a file made only to be unlinked costs a new inode.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = TempName(to);
    if (::link(from.c_str(), temp.c_str()) != 0) {
      // A taken name just costs another draw. Other errors, such as two different file systems,
      // end the loop and lead to the byte copy.
      if (errno == EEXIST) continue;
      break;
    }
    if (::rename(temp.c_str(), to.c_str()) == 0) {
      // Renaming onto another link of the same file does nothing and leaves the name behind.
      ::unlink(temp.c_str());
      if (syncFolder) SyncDirectory(to.parent_path().empty() ? std::filesystem::path(".") : to.parent_path());
      return true;
    }
    ::unlink(temp.c_str());
    break;
  }
  // The fallback holds the whole file in memory and syncs the folder whatever syncFolder says.
  std::string bytes;
  if (ReadAll(from, bytes, why) != ReadResult::Ok) return false;
  return WriteAtomically(to, bytes, why);
}

std::filesystem::path SafeFile::MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                          std::string& why) {
  const std::string base = path.string() + std::string(suffix);
  for (int counter = 0; counter < 1000; ++counter) {
    std::filesystem::path target = counter == 0 ? base : base + "." + std::to_string(counter);
    std::error_code ec;
    // rename would silently replace an existing target, so taken names are skipped: first the bare
    // suffix, then ".1" up to ".999". symlink_status also counts a link that points nowhere as
    // taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
    if (::rename(path.c_str(), target.c_str()) != 0) {
      why = Reason("rename to " + target.string());
      return {};
    }
    SyncDirectory(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    return target;
  }
  why = "every name from " + base + " to " + base + ".999 is taken";
  return {};
}

bool SafeFile::Remove(const std::filesystem::path& path, std::string& why) {
  // The goal is that no file is left, so an absent one is a success.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  why = Reason("remove");
  return false;
}

}  // namespace engine

namespace engine {

bool SafeFile::IsTemporaryName(std::string_view name) {
  // The shortest match has 13 characters, as in ".a.tmp-Xy12Qz": dot, one letter, mark and six
  // more. The size test also keeps the position below from wrapping around. In
  // ".settings.tmp-ab12CD" the mark is expected at 20 - 6 - 5 = 9.
  if (name.size() < 1 + 1 + TEMP_MARK.size() + TEMP_RANDOM || name.front() != '.') return false;
  return name.substr(name.size() - TEMP_RANDOM - TEMP_MARK.size(), TEMP_MARK.size()) == TEMP_MARK;
}

// The age spares a temporary file that a running save has just written: with 3600 seconds, one
// written ten minutes ago stays. Subfolders are not entered, and a folder that cannot be read ends
// the loop quietly.
int SafeFile::PruneTemporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto cutoff = fs::file_time_type::clock::now() - age;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code statError;
    if (!IsTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(statError)) continue;
    const auto written = entry.last_write_time(statError);
    if (statError || written > cutoff) continue;
    // Only files really deleted are counted; one that cannot be removed is passed over.
    removed += ::unlink(entry.path().c_str()) == 0 ? 1 : 0;
  }
  return removed;
}

}  // namespace engine
