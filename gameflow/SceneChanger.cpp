/*
 * Drives a held scene load behind a progress bar, by two routes. Start loads scene 1, while
 * MoveScene starts a coroutine that loads the chosen number and eases the bar. Both keep their
 * load in `async`, so Update acts on whichever one is there.
 */
#include "gameflow/SceneChanger.hpp"

#include "platform/Engine.hpp"
#include "platform/Math.hpp"
#include "platform/ui/Slider.hpp"

int SceneChanger::nextSceneNumber = 0;

namespace {
constexpr float kHeldProgress = 0.9f;
}  // namespace

void SceneChanger::Start() {
  async = GetEngine().scenes.LoadSceneAsync(1);
  if (async) async->allowSceneActivation = false;
}

void SceneChanger::Update() {
  if (!async || async->isDone) return;
  if (engine::Slider* bar = loadProgressBar.Get()) bar->value(async->progress);
  // The counter rises before canOpen is tested, so activation comes on the second counted update
  // at the earliest.
  if (++framesWaited_ >= 2 && canOpen) async->allowSceneActivation = true;
}

void SceneChanger::MoveScene(int num) {
  nextSceneNumber = num;
  GetEngine().scenes.LoadScene(num);
  StartCoroutine(MoveSceneProcess());
}

engine::Routine SceneChanger::MoveSceneProcess() {
  co_await engine::NextFrame{};
  async = GetEngine().scenes.LoadSceneAsync(nextSceneNumber);
  if (!async) co_return;
  async->allowSceneActivation = false;
  float t = 0;
  while (!async->isDone) {
    co_await engine::NextFrame{};
    t += GetEngine().time.deltaTime;
    engine::Slider* bar = loadProgressBar.Get();
    if (bar == nullptr) continue;
    if (async->progress < kHeldProgress) {
      bar->value(engine::math::Lerp(bar->value(), async->progress, t));
      // Once the bar has caught up, the easing restarts from zero, so the next advance begins
      // gently instead of jumping.
      if (bar->value() >= async->progress) t = 0;
      continue;
    }
    bar->value(engine::math::Lerp(bar->value(), 1.0f, t));
    if (bar->value() == 1.0f) {
      async->allowSceneActivation = true;
      co_return;
    }
  }
}
