#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class ShowOutcome { Finished, Skipped, Failed };

/// Answers about the service and its loading; any of them may be left empty.
struct RewardedVideoListener {
  std::function<void()> initializationComplete;
  std::function<void(const std::string& message)> initializationFailed;
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, const std::string& message)> loadFailed;
};

/// Answers about one show; any of them may be left empty.
struct ShowListener {
  std::function<void(const std::string& placement)> started;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement, ShowOutcome outcome)> completed;
};

/// A rewarded-video service. Every answer comes on the game loop (in `Services::Update`), never
/// inside the call that asked.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;

  /// Starts the service for `gameId`; the answer goes to `listener`, which also hears every load.
  virtual void Initialize(std::string gameId, bool testMode, RewardedVideoListener listener) = 0;
  virtual bool IsInitialized() const = 0;
  /// True when a video for `placement` can be shown now.
  virtual bool IsReady(std::string_view placement) const = 0;
  /// Asks for a video for `placement`; the listener hears loaded or loadFailed.
  virtual void Load(std::string_view placement) = 0;
  /// Shows a video; `listener` hears started, clicked and completed with the outcome. A video
  /// that is not ready completes as Failed.
  virtual void Show(std::string_view placement, ShowListener listener) = 0;

  /// Advances loading and showing by real time and delivers the answers; called once a frame.
  virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace engine
