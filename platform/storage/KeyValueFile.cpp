/*
 * Holds typed values under text keys in memory and keeps them in one JSON file with a checksum.
 * Loading reads the whole file, parses it strictly enough to spot damage, and either fills the
 * cache, moves a damaged file aside, or blocks saving when the file could not be read or moved.
 * Storing and deleting change only the cache; nothing reaches the disk until a save turns the
 * cache into text and replaces the file in one step. The static operations work on files directly,
 * without any object's cache, and share the same name checks and parser.
 */
#include "platform/storage/KeyValueFile.hpp"

#include <sys/stat.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_set>

#include "platform/Log.hpp"
#include "platform/storage/Checksum.hpp"

namespace engine {

namespace {

// std::map objects: the cache is sorted anyway, and lookups stay logarithmic in big files.
using Json = nlohmann::json;

constexpr std::string_view FORMAT = "sealkeep-kv";
// Version 2 carries a checksum of everything from the entries on; version 1 files, which have none,
// are still read.
constexpr int VERSION = 2;
constexpr int OLDEST_VERSION = 1;
constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";
// The checksum covers the text from this mark to its end. Text writes the mark and Document::Parse
// searches for it, so both must use the same bytes.
constexpr std::string_view ENTRIES_MARK = "\"entries\":";

std::string ChecksumText(std::string_view fromEntries) {
  static constexpr char digits[] = "0123456789abcdef";
  uint64_t sum = Checksum(fromEntries);
  std::string hex(16, '0');
  // Fills from the last digit backwards, four bits at a time, and keeps leading zeros: a sum of
  // 0x1f becomes fourteen zeros and "1f". The fixed width lets Parse compare checksums as plain
  // text.
  for (int i = 15; i >= 0; --i, sum >>= 4) hex[static_cast<size_t>(i)] = digits[sum & 15];
  return hex;
}

bool IsUtf8(std::string_view text) {
  // With its default settings the library's dump throws type_error on invalid UTF-8, so a trial
  // dump serves as the test.
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// The shortest decimal that reads back as the same float keeps the file readable ("0.1", not
// "0.10000000149011612"); when that decimal would not come back bit for bit through a double,
// the float's exact double value is written instead.
double FloatToNumber(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double decimal = 0;
  std::from_chars(buffer, written.ptr, decimal);
  // The range test must come first, as casting a double beyond a float's range is undefined. The
  // largest float shows the need: its shortest decimal, 3.4028235e+38, is slightly above it as a
  // double, so the exact value is written. Comparing bits rather than values also keeps -0 apart
  // from 0.
  const bool exact = std::fabs(decimal) <= std::numeric_limits<float>::max() &&
                     std::bit_cast<uint32_t>(static_cast<float>(decimal)) == std::bit_cast<uint32_t>(value);
  return exact ? decimal : static_cast<double>(value);
}

std::optional<int32_t> ToInt(const Json& number) {
  // The library counts unsigned numbers as integers too, so they are handled first. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range test below. A number with
  // a fraction part, even 3.0, gives nothing.
  if (number.is_number_unsigned()) {
    const auto u = number.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
  } else if (number.is_number_integer()) {
    const auto i = number.get<int64_t>();
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
      return static_cast<int32_t>(i);
    }
  }
  return std::nullopt;
}

std::optional<float> ToFloat(const Json& number) {
  if (!number.is_number()) return std::nullopt;
  const auto d = number.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

// All or nothing: one bad pair or a repeated key, as in [[1,5],[1,6]], rejects the whole
// dictionary, and ParseEntry then reports the entry as malformed.
std::optional<IntDictionary> ToDictionary(const Json& pairs) {
  if (!pairs.is_array()) return std::nullopt;
  IntDictionary dictionary;
  // The dictionary's own search is linear, fine for the game's tens of entries but not for a file's.
  std::unordered_set<int32_t> seen;
  for (const Json& pair : pairs) {
    if (!pair.is_array() || pair.size() != 2) return std::nullopt;
    const auto key = ToInt(pair[0]);
    const auto value = ToInt(pair[1]);
    if (!key || !value || !seen.insert(*key).second) return std::nullopt;
    dictionary.Set(*key, *value);
  }
  return dictionary;
}

// Pairs in an array keep the insertion order, which a JSON object of this library would lose by
// sorting its keys: 7 then 3 is written as [[7,1],[3,2]].
Json DictionaryToJson(const IntDictionary& dictionary) {
  Json pairs = Json::array();
  for (const auto& [key, value] : dictionary) pairs.push_back(Json::array({key, value}));
  return pairs;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The settings are saved with every autosave though they seldom change, and a write costs a new
// file, two syncs and a rename: a file that already holds these very bytes is left as it is. Not
// one that is also a backup's hard link, which must part from it before either name is damaged.
bool HoldsAlready(const std::filesystem::path& path, std::string_view text) {
  struct stat info {};
  // The cheap tests run first, so the file is read only when its size already matches. The size
  // also caps the read, in case the file has grown since.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
      static_cast<uintmax_t>(info.st_size) != text.size()) {
    return false;
  }
  std::string bytes, why;
  return SafeFile::ReadAll(path, bytes, why, text.size()) == SafeFile::ReadResult::Ok && bytes == text;
}

}  // namespace

KeyValueFile::KeyValueFile(std::filesystem::path directory, std::string name)
    : directory_(std::move(directory)), name_(std::move(name)) {
  std::string why;
  if (directory_.empty()) {
    Log::Error("KeyValueFile: no directory given for " + Quoted(name_));
    return;
  }
  if (!SafeFile::IsPlainName(name_, why)) {
    Log::Error("KeyValueFile: refused, " + why);
    return;
  }
  path_ = directory_ / name_;
  // Set only after both the directory and the name have passed, and before Load, which gives up
  // without it. Save likewise leaves the disk alone while it is false.
  valid_ = true;
  Load();
}

std::vector<std::string> KeyValueFile::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(cache_.size());
  for (const auto& entry : cache_) keys.push_back(entry.first);
  return keys;
}

// The result points into the cache, so it must not be used after the key is deleted or a load
// replaces the cache.
const KeyValueFile::Value* KeyValueFile::Lookup(std::string_view key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

// Changes only the cache. Text that is not UTF-8 would make dump throw when the file is written,
// and the library writes NaN and infinity as null, which would not read back as a float. A refused
// value leaves the earlier one in place.
bool KeyValueFile::Store(std::string_view key, Value value) {
  std::string refusal;
  if (!IsUtf8(key)) {
    refusal = "a key that is not UTF-8";
  } else if (const float* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) {
    refusal = "a NaN or infinite float under " + Quoted(key);
  } else if (const std::string* s = std::get_if<std::string>(&value); s != nullptr && !IsUtf8(*s)) {
    refusal = "text that is not UTF-8 under " + Quoted(key);
  }
  if (!refusal.empty()) {
    Log::Warning("KeyValueFile " + name_ + ": refused to write " + refusal);
    return false;
  }
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    cache_.emplace(std::string(key), std::move(value));
  } else {
    // The whole value is replaced, so a key may change its type, say from int to text.
    it->second = std::move(value);
  }
  return true;
}

bool KeyValueFile::Delete(std::string_view key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return false;
  cache_.erase(it);
  return true;
}

bool KeyValueFile::WarnWrongType(std::string_view key, const Value& stored, std::string_view wanted) const {
  Log::Warning("KeyValueFile " + name_ + ": " + Quoted(key) + " holds " + TypeName(stored) + ", not " +
               std::string(wanted) + "; the default is used");
  return false;
}

std::string KeyValueFile::TypeName(const Value& value) {
  // The numbers are the positions of the alternatives in Value; reordering them there means
  // changing these cases too.
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    case 2: return "bool";
    case 3: return "text";
    case 4: return "enum " + std::get<EnumValue>(value).type;
    default: return "dictionary";
  }
}

