/*
 * Runs the folder-backed saved-game store against a real temporary directory and checks both its
 * answers and the files it leaves behind. Calls are queued and answered through a callback at the
 * next Update, so the static helpers ask, run one Update and return the answer, failing if it
 * comes early or not at all. The usual path is SignIn, then Open for a handle, then Read, Commit
 * or Delete with that handle. A handle carries the session it was opened under, and several tests
 * probe what happens once that session is gone.
 */
#include "platform/services/FolderCloudSavedGames.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Log.hpp"
#include "tests/support/FileBytes.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testsupport::Bytes;

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir).string());
  // Directory iteration has no fixed order, so the names are sorted to make the comparisons
  // stable. Folders are listed as well as files.
  std::sort(names.begin(), names.end());
  return names;
}

struct CloudTest : ::testing::Test {
  fs::path root;    // the temp dir; the cloud folder is inside so escapes would land here
  fs::path folder;
  LogCapture log;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a constant
    // string.
    std::string pattern = (fs::temp_directory_path() / "cloud-XXXXXX").string();
    root = mkdtemp(pattern.data());
    folder = root / "synced";
    fs::create_directory(folder);
  }
  void TearDown() override { fs::remove_all(root); }

  // The calls below ask, then run one frame, and hand back what was answered.
  static bool SignIn(FolderCloudSavedGames& cloud) {
    // Empty means not answered yet, which a plain bool could not tell apart from a refused
    // sign-in.
    std::optional<bool> ok;
    cloud.Authenticate([&](bool success, const std::string&, const std::string&) { ok = success; });
    EXPECT_FALSE(ok) << "answered inside the call";
    cloud.Update(0);
    EXPECT_TRUE(ok) << "not answered on the next frame";
    return ok.value_or(false);
  }
  static std::pair<CloudStatus, SavedGame> Open(FolderCloudSavedGames& cloud, std::string_view name) {
    std::optional<std::pair<CloudStatus, SavedGame>> answer;
    // The callback writes to a local by reference. That holds because the answer arrives in the
    // Update below, before this function returns.
    cloud.Open(name, ConflictPolicy::LastKnownGood, [&](CloudStatus s, const SavedGame& g) { answer.emplace(s, g); });
    EXPECT_FALSE(answer);
    cloud.Update(0);
    EXPECT_TRUE(answer);
    // The fallback keeps a missing answer a reported failure instead of a read from an empty
    // optional.
    return answer.value_or(std::pair{CloudStatus::Failed, SavedGame{}});
  }
  static std::pair<CloudStatus, std::string> Read(FolderCloudSavedGames& cloud, const SavedGame& game) {
    std::optional<std::pair<CloudStatus, std::string>> answer;
    cloud.Read(game, [&](CloudStatus s, const std::string& d) { answer.emplace(s, d); });
    EXPECT_FALSE(answer);
    cloud.Update(0);
    EXPECT_TRUE(answer);
    return answer.value_or(std::pair{CloudStatus::Failed, std::string()});
  }
  static CloudStatus Commit(FolderCloudSavedGames& cloud, const SavedGame& game, std::string data) {
    std::optional<CloudStatus> answer;
    cloud.Commit(game, std::move(data), [&](CloudStatus s, const SavedGame&) { answer = s; });
    EXPECT_FALSE(answer);
    cloud.Update(0);
    EXPECT_TRUE(answer);
    return answer.value_or(CloudStatus::Failed);
  }
  static CloudStatus Delete(FolderCloudSavedGames& cloud, const SavedGame& game) {
    std::optional<CloudStatus> answer;
    cloud.Delete(game, [&](CloudStatus s) { answer = s; });
    EXPECT_FALSE(answer);
    cloud.Update(0);
    EXPECT_TRUE(answer);
    return answer.value_or(CloudStatus::Failed);
  }
};

}  // namespace

