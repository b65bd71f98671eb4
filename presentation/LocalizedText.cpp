/*
 * Ties one text element to the manager's table-load event from Start to OnDestroy. Every change of
 * text ends in Show, which looks the key up at that moment, so the element holds a plain copy that
 * goes stale until the next call.
 */
#include "presentation/LocalizedText.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "presentation/LocalizationManager.hpp"

void LocalizedText::Start() {
  // Leaves before the lookup and the subscription, so the element assigned in the scene is kept
  // and table loads do not reach it.
  if (isInActiveObject) return;
  textElement = gameObject().GetComponent<engine::Text>();
  LocalizationManager* manager = LocalizationManager::instance;
  if (manager == nullptr) {
    engine::Log::Warning("LocalizedText \"" + key + "\": no localization manager to follow");
    return;
  }
  // The callback captures `this`, so OnDestroy has to unsubscribe or the event would call into a
  // destroyed component.
  subscription_ = manager->changeTextDelegateChain.Subscribe([this] { ChangeText(); });
  subscribedTo_.Reset(manager);
  // A text that starts after the table was loaded would otherwise stay blank until the next load.
  if (manager->GetIsReady()) ChangeText();
}

void LocalizedText::OnDestroy() {
  // When the manager followed is already gone there is no event left to leave.
  if (LocalizationManager* manager = subscribedTo_.Get()) manager->changeTextDelegateChain.Unsubscribe(subscription_);
  subscribedTo_.Reset(nullptr);
}

void LocalizedText::ChangeText() { Show(key); }

void LocalizedText::ChangeTextKey(const std::string& changeKey) {
  key = changeKey;
  ChangeText();
}

void LocalizedText::ChangeTextByKey(const std::string& textkey) { Show(textkey); }

void LocalizedText::Show(const std::string& textkey) {
  engine::Text* element = textElement.Get();
  if (element == nullptr) return;
  LocalizationManager* manager = LocalizationManager::instance;
  element->text = manager != nullptr ? manager->GetLocalizedValue(textkey) : LocalizationManager::MISSING_TEXT;
}
