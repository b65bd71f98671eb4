/*
 * Exercises a typed key-value store against a real temporary directory. Values go into an object's
 * cache, Save puts the cache on disk as text, and a second object opened on the same name loads it
 * back, which is how most checks prove that something reached the file. Other tests damage the
 * file, make a save fail, or put a directory, a pipe or a bad name in its place, then compare the
 * return value, the captured log and the bytes left behind. The shared fixture supplies the
 * directory and the log; a few tests also call the lower-level file helpers directly.
 */
#include "platform/storage/KeyValueFile.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/Log.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Pear is 7 rather than 1, so storing a position instead of the value would show. Colour has
// another name and a one-byte base, and no enumerator for 0, so Colour{} can serve as a default
// that differs from Red.
enum class Fruit { Apple = 0, Pear = 7 };
enum class Colour : uint8_t { Red = 1 };

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened also gives an empty
// string, so a match with "" does not prove that the file exists.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Goes around the store to plant arbitrary bytes, replacing what the file held. The temporary
// stream closes at the end of the statement, so the content is in place before the next line opens
// the file.
void Put(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted because directory iteration has no fixed order. Names starting with a dot are listed as
// well, so a leftover hidden temporary makes a comparison fail.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct KeyValueFileTest : ::testing::Test {
  fs::path dir;
  // Entries pile up over the whole test, so a test that counts or searches them per case calls
  // Clear first.
  LogCapture log;
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place with a unique suffix, so it needs a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "kvfile-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

// The first test to read: values go into the cache, Save writes them, a new object reads them.
TEST_F(KeyValueFileTest, Tutorial) {
  KeyValueFile save(dir, "SaveData.qsv");
  EXPECT_EQ(save.Read("GameData.DungeonLevel", 1), 1);  // absent: the default

  save.Write("GameData.DungeonLevel", 37);
  save.Write("GameData.LastExeDate", "20240105");
  save.Write("PlayerSkill", IntDictionary{{801, 1}, {804, 3}});
  ASSERT_TRUE(save.Save());

  KeyValueFile again(dir, "SaveData.qsv");
  EXPECT_EQ(again.Read("GameData.DungeonLevel", 1), 37);
  EXPECT_EQ(again.Read("GameData.LastExeDate", ""), "20240105");
  EXPECT_EQ(again.Read("PlayerSkill", IntDictionary{}), (IntDictionary{{801, 1}, {804, 3}}));
  EXPECT_TRUE(again.Exists("PlayerSkill"));
  // The read of the absent key above is included here: falling back to a default must log neither
  // a warning nor an error.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(KeyValueFileTest, EveryTypeRoundTripsExactlyThroughSaveAndAFreshLoad) {
  // Values where a text form easily loses something: 0.1f and 1/3 have no exact binary form,
  // 16777216 is 2^24, above which floats no longer hold every integer, and the limits include the
  // smallest subnormal.
  const std::vector<float> floats = {0.1f, 0.34f, 1e-38f, -0.0f, 0.0f, 1.0f / 3, 16777216.0f,
                                     std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  // Runs of spaces, quotes, a newline and a backslash test the escaping; the emoji is a four-byte
  // UTF-8 sequence.
  const std::string korean = "시 작  하 기 — \"따옴표\"\n\\ 🐉";
  // Not in key order and with negative values, so a sorted or hashed store would show.
  const IntDictionary dictionary{{801, 1}, {-4, -1}, {816, 2147483647}, {0, -2147483647 - 1}};
  {
    // The writer lives only in this block, so the reads below come from the file and not from its
    // cache.
    KeyValueFile file(dir, "SaveData.qsv");
    file.Write("int.min", std::numeric_limits<int32_t>::min());
    file.Write("int.max", std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < floats.size(); ++i) file.Write("float." + std::to_string(i), floats[i]);
    file.Write("bool.true", true);
    file.Write("bool.false", false);
    file.Write("text", korean);
    file.Write("text.empty", "");
    file.Write("enum", Fruit::Pear);
    file.Write("enum.small", Colour::Red);
    file.Write("dictionary", dictionary);
    file.Write("dictionary.empty", IntDictionary{});
    file.Write("키", 1);
    ASSERT_TRUE(file.Save());
  }
  KeyValueFile file(dir, "SaveData.qsv");
  // Each default passed from here on differs from the stored value, so an entry that was lost or
  // has the wrong type cannot pass by falling back.
  EXPECT_EQ(file.Read("int.min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(file.Read("int.max", 0), std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < floats.size(); ++i) {
    // Compares bits because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(file.Read("float." + std::to_string(i), 99.0f)), std::bit_cast<uint32_t>(floats[i]))
        << "float " << floats[i];
  }
  EXPECT_TRUE(file.Read("bool.true", false));
  EXPECT_FALSE(file.Read("bool.false", true));
  EXPECT_EQ(file.Read("text", ""), korean);
  EXPECT_EQ(file.Read("text.empty", "x"), "");
  EXPECT_EQ(file.Read("enum", Fruit::Apple), Fruit::Pear);
  EXPECT_EQ(file.Read("enum.small", Colour{}), Colour::Red);
  EXPECT_EQ(file.Read("dictionary", IntDictionary{}), dictionary);
  EXPECT_TRUE(file.Read("dictionary.empty", IntDictionary{{1, 1}}).Empty());
  EXPECT_EQ(file.Read("키", 0), 1);
  // The file is readable text: Korean as itself, short decimals, the enumeration's name.
  const std::string text = Bytes(file.Path());
  EXPECT_NE(text.find("시 작"), std::string::npos);
  // 0.34f widened to double prints as 0.3400000035762787; the closing brace in the pattern proves
  // that the text stops after the short form.
  EXPECT_NE(text.find("\"value\":0.34}"), std::string::npos);
  EXPECT_NE(text.find("\"Fruit\""), std::string::npos);
}

TEST_F(KeyValueFileTest, RandomFloatBitPatternsComeBackBitForBit) {
  // A fixed seed makes a failure repeatable. Each 32-bit output is taken as a float's bits, which
  // reaches subnormals and extreme exponents that a range of ordinary numbers would hardly touch.
  std::mt19937 rng(12345);
  std::vector<float> values;
  while (values.size() < 20000) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    // An exponent with all bits set means NaN or infinity, which Write refuses, so about one
    // pattern in 256 is dropped and the loop runs until enough remain.
    if (std::isfinite(f)) values.push_back(f);
  }
  KeyValueFile file(dir, "f.qsv");
  for (size_t i = 0; i < values.size(); ++i) file.Write(std::to_string(i), values[i]);
  ASSERT_TRUE(file.Save());
  // Loading into the same object replaces its cache with what the file holds, so the comparison
  // below covers the disk format.
  ASSERT_TRUE(file.Load());
  for (size_t i = 0; i < values.size(); ++i) {
    // ASSERT stops at the first mismatch instead of reporting up to 20000 of them.
    ASSERT_EQ(std::bit_cast<uint32_t>(file.Read(std::to_string(i), 0.0f)), std::bit_cast<uint32_t>(values[i]));
  }
}

TEST_F(KeyValueFileTest, NanAndInfinityAreRefusedAndKeepTheOldValue) {
  KeyValueFile file(dir, "f.qsv");
  file.Write("x", 2.5f);
  EXPECT_FALSE(file.Write("x", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(file.Write("x", -std::numeric_limits<float>::infinity()));
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so this text is refused like the numbers
  // above, and its key is not created.
  EXPECT_FALSE(file.Write("bad", std::string("\xff\xfe")));
  EXPECT_EQ(file.Read("x", 0.0f), 2.5f);
  EXPECT_FALSE(file.Exists("bad"));
  // One warning for each of the three refused writes; the successful write and the read add none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(KeyValueFileTest, ReadOfAnotherTypeGivesTheDefaultWithAWarning) {
  KeyValueFile file(dir, "f.qsv");
  file.Write("int", 5);
  file.Write("float", 5.0f);
  file.Write("text", "5");
  file.Write("fruit", Fruit::Pear);
  file.Write("dictionary", IntDictionary{{5, 5}});

  // No conversion takes place, even where the number would fit: an int read as a float gives the
  // default 1.5, not 5.0.
  EXPECT_EQ(file.Read("int", 1.5f), 1.5f);
  EXPECT_EQ(file.Read("float", 1), 1);
  EXPECT_EQ(file.Read("text", false), false);
  EXPECT_EQ(file.Read("int", Fruit::Apple), Fruit::Apple);     // an int is not an enumeration
  EXPECT_EQ(file.Read("fruit", 3), 3);                         // nor the other way round
  EXPECT_EQ(file.Read("fruit", Colour::Red), Colour::Red);     // nor another enumeration
  EXPECT_EQ(file.Read("dictionary", 9), 9);
  // One warning for each of the seven mismatched reads above.
  EXPECT_EQ(log.Count(LogLevel::Warning), 7);
  // The warning names the key, the type it holds and the type asked for, which is what someone
  // needs to find the wrong call.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"fruit\" holds enum Fruit, not Colour"));

  log.Clear();
  int out = 42;
  // TryRead reports absence by its result and leaves the output variable alone, so out is still 42
  // below.
  EXPECT_FALSE(file.TryRead("missing", out));
  EXPECT_EQ(file.Read("missing", 8), 8);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(log.Entries().size(), 0u);  // a missing key is normal, not worth a warning
}

TEST_F(KeyValueFileTest, DeleteAndOverwriteAreSavedToo) {
  KeyValueFile file(dir, "f.qsv");
  file.Write("a", 1);
  file.Write("b", 2);
  ASSERT_TRUE(file.Save());
  EXPECT_TRUE(file.Delete("a"));
  // The key went with the first call, so the second reports that there was nothing to delete.
  EXPECT_FALSE(file.Delete("a"));
  // A write may change the type of a key, here from int to text; only reads insist on the type
  // already held.
  file.Write("b", "now text");
  ASSERT_TRUE(file.Save());
  KeyValueFile again(dir, "f.qsv");
  // A fresh object lists only b, so the deletion reached the file and not just the cache.
  EXPECT_EQ(again.Keys(), std::vector<std::string>{"b"});
  EXPECT_EQ(again.Read("b", ""), "now text");
}

TEST_F(KeyValueFileTest, AFailedSaveLeavesThePreviousFileWhole) {
  // Each fault breaks the save at a different stage: creating the temporary, writing it, syncing
  // it and renaming it over the target. The outcome must be the same for all four.
  for (WriteFault fault : {WriteFault::CreateTemp, WriteFault::Write, WriteFault::Sync, WriteFault::Rename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    KeyValueFile file(dir, "SaveData.qsv");
    file.Write("level", 10);
    ASSERT_TRUE(file.Save());
    // Taken after a good save, as the exact bytes that the failed save must leave in place.
    const std::string before = Bytes(file.Path());

    log.Clear();
    file.Write("level", 11);
    file.Write("padding", std::string(100000, 'x'));  // a large write, so half of it is a real truncation
    // The fault applies to one save only: the Save further down succeeds without anything being
    // reset.
    file.FailNextSave(fault);
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Bytes(file.Path()), before);
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"SaveData.qsv"});  // no temporary left behind
    // A separate object reads the disk and finds 10, while the object whose save failed still
    // holds 11.
    EXPECT_EQ(KeyValueFile(dir, "SaveData.qsv").Read("level", 0), 10);

    EXPECT_EQ(file.Read("level", 0), 11);  // the cache still holds the change and the next save lands
    EXPECT_TRUE(file.Save());
    EXPECT_EQ(KeyValueFile(dir, "SaveData.qsv").Read("level", 0), 11);
    // Without this the next round's object would load level 11 and the padding from this one
    // instead of starting empty.
    fs::remove(file.Path());
  }
}

TEST_F(KeyValueFileTest, ASaveTheSystemRefusesReturnsFalseAndCleansUp) {
  KeyValueFile file(dir, "f.qsv");
  file.Write("a", 1);
  // The directory appears after the object was opened, so loading went well and the refusal comes
  // from the save itself. A regular file cannot be renamed over a directory.
  fs::create_directories(dir / "f.qsv" / "inside");  // something that is not a file took the name
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"f.qsv"});
  EXPECT_TRUE(fs::exists(dir / "f.qsv" / "inside"));
}

