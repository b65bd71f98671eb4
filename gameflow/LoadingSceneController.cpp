/*
 * Loads scene 1 in the background with activation held back, so a finished load waits for a key.
 * The coroutine begun in Start moves the bar and sets canOpen when the bar is full; from then on
 * Update releases the held load on a key press.
 */
#include "gameflow/LoadingSceneController.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/ui/Image.hpp"

namespace {
constexpr float kEaseFrom = 0.8f;
}  // namespace

void LoadingSceneController::Start() { StartCoroutine(LoadProcess()); }

engine::Routine LoadingSceneController::LoadProcess() {
  asyncOp = GetEngine().scenes.LoadSceneAsync(1);
  if (!asyncOp) co_return;
  asyncOp->allowSceneActivation = false;
  float t = 0;
  while (!asyncOp->isDone) {
    co_await engine::NextFrame{};
    engine::Image* bar = progressBarImg.Get();
    if (asyncOp->progress < kEaseFrom) {
      if (bar != nullptr) bar->fillAmount = asyncOp->progress;
      continue;
    }
    // Past 0.8 the bar runs on real time: half a second gives 0.8 + 0.2 * 0.5 = 0.9, one second
    // fills it.
    t += GetEngine().time.unscaledDeltaTime;
    const float fill = std::min(1.0f, kEaseFrom + (1 - kEaseFrom) * t);
    if (bar != nullptr) bar->fillAmount = fill;
    if (fill >= 1) {
      SetCanOpen();
      co_return;
    }
  }
}

void LoadingSceneController::SetCanOpen() {
  canOpen = true;
  if (loadCompleteText != nullptr) loadCompleteText->SetActive(true);
}

void LoadingSceneController::Update() {
  if (canOpen && asyncOp && GetEngine().input.AnyKeyDown()) asyncOp->allowSceneActivation = true;
}
