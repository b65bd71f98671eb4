/*
 * Checks how texts are loaded, looked up and shown in two languages, how the file log limits its
 * size and formats its time, and whether the shipped tables agree with each other. The fixture
 * points the platform at a data folder of its own, and a test creates a LocalizationManager in its
 * scene. Labels join in a later step, when they subscribe to the manager's change event, and a
 * load then refreshes them. Tests without the fixture work directly on files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/DebugLogger.hpp"
#include "presentation/LocalizationData.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SystemLanguage;

namespace {

// The answer to any key that cannot be found, whether no table is loaded, the table is broken or
// the key is absent.
const std::string kMissing = "Localized text not found";

// Deletes what an earlier run left behind and returns an empty folder. The name is the only thing
// that keeps folders apart, so two users of the same name would wipe each other's files.
fs::path FreshFolder(const std::string& name) {
  const fs::path path = fs::temp_directory_path() / ("sealkeep_loc_" + name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// Written in binary so the bytes on disk are exactly those of `text`, which the size checks count
// on. The temporary stream closes at the end of the statement, so the file is complete on return.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string; callers that need the two told apart have
// to check for themselves.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scene with the platform pointed at a private data folder and an assets folder of choice.
struct LocalizationFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Borrowed: the engine's services own the query. It lets a test change the language or the
  // assets folder later on.
  engine::DesktopPlatformQuery* platform = nullptr;

  void SetUp() override {
    // This lookup answers null to whatever it is asked, so nothing from the machine running the
    // tests gets in by that way.
    auto query = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
    query->PersistentDataPath(data);
    query->AssetsPath(SEALKEEP_SOURCE_ASSETS);
    // Taken before the move below, after which `query` is empty.
    platform = query.get();
    engine.Services().Platform(std::move(query));
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
  }
  void TearDown() override { LocalizationManager::instance = nullptr; }

  engine::Scene& scene() { return *engine.scenes.ActiveScene(); }
  LocalizationManager& CreateManager() {
    return scene().CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
  }
  // Reads the file from disk on each call, so a check sees what the manager has saved.
  engine::KeyValueFile Settings() { return engine::KeyValueFile(data, "SettingData.qsv"); }
  // Tables come from `folder`/text instead of the shipped ones.
  void UseAssets(const fs::path& folder) { platform->AssetsPath(folder); }
};

// Returns the keys of one table and checks on the way that it parses, that no key comes twice and
// that no text is empty. The checks do not stop the test, so one run names all the bad entries.
std::set<std::string> TableKeys(const fs::path& file) {
  LocalizationData table;
  std::string why;
  EXPECT_TRUE(LocalizationData::Parse(ReadFile(file), table, why)) << file << ": " << why;
  std::set<std::string> keys;
  for (const LocalizationItem& item : table.items) {
    EXPECT_TRUE(keys.insert(item.key).second) << file << " repeats " << item.key;
    EXPECT_FALSE(item.value.empty()) << file << " leaves " << item.key << " empty";
  }
  return keys;
}

}  // namespace

TEST_F(LocalizationFixture, LookupsBeforeAnyLoadAnswerTheMissingText) {
  LocalizationManager& manager = CreateManager();
  EXPECT_FALSE(manager.GetIsReady());
  EXPECT_EQ(manager.GetLocalizedValue("ok"), kMissing);

  engine::GameObject& label = scene().CreateObject("label");
  auto& text = label.AddComponent<engine::Text>();
  auto& localized = label.AddComponent<LocalizedText>();
  localized.key = "ok";
  // Lets the label start. There is a manager but no table yet, so neither its own key nor the one
  // asked for next can be found.
  engine.Step();
  localized.ChangeTextByKey("sspop_yes");
  EXPECT_EQ(text.text, kMissing);
}

TEST_F(LocalizationFixture, FirstStartStoresTheDeviceLanguage) {
  const struct {
    SystemLanguage device;
    Language expected;
  } cases[] = {
      {SystemLanguage::Korean, Language::Korean},
      {SystemLanguage::English, Language::English},
      {SystemLanguage::Other, Language::English},
  };
  for (const auto& c : cases) {
    // Without this the language stored by the previous round would win over the device's.
    fs::remove(data / "SettingData.qsv");
    platform->Language(c.device);
    // The choice is made and saved while the component is being added; the checks below run
    // without a step.
    LocalizationManager& live = CreateManager();
    EXPECT_EQ(live.selectedLanguage, c.expected);
    EXPECT_EQ(Settings().Read<int32_t>("LANGUAGE", -1), ToInt(c.expected));
    engine.Destroy(&live.gameObject());
    // The step finishes the destruction and clears the static instance. Otherwise the next round's
    // manager would count as a second one and remove itself.
    engine.Step();
    EXPECT_EQ(LocalizationManager::instance, nullptr);
  }
}

TEST_F(LocalizationFixture, AStoredLanguageWinsOverTheDevice) {
  engine::KeyValueFile settings = Settings();
  // Written as a 32-bit integer, the type the checks read back. A Korean device with a stored 0
  // shows which of the two decides.
  settings.Write("LANGUAGE", int32_t{0});
  settings.Save();
  platform->Language(SystemLanguage::Korean);
  EXPECT_EQ(CreateManager().selectedLanguage, Language::English);
  EXPECT_EQ(Settings().Read<int32_t>("LANGUAGE", -1), 0);
}

TEST_F(LocalizationFixture, ASecondManagerRemovesItself) {
  LocalizationManager& first = CreateManager();
  engine::GameObject& second = scene().CreateObject("copy");
  second.AddComponent<LocalizationManager>();
  // The copy goes away in this step, so `second` must not be used afterwards and is looked up by
  // name instead.
  engine.Step();
  EXPECT_EQ(LocalizationManager::instance, &first);
  EXPECT_EQ(engine.Find("copy"), nullptr);
}

TEST_F(LocalizationFixture, AReloadShowsTheSceneKeyAgainAfterChangeTextByKey) {
  LocalizationManager& manager = CreateManager();
  engine::GameObject& label = scene().CreateObject("label");
  auto& text = label.AddComponent<engine::Text>();
  auto& localized = label.AddComponent<LocalizedText>();
  localized.key = "ok";
  // An element of a panel inactive at start: assigned in the scene, changed only by explicit calls.
  engine::GameObject& hidden = scene().CreateObject("hidden label");
  auto& hiddenText = hidden.AddComponent<engine::Text>();
  auto& hiddenLocalized = hidden.AddComponent<LocalizedText>();
  hiddenLocalized.isInActiveObject = true;
  hiddenLocalized.textElement = &hiddenText;
  engine.Step();  // Start subscribes

  manager.LoadLocalizedText(Language::English);
  EXPECT_EQ(text.text, "OK");
  // The load passes this label by: it belongs to an inactive object and gets its text from
  // explicit calls alone.
  EXPECT_EQ(hiddenText.text, "");
  // ChangeTextKey stores the new key along with showing its text, while ChangeTextByKey below
  // shows a text once and leaves the key alone. That is why the next load turns "Yes" back into
  // the text for "ok".
  hiddenLocalized.ChangeTextKey("sspop_no");
  EXPECT_EQ(hiddenText.text, "No");
  EXPECT_EQ(hiddenLocalized.key, "sspop_no");
  localized.ChangeTextByKey("sspop_yes");
  EXPECT_EQ(text.text, "Yes");
  EXPECT_EQ(localized.key, "ok");

  manager.LoadLocalizedText(Language::Korean);
  EXPECT_EQ(text.text, "확인");
  EXPECT_EQ(manager.GetLocalizedValue("no_such_key"), kMissing);

  manager.LoadLocalizedText(static_cast<Language>(7));  // any other value is English
  EXPECT_EQ(text.text, "OK");

  // The table is copied beside the save files and the copy is noted in the file log.
  EXPECT_EQ(ReadFile(data / "Localized_EN.txt"), ReadFile(fs::path(SEALKEEP_SOURCE_ASSETS) / "text/Localized_EN.txt"));
  EXPECT_NE(DebugLogger(data).Read().find("filePath : " + (data / "Localized_EN.txt").string()), std::string::npos);
}

TEST_F(LocalizationFixture, ATextStartedAfterALoadShowsItsKeyAtOnceAndStopsListeningWhenGone) {
  LocalizationManager& manager = CreateManager();
  manager.LoadLocalizedText(Language::English);
  engine::GameObject& label = scene().CreateObject("label");
  auto& text = label.AddComponent<engine::Text>();
  label.AddComponent<LocalizedText>().key = "sspop_no";
  // The load is over before the label exists, so no event will reach it; it has to ask for its
  // text itself when it starts.
  engine.Step();
  EXPECT_EQ(text.text, "No");

  engine.Destroy(&label);
  engine.Step();
  // An empty chain shows that the label took its handler away. One left behind would write to a
  // destroyed text in the load below.
  EXPECT_TRUE(manager.changeTextDelegateChain.Empty());
  manager.LoadLocalizedText(Language::Korean);  // must not reach the destroyed text
}

TEST_F(LocalizationFixture, ABrokenTableIsLoggedByNameAndLeavesTheTableEmpty) {
  const struct {
    const char* label;
    const char* content;  // null: no file at all
    const char* logged;
  } cases[] = {
      {"missing", nullptr, "Cannot find file! Localized_EN.txt"},
      {"not json", "{\"items\": [", "Localized_EN.txt cannot be read"},
      {"no items", "{\"entries\": []}", "Localized_EN.txt cannot be read"},
      {"bad item", "{\"items\": [{\"key\": \"ok\", \"value\": \"OK\"}, {\"key\": \"yes\", \"value\": 3}]}",
       "Localized_EN.txt cannot be read: item 1"},
  };
  const fs::path assets = FreshFolder("broken_assets");
  UseAssets(assets);
  LocalizationManager& manager = CreateManager();
  int raised = 0;
  manager.changeTextDelegateChain.Subscribe([&] { ++raised; });
  for (const auto& c : cases) {
    // Removed in each round, so the case without content really finds no file and no case reads
    // the text of the one before.
    fs::remove(assets / "text/Localized_EN.txt");
    if (c.content != nullptr) WriteFile(assets / "text/Localized_EN.txt", c.content);
    engine::LogCapture capture;
    const int before = raised;
    manager.LoadLocalizedText(Language::English);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.label;
    EXPECT_TRUE(manager.localizedText.empty()) << c.label;
    EXPECT_EQ(manager.GetLocalizedValue("ok"), kMissing) << c.label;
    // Ready means that a load has been tried, not that it worked. The event is raised once even
    // then, so the labels refresh and show the missing text.
    EXPECT_TRUE(manager.GetIsReady()) << c.label;
    EXPECT_EQ(raised, before + 1) << c.label;
  }
}

TEST_F(LocalizationFixture, ARepeatedKeyKeepsItsFirstValue) {
  const fs::path assets = FreshFolder("duplicate_assets");
  // Both repeats of the key carry different texts, so the lookup tells which one was kept. The key
  // between them shows that the rest of the table still loads.
  WriteFile(assets / "text/Localized_KR.txt",
            R"({"items": [{"key": "ok", "value": "확인"}, {"key": "sspop_no", "value": "아니요"},
                          {"key": "ok", "value": "좋아"}]})");
  UseAssets(assets);
  LocalizationManager& manager = CreateManager();
  engine::LogCapture capture;
  manager.LoadLocalizedText(Language::Korean);
  EXPECT_EQ(manager.GetLocalizedValue("ok"), "확인");
  EXPECT_EQ(manager.GetLocalizedValue("sspop_no"), "아니요");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Localized_KR.txt holds the key \"ok\" twice"));
}

// The size is looked at before a message is written, so the message that crosses the limit is
// still added and the one after it starts the file again.
TEST(DebugLogger, StartsAfreshOnlyOncePastTheSizeLimit) {
  const fs::path data = FreshFolder("debug_logger");
  const DebugLogger logger(data);
  EXPECT_EQ(logger.Read(), "");

  WriteFile(logger.LogPath, std::string(DebugLogger::MAX_LOG_BYTES - 1, 'a') + "\n");  // exactly at the limit
  logger.Log("kept");
  EXPECT_GT(fs::file_size(logger.LogPath), DebugLogger::MAX_LOG_BYTES);
  // Read leaves off the final newline; the raw file further down still has it.
  EXPECT_TRUE(logger.Read().ends_with(" kept"));

  logger.Log("restarted");  // now past the limit
  const std::string text = ReadFile(logger.LogPath);
  EXPECT_EQ(text.find("aaa"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" restarted\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// What someone planted at the log's name is neither followed, truncated nor waited on: the
// message is dropped with a warning and the file outside keeps every byte.
TEST(DebugLogger, APlantedLinkHardLinkOrFifoIsLeftAlone) {
  struct Planted {
    // A plain function pointer, which the lambdas below fit because they capture nothing. The
    // ASSERT in the last one leaves that lambda alone, not the test.
    const char* name;
    void (*plant)(const fs::path& log, const fs::path& outside);
  };
  const Planted cases[] = {
      {"symbolic link", [](const fs::path& log, const fs::path& outside) { fs::create_symlink(outside, log); }},
      {"hard link", [](const fs::path& log, const fs::path& outside) { fs::create_hard_link(outside, log); }},
      {"fifo", [](const fs::path& log, const fs::path&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    // The first letters s, h and f differ, which gives each case its own folder.
    const fs::path data = FreshFolder(std::string("debug_logger_planted_") + c.name[0]);
    const fs::path outside = data / "outside.bin";
    const std::string bytes(DebugLogger::MAX_LOG_BYTES + 10, 'z');  // past the limit: a restart would truncate it
    WriteFile(outside, bytes);
    const DebugLogger logger(data);
    // The link or FIFO is put in place before the logger writes for the first time, so its folder
    // has to exist already.
    fs::create_directories(logger.directory);
    c.plant(logger.LogPath, outside);
    engine::LogCapture capture;
    logger.Log("message");  // a FIFO without a reader would hold this call forever
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "DebugLogger: cannot write"));
    EXPECT_EQ(ReadFile(outside), bytes);
  }
}

TEST(DebugLogger, TimeUsesTheTwelveHourClockWithMilliseconds) {
  const struct {
    int hour;
    const char* expected;
  } cases[] = {{0, "20260305 12:04:09.007"}, {12, "20260305 12:04:09.007"}, {13, "20260305 01:04:09.007"}};
  for (const auto& c : cases) {
    std::tm local{};
    // The fields count years from 1900 and months from 0, so 2 is March. A daylight saving value
    // of -1 leaves that question to mktime. As the time is built from local fields, the expected
    // text is the same in any time zone.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = c.hour;
    local.tm_min = 4;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    // mktime works in whole seconds, so the milliseconds are added afterwards; 7 must come out
    // padded as 007.
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(7);
    EXPECT_EQ(DebugLogger::FormatTime(when), c.expected) << c.hour;
  }
}

// The two key sets must be equal, so it is enough to look up the asked keys in one of them. A
// table may hold keys that are not listed here.
TEST(LocalizationTables, BothLanguagesHoldTheSameKeysAndEveryKeyTheCodeAsks) {
  const fs::path text = fs::path(SEALKEEP_SOURCE_ASSETS) / "text";
  const std::set<std::string> english = TableKeys(text / "Localized_EN.txt");
  const std::set<std::string> korean = TableKeys(text / "Localized_KR.txt");
  EXPECT_EQ(english, korean);

  std::vector<std::string> asked = {
      "syspop_title_quit", "syspop_message_quit", "syspop_select_quit_yes", "syspop_select_quit_no",
      "syspop_title_firstexe", "syspop_message_firstexe", "syspop_select_firstexe_ok", "syspop_title_rebirth",
      "syspop_message_rebirth", "syspop_select_rebirth_ok", "syspop_title", "syspop_message", "syspop_select_left",
      "syspop_select_center", "syspop_select_right", "guide_close", "adpop_title_death", "adpop_message_death",
      "adpop_select_death_no", "adpop_select_death_yes", "sspop_title", "sspop_stock", "sspop_cost", "sspop_buy",
      "sspop_exchange", "sspop_yes", "sspop_no", "sspop_btn_unlock", "sspop_skill_unlock", "ruby", "emerald",
      "sapphire", "crystal", "power_stone", "skill_stone", "red_orb", "green_orb", "blue_orb", "gem_fragment",
      "energy_stone", "seal_stone", "skill_unlock", "ok", "skill_setting", "need_weapon_change",
      "not_enough_energy_stone", "not_enough_mana", "skill_cant_use", "while_using_skill", "tab_stats",
      "tab_equipment", "tab_skills", "tab_items"};
  // Each id stands for two keys, a name and a description, so 800 asks for skill_name_800 and
  // skill_desc_800. A new id has to be added here to be covered.
  for (int id : {800, 801, 802, 803, 804, 805, 808, 812, 816, 817, 820, 821, 832, 848}) {
    asked.push_back("skill_name_" + std::to_string(id));
    asked.push_back("skill_desc_" + std::to_string(id));
  }
  for (int index : {13, 14, 15, 16, 17, 19, 20, 21, 22, 23}) {
    asked.push_back("rare_name_" + std::to_string(index));
    asked.push_back("rare_desc_" + std::to_string(index));
  }
  for (const char* guide : {"default", "skill", "upgrade", "combination", "rareitem", "stats", "currencyitem"}) {
    asked.push_back(std::string("guide_") + guide + "_title");
    asked.push_back(std::string("guide_") + guide + "_body");
  }
  for (const std::string& key : asked) EXPECT_TRUE(english.contains(key)) << key;
}

// The marks are compared by number, not by place, since word order differs between languages. A
// text with one '#' in English must have exactly one in Korean.
TEST(LocalizationTables, PlaceholdersAppearInBothLanguages) {
  const fs::path text = fs::path(SEALKEEP_SOURCE_ASSETS) / "text";
  LocalizationData english;
  LocalizationData korean;
  std::string why;
  ASSERT_TRUE(LocalizationData::Parse(ReadFile(text / "Localized_EN.txt"), english, why)) << why;
  ASSERT_TRUE(LocalizationData::Parse(ReadFile(text / "Localized_KR.txt"), korean, why)) << why;
  std::map<std::string, std::string> koreanByKey;
  for (const auto& item : korean.items) koreanByKey[item.key] = item.value;
  for (const auto& item : english.items) {
    for (const char mark : {'#', '$'}) {
      // A key that Korean lacks is created here as an empty text with no marks, so it fails only
      // if the English text has some; the test above compares the keys themselves.
      EXPECT_EQ(std::count(item.value.begin(), item.value.end(), mark),
                std::count(koreanByKey[item.key].begin(), koreanByKey[item.key].end(), mark))
          << item.key << " " << mark;
    }
  }
  // Equal counts would also hold if both languages had lost their marks, so two texts that need
  // one are checked directly.
  EXPECT_NE(koreanByKey["sspop_cost"].find('#'), std::string::npos);
  EXPECT_NE(koreanByKey["syspop_message_rebirth"].find('#'), std::string::npos);
}