TEST_F(KeyValueFileTest, ACorruptFileIsSetAsideAndNeverSavedOver) {
  // Builds a well-formed document through Text without saving it, so no good.qsv appears in the
  // directory. The damaged variants below are cut from this string.
  const std::string good = [&] {
    KeyValueFile file(dir, "good.qsv");
    file.Write("level", 5);
    file.Write("skills", IntDictionary{{1, 2}});
    return file.Text();
  }();
  // Each text must be refused as a whole. Changing 5 to 6 or erasing the skills entry leaves
  // readable JSON, so only the checksum can tell. Version 2 needs that checksum, while version 1
  // files load without one. The garbage case passes its length of 10 because its first byte is a
  // NUL, which would otherwise end the string. 7e999 is beyond the largest double, about 1.8e308,
  // and \xc3 opens a two-byte UTF-8 sequence that the closing quote breaks off.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"garbage", std::string("\x00\xff\x13garbage", 10)},
      {"other json", R"({"level": 5})"},
      {"future version", R"({"format":"sealkeep-kv","version":3,"entries":{}})"},
      {"no checksum", R"({"format":"sealkeep-kv","version":2,"entries":{}})"},
      {"one value changed", std::string(good).replace(good.find("\"value\":5"), 9, "\"value\":6")},
      {"an entry dropped", std::string(good).erase(good.find(",\n\"skills\""), good.find("\n}}") - good.find(",\n\"skills\""))},
      {"field of the wrong type", R"({"format":7,"version":1,"entries":{}})"},
      {"version beyond an int", R"({"format":"sealkeep-kv","version":4e81,"entries":{}})"},
      {"fractional version", R"({"format":"sealkeep-kv","version":1.5,"entries":{}})"},
      {"number beyond a double", R"({"format":"sealkeep-kv","version":1,"entries":{"a":{"type":"int","value":7e999}}})"},
      {"text not UTF-8", "{\"format\":\"sealkeep-kv\",\"version\":1,\"entries\":{\"a\":{\"type\":\"text\",\"value\":\"\xc3\"}}}"},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    const fs::path path = dir / "SaveData.qsv";
    Put(path, bytes);
    log.Clear();

    // Opening the file loads it and, on refusal, moves it to the .corrupt name, which leaves the
    // original name free.
    KeyValueFile file(dir, "SaveData.qsv");
    EXPECT_TRUE(file.Keys().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveData.qsv.corrupt"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Bytes(dir / "SaveData.qsv.corrupt"), bytes);

    file.Write("level", 1);
    ASSERT_TRUE(file.Save());
    // The new save lands on the freed name, so the set-aside copy still has its exact bytes for a
    // later rescue.
    EXPECT_EQ(Bytes(dir / "SaveData.qsv.corrupt"), bytes);
    EXPECT_EQ(KeyValueFile(dir, "SaveData.qsv").Read("level", 0), 1);
    fs::remove(path);
    // With this copy still there, the next case's file would be set aside under a numbered name
    // and the checks above would look at the wrong one.
    fs::remove(dir / "SaveData.qsv.corrupt");
  }
}