// The two directions mirror each other: a type tag written by EntryToJson must be known to
// ParseEntry, or the entry is dropped at the next load.
struct KeyValueFile::Document {
  static Json EntryToJson(const Value& value);
  static std::optional<Value> ParseEntry(const Json& entry);
  static bool Parse(const Json& document, std::string_view text, Cache& out, std::string& why,
                    std::vector<std::string>& dropped);
};

Json KeyValueFile::Document::EntryToJson(const Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return {{"type", "int"}, {"value", *i}};
  if (const auto* f = std::get_if<float>(&value)) return {{"type", "float"}, {"value", FloatToNumber(*f)}};
  if (const auto* b = std::get_if<bool>(&value)) return {{"type", "bool"}, {"value", *b}};
  if (const auto* s = std::get_if<std::string>(&value)) return {{"type", "text"}, {"value", *s}};
  if (const auto* e = std::get_if<EnumValue>(&value)) {
    return {{"type", "enum"}, {"enum", e->type}, {"value", e->value}};
  }
  // Whatever is left must be a dictionary; std::get throws if a new alternative is added to Value
  // without a branch above.
  return {{"type", "dictionary"}, {"value", DictionaryToJson(std::get<IntDictionary>(value))}};
}

// A missing value, an unknown tag or a value out of range gives nothing, and only this entry is
// lost. A "type" that is present but not a string makes the library throw instead, which
// KeyValueFile::Parse turns into a refusal of the whole text.
std::optional<KeyValueFile::Value> KeyValueFile::Document::ParseEntry(const Json& entry) {
  if (!entry.is_object() || !entry.contains("value")) return std::nullopt;
  const std::string type = entry.value("type", "");
  const Json& value = entry.at("value");
  if (type == "int") {
    if (auto i = ToInt(value)) return Value(std::in_place_type<int32_t>, *i);
  } else if (type == "float") {
    if (auto f = ToFloat(value)) return Value(std::in_place_type<float>, *f);
  } else if (type == "bool") {
    if (value.is_boolean()) return Value(std::in_place_type<bool>, value.get<bool>());
  } else if (type == "text") {
    if (value.is_string()) return Value(std::in_place_type<std::string>, value.get<std::string>());
  } else if (type == "enum") {
    const std::string enumType = entry.value("enum", "");
    if (auto i = ToInt(value); i && !enumType.empty()) return Value(EnumValue{enumType, *i});
  } else if (type == "dictionary") {
    if (auto d = ToDictionary(value)) return Value(std::move(*d));
  }
  return std::nullopt;
}

