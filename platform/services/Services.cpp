/*
 * Holds one provider per platform service, starting with the desktop ones, and passes frame time
 * to the cloud and video services. Setters go through Replace, which refuses null so that the
 * getters have an object to refer to. A reference from a getter should not be kept across a swap,
 * since the old provider is then released.
 */
#include "platform/services/Services.hpp"

#include "platform/Log.hpp"
#include "platform/services/AppQuitService.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/FolderCloudSavedGames.hpp"
#include "platform/services/LocalRewardedVideo.hpp"

namespace engine {

namespace {
template <typename T>
void Replace(std::shared_ptr<T>& slot, std::unique_ptr<T> provider, const char* what) {
  if (!provider) {
    Log::Error(std::string("Services: a null ") + what + " was refused");
    return;
  }
  slot = std::move(provider);
}
}  // namespace

Services::Services(std::function<void()> quit)
    : platform_(std::make_unique<DesktopPlatformQuery>()),
      cloud_(std::make_unique<FolderCloudSavedGames>()),
      video_(std::make_unique<LocalRewardedVideo>()),
      quit_(std::make_unique<AppQuitService>(std::move(quit))) {}

Services::~Services() = default;

void Services::Platform(std::unique_ptr<engine::PlatformQuery> provider) {
  Replace(platform_, std::move(provider), "platform query");
}

void Services::Cloud(std::unique_ptr<engine::CloudSavedGames> provider) {
  Replace(cloud_, std::move(provider), "cloud service");
}

void Services::RewardedVideo(std::unique_ptr<engine::RewardedVideo> provider) {
  Replace(video_, std::move(provider), "rewarded-video service");
}

void Services::AppQuit(std::unique_ptr<engine::QuitService> provider) {
  Replace(quit_, std::move(provider), "quit service");
}

void Services::Update(float unscaledDeltaTime) {
  const auto cloud = cloud_;
  cloud->Update(unscaledDeltaTime);
  // Copied only after the cloud update, so if a cloud answer replaces the video provider, the new
  // one is updated in this same frame.
  const auto video = video_;
  video->Update(unscaledDeltaTime);
}

}  // namespace engine
