#pragma once
#include <cstddef>
#include <filesystem>

#include "platform/services/AnswerQueue.hpp"
#include "platform/services/CloudSavedGames.hpp"

namespace engine {

/// Saved games as files in a folder the player names (a synced folder, say). With no folder
/// named, or one that does not exist or cannot be written, sign-in fails and every other call answers failure, so the
/// game stays local. A folder holds one copy of each game, so there are no conflicts to resolve.
class FolderCloudSavedGames : public CloudSavedGames {
 public:
  struct Settings {
    std::filesystem::path folder;  // the player's choice; empty: no cloud
    std::string playerId;          // empty: the user name of the system
    std::string playerName;        // empty: the user name of the system
    // A saved game larger than this is refused unread: a synced folder may hold anything.
    size_t maxBytes = 8u << 20;
  };

  /// Steps told to fail, as a lost connection would; for tests.
  struct Faults {
    bool open = false;
    bool read = false;
    bool commit = false;
  };

  FolderCloudSavedGames();
  explicit FolderCloudSavedGames(Settings settings);

  Faults faults;

  /// Names the folder; changing it signs the player out (and fails a sign-in in flight).
  void Folder(std::filesystem::path folder);
  const std::filesystem::path& Folder() const { return settings_.folder; }

  void Authenticate(AuthenticateCallback callback) override;
  void SignOut() override;
  bool IsAuthenticated() const override { return session_ != 0; }
  const std::string& PlayerId() const override { return IsAuthenticated() ? settings_.playerId : none_; }
  const std::string& PlayerName() const override { return IsAuthenticated() ? settings_.playerName : none_; }

  void Open(std::string_view name, ConflictPolicy policy, OpenCallback callback) override;
  void Read(const SavedGame& game, ReadCallback callback) override;
  void Commit(const SavedGame& game, std::string data, CommitCallback callback) override;
  void Delete(const SavedGame& game, DeleteCallback callback) override;
  void SetAside(const SavedGame& game, std::string_view suffix, DeleteCallback callback) override;
  void Update(float unscaledDeltaTime) override;

  /// The user name of the system (USER, LOGNAME or the password entry), "player" when none.
  static std::string SystemUserName();

 private:
  /// Success, or why `game` cannot be used now (logged).
  CloudStatus Check(const SavedGame& game, std::string_view action) const;
  std::filesystem::path PathOf(const SavedGame& game) const { return settings_.folder / game.name; }

  Settings settings_;
  uint64_t session_ = 0;
  uint64_t lastSession_ = 0;
  uint64_t signInsCancelled_ = 0;  // bumped by sign-out, so a sign-in still in flight fails
  std::string none_;
  AnswerQueue answers_;
};

}  // namespace engine