bool KeyValueFile::Document::Parse(const Json& document, std::string_view text, Cache& out, std::string& why,
                                   std::vector<std::string>& dropped) {
  // A version that is not a whole number in range is refused before any conversion.
  const std::optional<int32_t> stated =
      document.is_object() && document.contains("version") ? ToInt(document.at("version")) : std::nullopt;
  // A missing or unusable version becomes 0, which lies below OLDEST_VERSION and is refused.
  const int version = stated.value_or(0);
  // The object test must stay first, because value() throws on anything but an object.
  if (!document.is_object() || document.value("format", "") != FORMAT || version < OLDEST_VERSION ||
      version > VERSION) {
    why = "not a key-value document of version " + std::to_string(OLDEST_VERSION) + " to " + std::to_string(VERSION);
    return false;
  }
  if (version >= 2) {
    // The sum is taken over the raw text, not over the parsed document, so even a changed space
    // after the mark makes it fail.
    const size_t entries = text.find(ENTRIES_MARK);
    const std::string stored = document.value("checksum", "");
    if (entries == std::string_view::npos || stored != ChecksumText(text.substr(entries))) {
      why = "the checksum does not match the content";
      return false;
    }
  }
  if (!document.contains("entries") || !document.at("entries").is_object()) {
    why = "no entries";
    return false;
  }
  // Entries gather in a local cache, and `out` is assigned only at the end, so a refusal or an
  // exception leaves the caller's cache as it was.
  Cache cache;
  for (const auto& [key, entry] : document.at("entries").items()) {
    std::optional<Value> value = ParseEntry(entry);
    if (!value) {
      dropped.push_back("entry " + Quoted(key) + " is malformed");
      // One malformed entry does not fail the document: the others are kept, and the caller learns
      // of the loss through `dropped`.
      continue;
    }
    cache.emplace(key, std::move(*value));
  }
  out = std::move(cache);
  return true;
}

