/*
 * Walks the player through its steps one at a time, by moving a ring over a button and showing a
 * line of text. Start reads the mask of finished steps from the settings file. Each frame Update
 * either keeps the ring on the shown step or looks for the first unfinished one that can be shown.
 * A tap on the shown step's target, or a dismissal, ends in Finish, which sets the step's bit,
 * hides the pointer and saves. Hiding alone leaves the mask untouched, so an interrupted step can
 * return.
 */
#include "presentation/FirstStepsGuide.hpp"

#include <utility>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SettingsWindowController.hpp"

namespace {

/// How far the ring stands off its target.
constexpr float kGlowMargin = 6;

}  // namespace

void FirstStepsGuide::AddStep(Step step) {
  // Taken before the push, so it equals the step's position and its bit. The mask has 32 bits, so
  // positions must stay within 0 to 31, and reordering steps changes what a saved mask means.
  const int index = static_cast<int>(steps_.size());
  if (step.target != nullptr) {
    step.target->onClick.Subscribe([this, index] {
      // A tap on the target while another step, or none, is shown does not finish this one.
      if (shown_ == index) Finish(index);
    });
  }
  steps_.push_back(std::move(step));
}

void FirstStepsGuide::Start() {
  const engine::KeyValueFile settings(SettingsFolder(), SettingsWindowController::SETTING_FILE);
  int32_t stored = 0;
  if (settings.TryRead(DONE_KEY, stored)) done_ = static_cast<uint32_t>(stored);
  Hide();
}

void FirstStepsGuide::Update() {
  if (shown_ >= 0) {
    const Step& step = steps_[static_cast<size_t>(shown_)];
    // Asked again each frame, so the ring moves from `via` to the target once its screen opens.
    engine::Button* at = PointAt(step);
    if (at == nullptr || (paused && paused())) {
      Hide();
      return;
    }
    PlaceOver(*at);
    return;
  }
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    if (Finished(static_cast<int>(i)) || PointAt(step) == nullptr) continue;
    if (paused && paused()) return;
    if (step.ready && !step.ready()) continue;
    Show(static_cast<int>(i));
    return;
  }
}

bool FirstStepsGuide::Reachable(const engine::Button* target) {
  if (target == nullptr || !target->gameObject().ActiveInHierarchy()) return false;
  // A screen behind its tab is hidden by its group, not by being switched off.
  return engine::CanvasGroup::AlphaOf(target->gameObject()) > 0.01f;
}

engine::Button* FirstStepsGuide::PointAt(const Step& step) {
  if (Reachable(step.target)) return step.target;
  return Reachable(step.via) ? step.via : nullptr;
}

void FirstStepsGuide::DismissShown() {
  if (shown_ >= 0) Finish(shown_);
}

void FirstStepsGuide::ShowAgain() {
  done_ = 0;
  Hide();
  Save();
}

void FirstStepsGuide::Finish(int step) {
  // With step 0 done, finishing step 2 gives 1 | 4 = 5.
  done_ |= 1u << step;
  Hide();
  Save();
}

void FirstStepsGuide::Show(int step) {
  shown_ = step;
  const Step& shown = steps_[static_cast<size_t>(step)];
  if (lineText != nullptr) lineText->ChangeTextKey(shown.textKey);
  if (line != nullptr) line->SetActive(true);
  if (pointer != nullptr) pointer->SetActive(true);
  if (engine::Button* at = PointAt(shown)) PlaceOver(*at);
}

void FirstStepsGuide::Hide() {
  shown_ = -1;
  if (line != nullptr) line->SetActive(false);
  if (pointer != nullptr) pointer->SetActive(false);
}

void FirstStepsGuide::PlaceOver(const engine::Button& target) {
  if (pointer == nullptr) return;
  const engine::Rect rect = engine::RectTransform::SpaceOf(target.gameObject()).CanvasRect();
  auto& glow = engine::RectTransform::Of(*pointer);
  // The y sign flips between the two spaces: a target at (100, 40) sized 80 by 30 gives position
  // (94, -34) and size 92 by 42.
  glow.anchoredPosition = {rect.x - kGlowMargin, -(rect.y - kGlowMargin)};
  glow.sizeDelta = {rect.width + 2 * kGlowMargin, rect.height + 2 * kGlowMargin};
}

std::filesystem::path FirstStepsGuide::SettingsFolder() const {
  return GetEngine().Services().Platform().PersistentDataPath();
}

void FirstStepsGuide::Save() const {
  engine::KeyValueFile settings(SettingsFolder(), SettingsWindowController::SETTING_FILE);
  settings.Write(DONE_KEY, static_cast<int32_t>(done_));
  settings.Save();
}