// One unusable entry costs only itself: the language must not reset the volumes.
TEST_F(KeyValueFileTest, ABadEntryIsLeftOutWhileTheGoodOnesLoad) {
  // Stops after the comma that follows the good entry. Each tail supplies the bad entry and then
  // closes both the entries and the document, so the JSON as a whole stays well formed.
  const std::string head = R"({"format":"sealkeep-kv","version":1,"entries":{"good":{"type":"int","value":3},)";
  // The limits are passed narrowly: 2147483648 is one more than the largest int, and 1e39 exceeds
  // the largest float, about 3.4e38. A dictionary is stored as pairs, so [[1,1],[1,2]] gives key 1
  // twice.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"value of the wrong type", R"("bad":{"type":"int","value":"5"}}})"},
      {"unknown type", R"("bad":{"type":"long","value":5}}})"},
      {"int out of range", R"("bad":{"type":"int","value":2147483648}}})"},
      {"float out of range", R"("bad":{"type":"float","value":1e39}}})"},
      {"repeated dictionary key", R"("bad":{"type":"dictionary","value":[[1,1],[1,2]]}}})"},
      {"not an object", R"("bad":[1,2]}})"},
      {"no value", R"("bad":{"type":"int"}}})"},
  };
  for (const auto& [label, tail] : cases) {
    SCOPED_TRACE(label);
    Put(dir / "SettingData.qsv", head + tail);
    log.Clear();
    KeyValueFile file(dir, "SettingData.qsv");
    EXPECT_EQ(file.Keys(), std::vector<std::string>{"good"});
    EXPECT_EQ(file.Read("good", 0), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"bad\" is malformed"));
    // Unlike damage to the whole document, a bad entry does not move the file aside.
    EXPECT_FALSE(fs::exists(dir / "SettingData.qsv.corrupt"));
  }
}

