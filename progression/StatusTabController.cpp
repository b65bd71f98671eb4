#include "progression/StatusTabController.hpp"

void StatusTabController::ChangeStatusTabInfo(const std::string& /*keyStr*/, float /*changeValue*/) {
  // The tab's texts join with the tab itself.
}

void StatusTabController::InitStatsUpCost() {
  // The price texts join with the tab itself.
}
