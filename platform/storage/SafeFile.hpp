#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

/// Where a write is made to fail on purpose, so tests can show what a crash or a full disk leaves.
enum class WriteFault { None, CreateTemp, Write, Sync, Rename };

/// File operations that never leave a half-written file and never let a name leave its folder.
/// Every failure comes back as false with the reason in `why`; nothing here logs.
class SafeFile {
 public:
  enum class ReadResult { Ok, Missing, Failed, TooLarge };

  /// True when `name` is a file name directly inside a folder: not empty, not "." or "..", no
  /// path separator, no NUL.
  static bool IsPlainName(std::string_view name, std::string& why);
  /// True when `relative` is a relative path that stays inside its base folder: no leading
  /// separator, no empty, "." or ".." part, no backslash, no NUL.
  static bool IsInside(std::string_view relative, std::string& why);

  /// Reads the whole regular file at `path` into `out`. Anything else (a folder, a FIFO, a device)
  /// is refused as Failed without waiting on it; a file of more than `maxBytes` is TooLarge and
  /// nothing of it is kept.
  static ReadResult ReadAll(const std::filesystem::path& path, std::string& out, std::string& why,
                            size_t maxBytes = std::numeric_limits<size_t>::max());
  /// Replaces the file at `path` with `bytes` in one step: a temporary file beside it is written,
  /// flushed to disk and renamed over it. On failure the old file is untouched and the temporary
  /// file is gone. Something there that is not a regular file (a device, a FIFO, a folder) is
  /// never replaced.
  static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& why,
                              WriteFault fault = WriteFault::None);
  /// Replaces the file at `to` with the content of the file at `from` in one step; `from` stays.
  /// A hard link is tried first, so no byte is copied; where links are refused the bytes are
  /// copied with `WriteAtomically`. False when `from` cannot be read or `to` cannot be replaced.
  /// `syncFolder` false leaves the folder's sync to a write that follows in the same folder.
  static bool CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why,
                             bool syncFolder = true);
  /// Renames `path` to the first free name of "<path><suffix>", "<path><suffix>.1", ...; returns
  /// the new path, or an empty one on failure.
  static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                         std::string& why);
  /// Removes the file at `path`; true when no file is left there (also when there was none).
  static bool Remove(const std::filesystem::path& path, std::string& why);
  /// Deletes the temporary files that writes killed midway left in `folder`, when they are older
  /// than `age` (a younger one may belong to a write still running); returns how many went.
  static int PruneTemporaries(const std::filesystem::path& folder,
                              std::chrono::seconds age = std::chrono::seconds(60));
  /// True when `name` is the name of a temporary file of `WriteAtomically`.
  static bool IsTemporaryName(std::string_view name);
};

}  // namespace engine