// One entry per line: short enough for the cloud copy, easy to read and to compare.
std::string KeyValueFile::Text() const {
  // The entries are built first because their checksum stands ahead of them in the header. The
  // closing "}}" ends both the entries and the document, so the sum reaches the last byte. For an
  // int 1 under "a", the entry line is "a":{"type":"int","value":1}.
  std::string entries = std::string(ENTRIES_MARK) + "{";
  const char* separator = "\n";
  for (const auto& [key, value] : cache_) {
    // The -1 keeps each entry on one line, and the final false writes non-ASCII text as UTF-8
    // instead of escapes.
    entries += separator + Json(key).dump(-1, ' ', false) + ":" + Document::EntryToJson(value).dump(-1, ' ', false);
    separator = ",\n";
  }
  entries += "\n}}\n";
  return "{\"format\":\"" + std::string(FORMAT) + "\",\"version\":" + std::to_string(VERSION) + ",\"checksum\":\"" +
         ChecksumText(entries) + "\"," + entries;
}

namespace {

// Builds the document as the library's own parser would, but keeps the first of repeated keys and
// says so. Every event costs the same whatever came before, so reading grows with the file (the
// library's callback parser scans an object's members again at the end of each nested object).
class FirstKeyDocument : public nlohmann::json_sax<Json> {
 public:
  explicit FirstKeyDocument(std::vector<std::string>& dropped) : dropped_(&dropped) {}

  Json& Root() { return root_; }
  const std::string& Error() const { return error_; }

  bool null() override { return Put(Json(nullptr)); }
  bool boolean(bool value) override { return Put(Json(value)); }
  bool number_integer(number_integer_t value) override { return Put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
  bool string(string_t& value) override { return Put(Json(std::move(value))); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    // Keys inside a dropped value are neither checked nor reported; open_.back() is still the
    // object outside it.
    if (skipping_ > 0) return true;
    Frame& frame = open_.back();
    if (!frame.keys.insert(key).second) {
      dropped_->push_back("key " + Quoted(key) + " is repeated; the first is kept");
      skipping_ = 1;  // the value that follows, however deep
      return true;
    }
    key_ = std::move(key);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // Returning false stops sax_parse, and KeyValueFile::Parse passes the message on as the
    // reason.
    error_ = e.what();
    return false;
  }

 private:
  struct Frame {
    // Points into the tree under root_. An array may move its elements when it grows, but it grows
    // only while it is the innermost open container, when no frame points at one of its elements.
    Json* value;
    std::set<std::string, std::less<>> keys;
  };

  // Where the next value goes: the root, the end of the open array or the open object's key.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // key_ is needed only until the value is placed, so a nested object may overwrite it with its
    // own keys.
    Json& slot = parent[key_];
    slot = std::move(value);
    return &slot;
  }
  bool Put(Json value) {
    if (skipping_ > 0) {
      // A plain value right after the repeated key is all there is to drop. Deeper in, the count
      // changes only on opening and closing.
      if (skipping_ == 1) skipping_ = 0;
      return true;
    }
    Place(std::move(value));
    return true;
  }
  bool Open(Json value) {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    // Place runs before the new frame is pushed, so it still sees the parent as the innermost
    // container.
    open_.push_back({Place(std::move(value)), {}});
    return true;
  }
  // For {"a":1,"a":{"b":[2]},"c":3} the second "a" sets skipping_ to 1, the object makes it 2 and
  // the array 3. The two closings bring it to 2 and then 1, which becomes 0, so "c" is built
  // again.
  bool Close() {
    if (skipping_ > 0) {
      --skipping_;
      if (skipping_ == 1) skipping_ = 0;
      return true;
    }
    open_.pop_back();
    return true;
  }

  std::vector<std::string>* dropped_;
  Json root_;
  std::vector<Frame> open_;
  std::string key_;
  std::string error_;
  // 0: building; 1: dropping the value after a repeated key; more: that many levels into it.
  int skipping_ = 0;
};

}  // namespace

