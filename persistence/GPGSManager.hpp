#pragma once
#include <functional>
#include <string>

#include "platform/Component.hpp"

/// The player's sign-in to the cloud saved-game service. Survives scene loads; a second copy
/// removes itself.
class GPGSManager : public engine::Component {
 public:
  /// Told whether the sign-in worked.
  using LoginCallback = std::function<void(bool success)>;

  static GPGSManager* instance;
  bool GPGSLogin = false;
  std::string GPGSId;

  void Awake() override;
  void OnDestroy() override;

  /// Asks the service to sign the player in; the answer comes later on the game loop.
  void LogIn(LoginCallback callBackAction);
  /// The signed-in player's id and name, empty while signed out.
  const std::string& PlayerId() const;
  const std::string& PlayerName() const;
};
