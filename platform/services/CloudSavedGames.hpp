#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// `TooLarge`: the saved game is larger than the service takes; it was not read.
enum class CloudStatus { Success, NotAuthenticated, BadRequest, Failed, TooLarge };

/// Which copy wins when the service holds two versions of one saved game.
enum class ConflictPolicy { LongestPlaytime, LastKnownGood, MostRecentlySaved };

/// An open saved game. It stays usable until the player signs out.
struct SavedGame {
  std::string name;
  uint64_t session = 0;  // the sign-in it was opened under; 0 is never one
  bool IsOpen() const { return session != 0; }
};

/// Saved games kept by a cloud service for the signed-in player. Every answer comes through its
/// callback on the game loop (in `Services::Update`), never inside the call that asked.
class CloudSavedGames {
 public:
  using AuthenticateCallback = std::function<void(bool success, const std::string& playerId, const std::string& playerName)>;
  using OpenCallback = std::function<void(CloudStatus status, const SavedGame& game)>;
  using ReadCallback = std::function<void(CloudStatus status, const std::string& data)>;
  using CommitCallback = std::function<void(CloudStatus status, const SavedGame& game)>;
  using DeleteCallback = std::function<void(CloudStatus status)>;

  virtual ~CloudSavedGames() = default;

  /// Signs the player in; answers success with the player's id and name.
  virtual void Authenticate(AuthenticateCallback callback) = 0;
  /// Signs out at once; saved games opened before are closed and a sign-in not yet answered fails.
  virtual void SignOut() = 0;
  virtual bool IsAuthenticated() const = 0;
  /// The signed-in player's id and name; empty while signed out.
  virtual const std::string& PlayerId() const = 0;
  virtual const std::string& PlayerName() const = 0;

  /// Opens the saved game `name`, creating an empty one when there is none.
  virtual void Open(std::string_view name, ConflictPolicy policy, OpenCallback callback) = 0;
  /// Reads an open saved game's bytes; an empty saved game answers success with no bytes.
  virtual void Read(const SavedGame& game, ReadCallback callback) = 0;
  /// Replaces an open saved game's bytes with `data`.
  virtual void Commit(const SavedGame& game, std::string data, CommitCallback callback) = 0;
  /// Deletes an open saved game.
  virtual void Delete(const SavedGame& game, DeleteCallback callback = {}) = 0;
  /// Keeps an open saved game's bytes under another name ("<name><suffix>", never over an earlier
  /// one), so the next commit cannot overwrite a copy the game refused to load.
  virtual void SetAside(const SavedGame& game, std::string_view suffix, DeleteCallback callback = {}) = 0;

  /// Delivers the answers that are ready; called once a frame.
  virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace engine