bool KeyValueFile::Parse(std::string_view text, Cache& out, std::string& why, std::vector<std::string>& dropped) {
  // A field of the wrong JSON type makes the library throw; that is one more way to be corrupt.
  try {
    FirstKeyDocument document(dropped);
    if (!Json::sax_parse(text, &document)) {
      why = document.Error().empty() ? "not JSON" : document.Error();
      return false;
    }
    // The raw text goes along with the tree because the checksum is computed from its bytes.
    return Document::Parse(document.Root(), text, out, why, dropped);
  } catch (const Json::exception& e) {
    why = e.what();
    return false;
  }
}

// Also true for a document from which entries would be dropped; it answers whether the text would
// load, not whether all of it would be kept.
bool KeyValueFile::IsDocument(std::string_view text) {
  Cache ignored;
  std::string why;
  std::vector<std::string> dropped;
  return Parse(text, ignored, why, dropped);
}

// IsDocument has already matched the checksum for version 2, so only the version remains to be
// read. A sound version 1 document is a document but gives false here.
bool KeyValueFile::IsSignedDocument(std::string_view text) {
  if (!IsDocument(text)) return false;
  // A whole document has one version; the library's plain parse is enough to read it.
  const Json document = Json::parse(text, nullptr, false);
  return document.is_object() && document.contains("version") && ToInt(document.at("version")).value_or(0) >= 2;
}

void KeyValueFile::LogDropped(const std::vector<std::string>& dropped) const {
  for (const std::string& line : dropped) Log::Warning("KeyValueFile " + name_ + ": " + line + "; left out");
}

bool KeyValueFile::LoadText(std::string_view text) {
  std::string why;
  Cache parsed;
  std::vector<std::string> dropped;
  // Parses into a local cache, so a refused text costs nothing already held. Neither the load
  // state nor the block on saving changes, and the file stays as it is until a save.
  if (!Parse(text, parsed, why, dropped)) {
    Log::Error("KeyValueFile " + name_ + ": the text given is not a key-value document (" + why + "); kept the cache");
    return false;
  }
  LogDropped(dropped);
  cache_ = std::move(parsed);
  return true;
}

bool KeyValueFile::Load() {
  // Cleared before anything can fail, so only a successful parse leaves entries in the cache.
  // Values stored but not yet saved are lost.
  cache_.clear();
  state_ = LoadState::Refused;
  if (!valid_) return false;
  std::string text, why;
  switch (SafeFile::ReadAll(path_, text, why, MAX_FILE_BYTES)) {
    case SafeFile::ReadResult::Missing:
      saveBlocked_ = false;
      state_ = LoadState::Missing;
      // A missing file is a normal first start: it counts as success with an empty cache, and
      // saving is allowed.
      return true;
    case SafeFile::ReadResult::TooLarge:
      // An oversized file is treated like a corrupt one and moved out of the way, not cut short.
      return SetAside(why);
    case SafeFile::ReadResult::Failed:
      Log::Error("KeyValueFile: cannot read " + path_.string() + " (" + why + "); it will not be saved over");
      // The file may be intact and unreadable only for now, so saving the empty cache over it
      // could destroy good data. A later Load that reads it, or finds it gone, lifts the block.
      saveBlocked_ = true;
      state_ = LoadState::Unreadable;
      return false;
    case SafeFile::ReadResult::Ok:
      break;
  }
  std::vector<std::string> dropped;
  if (Parse(text, cache_, why, dropped)) {
    LogDropped(dropped);
    saveBlocked_ = false;
    state_ = LoadState::Loaded;
    return true;
  }
  cache_.clear();
  return SetAside(why);
}

// Returns false even when the move succeeds, since the data was not loaded; callers tell the cases
// apart by state_. Saving is blocked only if the damaged file is still in its place, where a save
// would replace it.
bool KeyValueFile::SetAside(const std::string& why) {
  state_ = LoadState::Unreadable;
  std::string moveWhy;
  const std::filesystem::path aside = SafeFile::MoveAside(path_, CORRUPT_SUFFIX, moveWhy);
  if (aside.empty()) {
    Log::Error("KeyValueFile: " + path_.string() + " cannot be parsed (" + why + ") nor moved aside (" + moveWhy +
               "); it will not be saved over");
    saveBlocked_ = true;
    return false;
  }
  Log::Error("KeyValueFile: " + path_.string() + " cannot be parsed (" + why + "); kept as " + aside.string() +
             ", starting empty");
  saveBlocked_ = false;
  state_ = LoadState::SetAside;
  setAsideAs_ = aside;
  return false;
}

