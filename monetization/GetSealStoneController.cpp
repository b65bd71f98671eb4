#include "monetization/GetSealStoneController.hpp"

#include "gameflow/GameManager.hpp"

void GetSealStoneController::UpdateUI() {
  if (GameManager::instance == nullptr) return;
  rewardSealStoneCnt = GameManager::instance->gameData.TodayWatchADNumberth() * REWARD_DEFAULT;
}