TEST_F(KeyValueFileTest, ARepeatedKeyKeepsTheFirstWithAWarning) {
  // Both entries are well formed and differ only in value, so reading 1 shows that the later one
  // did not overwrite the first.
  Put(dir / "SettingData.qsv",
      R"({"format":"sealkeep-kv","version":1,"entries":{"a":{"type":"int","value":1},"a":{"type":"int","value":2}}})");
  KeyValueFile file(dir, "SettingData.qsv");
  EXPECT_EQ(file.Read("a", 0), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"a\" is repeated"));
}

TEST_F(KeyValueFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  const fs::path path = dir / "SettingData.qsv";
  // An ordinary open of a pipe for reading waits until some process opens it for writing, and here
  // none does.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  KeyValueFile file(dir, "SettingData.qsv");  // would block forever if it waited
  EXPECT_TRUE(file.Keys().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
  // Saving is refused as well, since renaming a new file over the name would replace the pipe.
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(fs::is_fifo(path));
  EXPECT_TRUE(KeyValueFile::ReadAllText(dir, "SettingData.qsv").empty());
}

TEST_F(KeyValueFileTest, AnOversizedFileIsSetAsideUnread) {
  const fs::path path = dir / "SettingData.qsv";
  {
    std::ofstream out(path, std::ios::binary);
    // The document is well formed apart from its size: the text value alone is MAX_FILE_BYTES
    // long, so the surrounding JSON takes the file over the limit.
    out << R"({"format":"sealkeep-kv","version":1,"entries":{"a":{"type":"text","value":")";
    out << std::string(KeyValueFile::MAX_FILE_BYTES, 'x') << R"("}}})";
  }
  // Measured before the object is opened, because opening moves the file to another name.
  const auto size = fs::file_size(path);
  KeyValueFile file(dir, "SettingData.qsv");
  EXPECT_TRUE(file.Keys().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SettingData.qsv.corrupt"));
  EXPECT_EQ(fs::file_size(dir / "SettingData.qsv.corrupt"), size);
  file.Write("a", 1);
  // The oversized file has left the name, so an ordinary save works again.
  EXPECT_TRUE(file.Save());
}

