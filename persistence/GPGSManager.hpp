#pragma once
#include <functional>
#include <string>

#include "platform/Component.hpp"
#include "platform/services/CloudSavedGames.hpp"

/// The player's sign-in to the cloud saved-game service and the one saved game that carries the
/// progress file. Survives scene loads; a second copy removes itself.
class GPGSManager : public engine::Component {
 public:
  /// Told whether the sign-in worked.
  using LoginCallback = std::function<void(bool success)>;

  static constexpr const char* SAVED_GAME_NAME = "SaveData.qsv";
  static constexpr const char* SAVE_RESULT_TAG = "GPGSSaveResultText";
  static constexpr const char* SAVE_SUCCESS = "Save Success";
  static constexpr const char* SAVE_FAIL = "Save Fail";
  /// The settings key of the folder that holds the cloud copy on the desktop.
  static constexpr const char* CLOUD_FOLDER_KEY = "CloudFolder";

  static GPGSManager* instance;
  bool GPGSLogin = false;
  std::string GPGSId;

  void Awake() override;
  /// Signed out until a sign-in succeeds.
  void Start() override;
  void OnDestroy() override;

  /// Signs in; the default completion records the outcome.
  void LogIn();
  /// Asks the service to sign the player in; the answer comes later on the game loop.
  void LogIn(LoginCallback callBackAction);
  void LogOut();
  /// The service's saved-game client.
  engine::CloudSavedGames& SavedGame() const;
  /// The signed-in player's id and name, empty while signed out.
  const std::string& PlayerId() const;
  const std::string& PlayerName() const;

  /// The start-up load from the cloud copy; any failure loads the local file instead.
  void LoadCloud();
  /// Commits the cached save file's text as the cloud copy.
  void SaveCloud();
  void DeleteCloud();
  /// Keeps the cloud copy aside as "<name>.corrupt" (it was refused at load); no commit overwrites
  /// it before that has worked, and none at all this run when it fails.
  void SetAsideCloud();
  /// True while a commit asked for has not been answered; the quit waits for it.
  bool CommitPending() const { return pendingCommits_ > 0; }

 private:
  void LoadGame(engine::CloudStatus status, const engine::SavedGame& game);
  void LoadData(engine::CloudStatus status, const std::string& LoadedData);
  void SaveGame(engine::CloudStatus status, const engine::SavedGame& game);
  void SaveData(engine::CloudStatus status, const engine::SavedGame& game);
  void DeleteGame(engine::CloudStatus status, const engine::SavedGame& game);
  void CommitDone();

  int pendingCommits_ = 0;
  // Set while the refused cloud copy is not yet kept aside: committing would overwrite it.
  bool commitsHeld_ = false;
};