bool KeyValueFile::Save() {
  // The fault is taken before any early return, so it applies to this call alone, even if the save
  // is then refused.
  const WriteFault fault = std::exchange(nextFault_, WriteFault::None);
  if (!valid_) return false;
  if (saveBlocked_) {
    Log::Error("KeyValueFile: not saving " + path_.string() + ": the file there could not be read");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  std::string why;
  if (ec) {
    why = ec.message();
  } else if (const std::string text = Text(); fault == WriteFault::None && HoldsAlready(path_, text)) {
    return true;
  } else if (SafeFile::WriteAtomically(path_, text, why, fault)) {
    return true;
  }
  Log::Error("KeyValueFile: could not save " + path_.string() + " (" + why + "); the previous file is kept");
  return false;
}

namespace {
// Resolves a file name for the static operations; a refused name is logged.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& directory, std::string_view name,
                                             std::string_view action) {
  std::string why;
  if (directory.empty()) why = "no directory given";
  // An empty `why` means no objection so far, so a missing directory is reported without being
  // overwritten by the name check.
  if (why.empty() && SafeFile::IsPlainName(name, why)) return directory / std::string(name);
  Log::Error("KeyValueFile: " + std::string(action) + " refused, " + why);
  return std::nullopt;
}
}  // namespace

std::string KeyValueFile::ReadAllText(const std::filesystem::path& directory, std::string_view name) {
  const auto path = Resolve(directory, name, "ReadAllText");
  if (!path) return {};
  std::string text, why;
  const SafeFile::ReadResult result = SafeFile::ReadAll(*path, text, why, MAX_FILE_BYTES);
  // A missing file is not logged. The text comes back unparsed, so a caller cannot take it to be a
  // valid document.
  if (result == SafeFile::ReadResult::Failed || result == SafeFile::ReadResult::TooLarge) {
    Log::Error("KeyValueFile: cannot read " + path->string() + " (" + why + ")");
  }
  return text;
}

bool KeyValueFile::WriteAllText(const std::filesystem::path& directory, std::string_view name, std::string_view text) {
  const auto path = Resolve(directory, name, "WriteAllText");
  if (!path) return false;
  std::string why;
  // Checked before the disk is touched, so a bad text cannot replace a good file. An accepted text
  // is written byte for byte: a version 1 document stays version 1.
  if (!IsDocument(text)) {
    Log::Error("KeyValueFile: refused to write " + path->string() + ": the text is not a key-value document");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // The write is tried only if the directory is there; the message below then names whichever of
  // the two steps failed.
  if (!ec && SafeFile::WriteAtomically(*path, text, why)) return true;
  Log::Error("KeyValueFile: could not write " + path->string() + " (" + (ec ? ec.message() : why) +
             "); the previous file is kept");
  return false;
}

// Works on the disk alone: a KeyValueFile object for the same path keeps its cache, and its next
// save can bring the file back.
bool KeyValueFile::DeleteFile(const std::filesystem::path& directory, std::string_view name) {
  const auto path = Resolve(directory, name, "DeleteFile");
  if (!path) return false;
  std::string why;
  if (SafeFile::Remove(*path, why)) return true;
  Log::Error("KeyValueFile: could not delete " + path->string() + " (" + why + ")");
  return false;
}

bool KeyValueFile::FileExists(const std::filesystem::path& directory, std::string_view name) {
  const auto path = Resolve(directory, name, "FileExists");
  std::error_code ec;
  // A refused name, a directory or a failed lookup all count as absent; the error code keeps the
  // lookup from throwing.
  return path && std::filesystem::is_regular_file(*path, ec);
}

}  // namespace engine