TEST_F(KeyValueFileTest, EachCorruptCopyKeepsItsOwnName) {
  Put(dir / "s.qsv", "first");
  // Each constructor meets the text planted just before it and sets it aside. The first free name
  // is taken: .corrupt, then .corrupt.1, then .corrupt.2, so earlier copies are not overwritten.
  KeyValueFile first(dir, "s.qsv");
  Put(dir / "s.qsv", "second");
  KeyValueFile second(dir, "s.qsv");
  Put(dir / "s.qsv", "third");
  KeyValueFile third(dir, "s.qsv");
  EXPECT_EQ(Bytes(dir / "s.qsv.corrupt"), "first");
  EXPECT_EQ(Bytes(dir / "s.qsv.corrupt.1"), "second");
  EXPECT_EQ(Bytes(dir / "s.qsv.corrupt.2"), "third");
}

TEST_F(KeyValueFileTest, AFileThatCannotBeReadIsNeverSavedOver) {
  // Unlike a corrupt file, this is not moved aside: the directory stays where it is, and the
  // object refuses to save for as long as it blocks the name.
  fs::create_directories(dir / "s.qsv");  // exists, but cannot be read as a file
  KeyValueFile file(dir, "s.qsv");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
  file.Write("a", 1);
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(fs::is_directory(dir / "s.qsv"));
}