TEST_F(CloudTest, SaveRoundTripsThroughTheFolderToAFreshSession) {
  // Line breaks, quotes and non-ASCII text would show up any translation of the bytes on their way
  // to disk and back.
  const std::string text = "GameData.DungeonLevel:int:37\n던전 \"시작\"\n";
  {
    FolderCloudSavedGames cloud({folder, "id-7", "Mina"});
    ASSERT_TRUE(SignIn(cloud));
    EXPECT_EQ(cloud.PlayerId(), "id-7");
    EXPECT_EQ(cloud.PlayerName(), "Mina");
    auto [status, game] = Open(cloud, "SaveData.qsv");
    ASSERT_EQ(status, CloudStatus::Success);
    ASSERT_TRUE(game.IsOpen());
    EXPECT_EQ(Read(cloud, game), std::pair(CloudStatus::Success, std::string()));  // new: no bytes
    EXPECT_EQ(Commit(cloud, game, text), CloudStatus::Success);
    EXPECT_EQ(Commit(cloud, game, text), CloudStatus::Success);  // replaces, does not append
  }
  // The session above has ended, so this is what reached the disk: the one save, with no helper
  // files beside it.
  EXPECT_EQ(Listing(folder), std::vector<std::string>{"SaveData.qsv"});
  EXPECT_EQ(Bytes(folder / "SaveData.qsv"), text);

  FolderCloudSavedGames again({folder, "id-7", "Mina"});
  ASSERT_TRUE(SignIn(again));
  auto [status, game] = Open(again, "SaveData.qsv");
  ASSERT_EQ(status, CloudStatus::Success);
  EXPECT_EQ(Read(again, game), std::pair(CloudStatus::Success, text));
  EXPECT_EQ(Delete(again, game), CloudStatus::Success);
  EXPECT_TRUE(Listing(folder).empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A call made inside an answer is answered on the frame after, so a chain of calls never runs
// to the end within one frame.
TEST_F(CloudTest, ACallMadeInsideAnAnswerWaitsForTheNextFrame) {
  FolderCloudSavedGames cloud({folder, "id", "name"});
  ASSERT_TRUE(SignIn(cloud));
  std::vector<std::string> heard;
  // Calls the store directly, because the Open helper would run an Update of its own and its
  // callback could not make a nested request.
  cloud.Open("SaveData.qsv", ConflictPolicy::LastKnownGood, [&](CloudStatus, const SavedGame& game) {
    heard.push_back("open");
    cloud.Read(game, [&](CloudStatus, const std::string&) { heard.push_back("read"); });
  });
  cloud.Update(0);
  EXPECT_EQ(heard, std::vector<std::string>{"open"});
  cloud.Update(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"open", "read"}));
}

TEST_F(CloudTest, WithoutAUsableFolderSignInFailsAndNothingIsWritten) {
  std::ofstream(root / "a-file") << "x";
  // An empty path, a folder that does not exist and a regular file. The listing at the end shows
  // that the missing folder was not created either.
  for (const fs::path& choice : {fs::path(), root / "missing", root / "a-file"}) {
    SCOPED_TRACE(choice.string());
    FolderCloudSavedGames cloud({choice, "id", "name"});
    EXPECT_FALSE(SignIn(cloud));
    EXPECT_FALSE(cloud.IsAuthenticated());
    EXPECT_EQ(cloud.PlayerId(), "");
    auto [status, game] = Open(cloud, "SaveData.qsv");
    EXPECT_EQ(status, CloudStatus::NotAuthenticated);
    EXPECT_FALSE(game.IsOpen());
    // A handle put together by hand gets the same answer, so the sign-in is checked without
    // relying on Open having refused.
    EXPECT_EQ(Commit(cloud, SavedGame{"SaveData.qsv", 1}, "data"), CloudStatus::NotAuthenticated);
  }
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"a-file", "synced"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "saves stay local"));
}

TEST_F(CloudTest, NamesThatWouldLeaveTheFolderAreRefused) {
  FolderCloudSavedGames cloud({folder, "id", "name"});
  ASSERT_TRUE(SignIn(cloud));
  // Borrowed from a handle that opened properly, so the forged handles below can be refused for
  // their names alone. Opening "ok" creates no file, as the final listing shows.
  const uint64_t session = Open(cloud, "ok").second.session;
  // The last name holds a zero byte in the middle, so code that treats it as a C string would see
  // just "nul". The explicit length of 5 keeps the rest.
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("../escaped"),
                                  std::string("sub/file"), (root / "absolute").string(), std::string("nul\0x", 5)}) {
    SCOPED_TRACE(name);
    auto [status, game] = Open(cloud, name);
    EXPECT_EQ(status, CloudStatus::BadRequest);
    EXPECT_FALSE(game.IsOpen());
    // A handle made up by the caller with the live session is refused just the same.
    const SavedGame forged{name, session};
    EXPECT_EQ(Commit(cloud, forged, "data"), CloudStatus::BadRequest);
    EXPECT_EQ(Read(cloud, forged).first, CloudStatus::BadRequest);
    EXPECT_EQ(Delete(cloud, forged), CloudStatus::BadRequest);
  }
  EXPECT_EQ(Listing(root), std::vector<std::string>{"synced"});
}

