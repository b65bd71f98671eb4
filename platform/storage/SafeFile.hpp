#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Where a write is made to fail on purpose, so tests can show what a crash or a full disk leaves.
enum class WriteFault { None, CreateTemp, Write, Sync, Rename };

/// File operations that never leave a half-written file and never let a name leave its folder.
/// Every failure comes back as false with the reason in `why`; nothing here logs.
class SafeFile {
 public:
  enum class ReadResult { Ok, Missing, Failed };

  /// True when `name` is a file name directly inside a folder: not empty, not "." or "..", no
  /// path separator, no NUL.
  static bool IsPlainName(std::string_view name, std::string& why);
  /// True when `relative` is a relative path that stays inside its base folder: no leading
  /// separator, no empty, "." or ".." part, no backslash, no NUL.
  static bool IsInside(std::string_view relative, std::string& why);

  /// Reads the whole regular file at `path` into `out`.
  static ReadResult ReadAll(const std::filesystem::path& path, std::string& out, std::string& why);
  /// Replaces the file at `path` with `bytes` in one step: a temporary file beside it is written,
  /// flushed to disk and renamed over it. On failure the old file is untouched and the temporary
  /// file is gone.
  static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& why,
                              WriteFault fault = WriteFault::None);
  /// Renames `path` to the first free name of "<path><suffix>", "<path><suffix>.1", ...; returns
  /// the new path, or an empty one on failure.
  static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                         std::string& why);
  /// Removes the file at `path`; true when no file is left there (also when there was none).
  static bool Remove(const std::filesystem::path& path, std::string& why);
};

}  // namespace engine