TEST_F(KeyValueFileTest, NamesThatLeaveTheDirectoryAreRefused) {
  fs::create_directories(dir / "inner");
  // One level below the test's own directory, so that "../escape.qsv" would land in dir, where the
  // listing at the end would show it.
  const fs::path inner = dir / "inner";
  // The last name passes its length of 3 to keep the NUL inside; built from a plain literal it
  // would shrink to the harmless name "a".
  const std::vector<std::string> names = {"..", ".", "", "../escape.qsv", "sub/file.qsv", "/tmp/escape.qsv",
                                          "a\\b.qsv", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log.Clear();
    // A refused name does not throw: the object exists but is not valid, and neither the write nor
    // the save below reaches the disk.
    KeyValueFile file(inner, name);
    EXPECT_FALSE(file.IsValid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    file.Write("a", 1);
    EXPECT_FALSE(file.Save());
    // The static functions take the name without an object, so they have to apply the same rule
    // themselves.
    EXPECT_FALSE(KeyValueFile::WriteAllText(inner, name, file.Text()));
    EXPECT_FALSE(KeyValueFile::DeleteFile(inner, name));
    EXPECT_FALSE(KeyValueFile::FileExists(inner, name));
    EXPECT_EQ(KeyValueFile::ReadAllText(inner, name), "");
  }
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"inner"});
  EXPECT_TRUE(Listing(inner).empty());
  EXPECT_FALSE(fs::exists("/tmp/escape.qsv"));
}

TEST_F(KeyValueFileTest, WholeTextRoundTripsAndGarbageIsRefused) {
  KeyValueFile local(dir, "SaveData.qsv");
  local.Write("level", 3);
  ASSERT_TRUE(local.Save());
  const std::string localText = KeyValueFile::ReadAllText(dir, "SaveData.qsv");
  // Text returns exactly the bytes that Save writes, so a whole save can be passed around as one
  // string.
  EXPECT_EQ(localText, local.Text());

  // The text is checked before the file is touched, so a refusal leaves the old save whole. The
  // last sample is valid JSON but lacks the format marker, which is not enough.
  for (const std::string_view garbage : {"", "not a document", "{\"format\":\"sealkeep-kv\"", "{}"}) {
    log.Clear();
    EXPECT_FALSE(KeyValueFile::WriteAllText(dir, "SaveData.qsv", garbage));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a key-value document"));
    EXPECT_EQ(Bytes(dir / "SaveData.qsv"), localText);
  }

  KeyValueFile other(dir, "Other.qsv");
  other.Write("level", 90);
  other.Write("name", "용사");
  // Puts another object's document under the first one's file name; Other.qsv itself is not saved.
  ASSERT_TRUE(KeyValueFile::WriteAllText(dir, "SaveData.qsv", other.Text()));
  EXPECT_EQ(local.Read("level", 0), 3);  // an open file sees the new text only after Load
  ASSERT_TRUE(local.Load());
  EXPECT_EQ(local.Read("level", 0), 90);
  EXPECT_EQ(local.Read("name", ""), "용사");
}

