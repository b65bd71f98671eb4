#include "progression/PurchaseRun.hpp"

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
  return bought;
}
