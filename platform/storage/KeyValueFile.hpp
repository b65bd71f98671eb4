#pragma once
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/storage/IntDictionary.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace detail {
/// The enumeration's own name without its namespaces ("WeaponType"): the tag saved with its values.
template <typename E>
std::string_view EnumTypeName() {
  // GCC: "... [with E = game::WeaponType; ...]"; Clang: "... [E = game::WeaponType]".
  const std::string_view signature = __PRETTY_FUNCTION__;
  const size_t start = signature.find("E = ") + 4;
  const std::string_view name = signature.substr(start, signature.find_first_of(";]", start) - start);
  const size_t colon = name.rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

/// The value types a key-value file holds; enumerations are kept with the name of their type.
template <typename T>
concept KeyValueType = std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, bool> ||
                       std::same_as<T, std::string> || std::same_as<T, IntDictionary> ||
                       (std::is_enum_v<T> && sizeof(T) <= sizeof(int32_t));

/// A file of typed values under string keys, read into a cache on opening and written back whole
/// by `Save`. Reads and writes touch only the cache. A save replaces the file in one step, so a
/// crash leaves either the old or the new file; a file that cannot be parsed is moved aside to
/// "<name>.corrupt" and the cache starts empty, so it is never overwritten unseen. The text carries
/// a format version and a checksum, so a torn or altered file is told from a good one.
class KeyValueFile {
 public:
  /// A file larger than this is not read but set aside like a corrupt one: no real file comes
  /// near it, and reading a huge one would stall the start.
  static constexpr size_t MAX_FILE_BYTES = 8u << 20;

  /// Binds to `name` inside `directory` and loads it. A name that would leave the directory is
  /// refused with an error: the cache stays empty and nothing is ever written.
  KeyValueFile(std::filesystem::path directory, std::string name);

  /// What the last `Load` found.
  enum class LoadState {
    Refused,     // the name was refused
    Missing,     // no file: an empty cache
    Loaded,      // a whole document
    SetAside,    // a damaged file, moved to `SetAsideAs()`
    Unreadable,  // a file that could neither be read nor moved; it is never saved over
  };

  /// False when the name was refused.
  bool IsValid() const { return valid_; }
  LoadState State() const { return state_; }
  /// Where the last damaged file went; empty when none was moved.
  const std::filesystem::path& SetAsideAs() const { return setAsideAs_; }
  const std::filesystem::path& Path() const { return path_; }

  /// The value under `key`, or `defaultValue` when absent or of another type (which logs a warning).
  template <KeyValueType T>
  T Read(std::string_view key, const T& defaultValue) const {
    T value = defaultValue;
    return TryRead(key, value) ? value : defaultValue;
  }
  /// The text under `key`, or `defaultValue`.
  std::string Read(std::string_view key, const char* defaultValue) const {
    return Read<std::string>(key, std::string(defaultValue));
  }
  /// Sets `out` and returns true when `key` holds a value of type T; another type logs a warning.
  template <KeyValueType T>
  bool TryRead(std::string_view key, T& out) const {
    const Value* value = Lookup(key);
    if (value == nullptr) return false;
    if constexpr (std::is_enum_v<T>) {
      const EnumValue* e = std::get_if<EnumValue>(value);
      if (e == nullptr || e->type != detail::EnumTypeName<T>()) return WarnWrongType(key, *value, detail::EnumTypeName<T>());
      out = static_cast<T>(e->value);
    } else {
      const T* stored = std::get_if<T>(value);
      if (stored == nullptr) return WarnWrongType(key, *value, TypeName(Value(std::in_place_type<T>)));
      out = *stored;
    }
    return true;
  }
  /// True when the cache holds `key`, whatever its type.
  bool Exists(std::string_view key) const { return Lookup(key) != nullptr; }
  /// Every key of the cache, in byte order.
  std::vector<std::string> Keys() const;

  /// Puts `value` under `key` in the cache. Refused with a warning (false): a float that is NaN or
  /// infinite, text or a key that is not UTF-8.
  template <KeyValueType T>
  bool Write(std::string_view key, const T& value) {
    if constexpr (std::is_enum_v<T>) {
      return Store(key, EnumValue{std::string(detail::EnumTypeName<T>()), static_cast<int32_t>(value)});
    } else {
      return Store(key, Value(std::in_place_type<T>, value));
    }
  }
  bool Write(std::string_view key, const char* text) { return Write(key, std::string(text)); }
  /// Removes `key` from the cache; false when it was absent.
  bool Delete(std::string_view key);
  /// Empties the cache.
  void Clear() { cache_.clear(); }

  /// Writes the whole cache to the file in one step. On failure the previous file is kept, the
  /// error is logged and the result is false.
  bool Save();
  /// Replaces the cache with the file's content (empty when there is no file). False, with an
  /// error logged and an empty cache, when the file could not be read or was moved aside.
  bool Load();
  /// The cache as the text of a whole file: exactly what `Save` writes.
  std::string Text() const;
  /// Replaces the cache with a document's text, still bound to this file; false (cache kept,
  /// error logged) when the text is not a whole document.
  bool LoadText(std::string_view text);

  /// Makes the next `Save` fail at `fault`, as a crash or a full disk would; for tests.
  void FailNextSave(WriteFault fault) { nextFault_ = fault; }

  /// The whole file as text; empty when it does not exist or cannot be read (logged).
  static std::string ReadAllText(const std::filesystem::path& directory, std::string_view name);
  /// Replaces the file with `text` in one step. Text that is not a whole document is refused
  /// (false, logged), so a damaged copy never replaces a good file.
  static bool WriteAllText(const std::filesystem::path& directory, std::string_view name, std::string_view text);
  /// Deletes the file; true when no file is left.
  static bool DeleteFile(const std::filesystem::path& directory, std::string_view name);
  /// True when the file exists.
  static bool FileExists(const std::filesystem::path& directory, std::string_view name);
  /// True when `text` is a whole document that `LoadText` accepts.
  static bool IsDocument(std::string_view text);
  /// True when `text` is a whole document of a format that carries a checksum, so an edit shows.
  static bool IsSignedDocument(std::string_view text);

 private:
  struct EnumValue {
    std::string type;
    int32_t value = 0;
    bool operator==(const EnumValue&) const = default;
  };
  using Value = std::variant<int32_t, float, bool, std::string, EnumValue, IntDictionary>;
  using Cache = std::map<std::string, Value, std::less<>>;

  const Value* Lookup(std::string_view key) const;
  bool Store(std::string_view key, Value value);
  bool WarnWrongType(std::string_view key, const Value& stored, std::string_view wanted) const;
  static std::string TypeName(const Value& value);
  // Entries that cannot be used are left out with a line in `dropped`; only a document that is not
  // a key-value file at all fails.
  static bool Parse(std::string_view text, Cache& out, std::string& why, std::vector<std::string>& dropped);
  void LogDropped(const std::vector<std::string>& dropped) const;
  // Turns documents into caches; lives in the source file so the JSON library stays out of sight.
  struct Document;
  bool SetAside(const std::string& why);

  std::filesystem::path directory_;
  std::string name_;
  std::filesystem::path path_;
  bool valid_ = false;
  // Set while a file exists that could neither be read nor moved aside: saving would destroy it.
  bool saveBlocked_ = false;
  WriteFault nextFault_ = WriteFault::None;
  LoadState state_ = LoadState::Refused;
  std::filesystem::path setAsideAs_;
  Cache cache_;
};

}  // namespace engine