TEST_F(KeyValueFileTest, TextLoadedIntoTheCacheIsSavedToItsOwnFile) {
  KeyValueFile cloud(dir, "Cloud.qsv");
  cloud.Write("level", 44);
  KeyValueFile local(dir, "SaveData.qsv");
  local.Write("level", 2);

  // Text that cannot be parsed leaves the cache as it was, so level is still 2.
  EXPECT_FALSE(local.LoadText("{broken"));
  EXPECT_EQ(local.Read("level", 0), 2);
  // Replaces the cached values but not the file name, so the following Save writes to
  // SaveData.qsv.
  ASSERT_TRUE(local.LoadText(cloud.Text()));
  ASSERT_TRUE(local.Save());
  EXPECT_EQ(KeyValueFile(dir, "SaveData.qsv").Read("level", 0), 44);
  EXPECT_FALSE(KeyValueFile::FileExists(dir, "Cloud.qsv"));
}

TEST_F(KeyValueFileTest, FilesAreCreatedFoundAndDeleted) {
  const fs::path nested = dir / "made" / "on" / "save";
  EXPECT_FALSE(KeyValueFile::FileExists(nested, "s.qsv"));
  KeyValueFile file(nested, "s.qsv");
  // None of the three directories exists yet, so Save has to create them. It also succeeds with an
  // empty cache.
  ASSERT_TRUE(file.Save());
  EXPECT_TRUE(KeyValueFile::FileExists(nested, "s.qsv"));
  EXPECT_TRUE(KeyValueFile::DeleteFile(nested, "s.qsv"));
  EXPECT_FALSE(KeyValueFile::FileExists(nested, "s.qsv"));
  EXPECT_TRUE(KeyValueFile::DeleteFile(nested, "s.qsv"));  // nothing there is what was asked
}

TEST(IntDictionary, KeepsInsertionOrderThroughUpdatesAndRemovals) {
  // The second 3 updates the first in place, giving 3:31, 1:10, 2:20. Set changes 1 to 11 where it
  // stands, and d[9] appends a new entry starting at 0 and adds 5. Removing 3 then leaves 1:11,
  // 2:20, 9:5.
  IntDictionary d{{3, 30}, {1, 10}, {3, 31}, {2, 20}};
  d.Set(1, 11);
  d[9] += 5;
  EXPECT_TRUE(d.Remove(3));
  EXPECT_FALSE(d.Remove(3));
  const std::vector<IntDictionary::Entry> entries(d.begin(), d.end());
  EXPECT_EQ(entries, (std::vector<IntDictionary::Entry>{{1, 11}, {2, 20}, {9, 5}}));
  EXPECT_EQ(d.Get(2, -1), 20);
  EXPECT_EQ(d.Get(3, -1), -1);
  EXPECT_NE(d, (IntDictionary{{2, 20}, {1, 11}, {9, 5}}));  // same entries, other order
}

TEST_F(KeyValueFileTest, StaleTemporariesOfKilledWritesArePrunedAndNothingElse) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Only the first two are to go. They start with a dot, end in .tmp- and six characters, and are
  // an hour old. The others each miss one condition: too fresh, no such ending, no leading dot, or
  // a suffix of three characters.
  for (const char* name : {".SaveData.qsv.tmp-a1B2c3", ".0123456789abcdef.art.tmp-XyZ123", ".fresh.tmp-qwerty",
                           "SaveData.qsv", "notes.tmp-abcdef", ".short.tmp-abc"}) {
    Put(dir / name, "x");
    if (std::string_view(name) != ".fresh.tmp-qwerty") fs::last_write_time(dir / name, old);
  }
  EXPECT_EQ(SafeFile::PruneTemporaries(dir), 2);
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{".fresh.tmp-qwerty", ".short.tmp-abc", "SaveData.qsv",
                                                    "notes.tmp-abcdef"}));
  // A directory that does not exist counts as nothing to prune, not as an error.
  EXPECT_EQ(SafeFile::PruneTemporaries(dir / "missing"), 0);
}

