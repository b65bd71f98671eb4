#include "progression/PurchaseRun.hpp"

#include <string>

#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"

namespace {

void PlayEffect(const char* clip) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, SoundType::SFX);
}

}  // namespace

int RunPurchases(MulNum multiplierNumber, const std::function<bool()>& attempt) {
  const int n = ToInt(multiplierNumber);
  int bought = 0;
  while (bought < n && attempt()) ++bought;
  // A press that asks for nothing still answers with the click.
  PlayEffect(n > 0 && bought == 0 ? "Click_Electronic_02 (Can't)" : "DM-CGS-01 (Click)");
  if (const SoundManager* sound = SoundManager::instance; sound != nullptr && n > 0) {
    if (bought == 0) {
      NoticeLine::Post(*sound, "notice_no_orbs", NoticeLine::Kind::Refusal);
    } else if (bought < n) {
      NoticeLine::Post(*sound, "notice_bought_fewer", NoticeLine::Kind::Loss, std::to_string(bought));
    }
  }
  return bought;
}