// A handle from before a sign-out must not write into whatever folder is signed in now.
TEST_F(CloudTest, HandlesDieWithTheSessionTheyWereOpenedUnder) {
  FolderCloudSavedGames cloud({folder, "id", "name"});
  ASSERT_TRUE(SignIn(cloud));
  const SavedGame old = Open(cloud, "SaveData.qsv").second;
  ASSERT_TRUE(old.IsOpen());

  cloud.SignOut();
  EXPECT_EQ(Commit(cloud, old, "data"), CloudStatus::NotAuthenticated);

  const fs::path other = root / "other";
  fs::create_directory(other);
  cloud.Folder(other);
  ASSERT_TRUE(SignIn(cloud));
  // Signed in again, but under a new session, so the old handle is now a bad request instead of
  // unauthenticated. The listing confirms that neither folder received a file.
  EXPECT_EQ(Commit(cloud, old, "data"), CloudStatus::BadRequest);
  EXPECT_EQ(Listing(root), (std::vector<std::string>{"other", "synced"}));

  // A sign-out overtakes a sign-in still in flight.
  std::optional<bool> late;
  cloud.SignOut();
  cloud.Authenticate([&](bool ok, const std::string&, const std::string&) { late = ok; });
  cloud.SignOut();
  cloud.Update(0);
  // The cancelled sign-in must still be answered, with false: an empty optional does not equal
  // false, so silence would fail here too.
  EXPECT_EQ(late, false);
  EXPECT_FALSE(cloud.IsAuthenticated());
  ASSERT_TRUE(SignIn(cloud));

  // Naming a new folder while signed in signs out too.
  const SavedGame current = Open(cloud, "SaveData.qsv").second;
  // Even naming the same folder again ends the session.
  cloud.Folder(folder);
  EXPECT_FALSE(cloud.IsAuthenticated());
  EXPECT_EQ(Commit(cloud, current, "data"), CloudStatus::NotAuthenticated);
}

// A synced folder may hold anything: a saved game past the size cap is refused unread (a sparse
// file costs no disk), and one refused by the game is kept aside rather than committed over.
TEST_F(CloudTest, ASavedGamePastTheCapIsRefusedUnreadAndARefusedOneCanBeKeptAside) {
  fs::create_directories(folder);
  {
    std::ofstream(folder / "SaveData.qsv") << "x";
  }
  // The limit is 8 x 1048576 = 8388608 bytes, and this is one byte more. Open still succeeds,
  // because the size is not held against the file until Read.
  fs::resize_file(folder / "SaveData.qsv", (8u << 20) + 1);
  FolderCloudSavedGames cloud({folder, "id", "Name"});
  ASSERT_TRUE(SignIn(cloud));
  auto [status, game] = Open(cloud, "SaveData.qsv");
  ASSERT_EQ(status, CloudStatus::Success);
  EXPECT_EQ(Read(cloud, game), std::pair(CloudStatus::TooLarge, std::string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than"));

  // Two rounds show that a second refused save gets a numbered name and does not replace the
  // first, whose text "newer format 0" must survive. The same handle serves both rounds although
  // its file was moved away in between.
  for (int round = 0; round < 2; ++round) {
    std::ofstream(folder / "SaveData.qsv", std::ios::trunc) << "newer format " << round;
    std::optional<CloudStatus> kept;
    cloud.SetAside(game, ".corrupt", [&](CloudStatus s) { kept = s; });
    EXPECT_FALSE(kept);
    cloud.Update(0);
    EXPECT_EQ(kept, CloudStatus::Success);
  }
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"SaveData.qsv.corrupt", "SaveData.qsv.corrupt.1"}));
  EXPECT_EQ(Bytes(folder / "SaveData.qsv.corrupt"), "newer format 0");
}
