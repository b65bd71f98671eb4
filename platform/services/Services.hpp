#pragma once
#include <functional>
#include <memory>

#include "platform/services/CloudSavedGames.hpp"
#include "platform/services/PlatformQuery.hpp"
#include "platform/services/QuitService.hpp"
#include "platform/services/RewardedVideo.hpp"

namespace engine {

/// The platform's services, each an interface whose provider the app (or a test) replaces. It
/// starts with the desktop providers: the platform query, a cloud with no folder named (sign-in
/// fails, saves stay local), the local rewarded video, and a quit service that runs `quit`.
struct Services {
  explicit Services(std::function<void()> quit = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  engine::PlatformQuery& Platform() { return *platform_; }
  /// Replaces the platform query; a null provider is refused.
  void Platform(std::unique_ptr<engine::PlatformQuery> provider);
  engine::CloudSavedGames& Cloud() { return *cloud_; }
  /// Replaces the cloud service; answers the old one still owed are dropped.
  void Cloud(std::unique_ptr<engine::CloudSavedGames> provider);
  engine::RewardedVideo& RewardedVideo() { return *video_; }
  /// Replaces the rewarded-video service; answers the old one still owed are dropped.
  void RewardedVideo(std::unique_ptr<engine::RewardedVideo> provider);
  engine::QuitService& AppQuit() { return *quit_; }
  /// Replaces the quit service.
  void AppQuit(std::unique_ptr<engine::QuitService> provider);

  /// Delivers the answers of the services that arrived since the last frame, on the game loop.
  void Update(float unscaledDeltaTime);

 private:
  // Shared so that an answer which replaces its own provider does not pull it away mid-update.
  std::shared_ptr<engine::PlatformQuery> platform_;
  std::shared_ptr<engine::CloudSavedGames> cloud_;
  std::shared_ptr<engine::RewardedVideo> video_;
  std::shared_ptr<engine::QuitService> quit_;
};

}  // namespace engine