TEST_F(KeyValueFileTest, AnAtomicWriteNeverReplacesADevice) {
  std::string why;
  // Renaming a temporary over the path would swap the device node for a regular file, so the
  // target's kind has to be checked first.
  EXPECT_FALSE(SafeFile::WriteAtomically("/dev/null", "x", why));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(KeyValueFileTest, AnUnchangedSaveKeepsTheFileUnlessABackupSharesIt) {
  // Replacing a file by rename gives the path a new inode, so an unchanged number shows that the
  // file was not rewritten. It returns 0 when stat fails.
  const auto inode = [](const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  KeyValueFile file(dir, "f.qsv");
  file.Write("a", 1);
  ASSERT_TRUE(file.Save());
  const ino_t written = inode(file.Path());
  ASSERT_TRUE(file.Save());
  // An object that has only loaded the file must also recognise that it has nothing new to write.
  KeyValueFile again(dir, "f.qsv");
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(inode(file.Path()), written);

  // A backup kept as a hard link shares the bytes on disk; the next save must part them.
  std::string why;
  ASSERT_TRUE(SafeFile::CopyAtomically(file.Path(), dir / "f.qsv.bak", why)) << why;
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"f.qsv", "f.qsv.bak"}));
  // Nothing changed in the cache, yet this save has to write, since skipping it would leave both
  // names on the same inode.
  ASSERT_TRUE(file.Save());
  EXPECT_NE(inode(file.Path()), inode(dir / "f.qsv.bak"));
  // Put truncates the backup in place, which would also destroy the save if the two still shared
  // their bytes.
  Put(dir / "f.qsv.bak", "{");
  EXPECT_EQ(KeyValueFile(dir, "f.qsv").Read("a", 0), 1);

  file.Write("a", 2);
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(KeyValueFile(dir, "f.qsv").Read("a", 0), 2);
}

// The whole value after a repeated key goes, however deep, and the entries after it still come.
TEST_F(KeyValueFileTest, ARepeatedKeyDropsItsWholeNestedValueAndTheRestStillLoads) {
  // The second "d" holds nested arrays and objects, with an extra member "x" after its value.
  // Skipping has to end at the brace that closes "d" itself; stopping earlier or later would lose
  // "e".
  Put(dir / "SettingData.qsv",
      R"({"format":"sealkeep-kv","version":1,"entries":{"d":{"type":"dictionary","value":[[1,2]]},)"
      R"("d":{"type":"dictionary","value":[[3,4],[5,6]],"x":{"y":[{"z":1}]}},"e":{"type":"int","value":9}}})");
  KeyValueFile file(dir, "SettingData.qsv");
  EXPECT_EQ(file.Read("d", IntDictionary{}), (IntDictionary{{1, 2}}));
  EXPECT_EQ(file.Read("e", 0), 9);
  EXPECT_EQ(file.Keys(), (std::vector<std::string>{"d", "e"}));
}

// Reading a file of many entries (the cost itself is measured in bench/SaveBench.cpp) gives every
// entry back; a big dictionary too.
TEST_F(KeyValueFileTest, AFileOfManyEntriesAndABigDictionaryLoadWhole) {
  KeyValueFile source(dir, "many.qsv");
  IntDictionary big;
  for (int32_t i = 0; i < 20000; ++i) {
    source.Write("key" + std::to_string(i), i);
    // Negated so that a mix-up of key and value would show.
    big.Set(i, -i);
  }
  source.Write("big", big);
  ASSERT_TRUE(source.Save());
  KeyValueFile file(dir, "many.qsv");
  ASSERT_EQ(file.State(), KeyValueFile::LoadState::Loaded);
  // 20000 numbered keys and the dictionary.
  EXPECT_EQ(file.Keys().size(), 20001u);
  EXPECT_EQ(file.Read("key19999", 0), 19999);
  EXPECT_EQ(file.Read("big", IntDictionary{}), big);
}
