/*
 * Builds and fills the two screens about time spent away: the progress screen while that time is
 * played out, and the summary of what it brought. The Build functions create the widgets with
 * empty texts and return pointers to them; the Show functions write into those widgets later.
 * AwaySummaryText turns a summary into finished strings without touching a widget, and
 * ShowAwaySummary copies them over. The progress screen has a canvas of its own, while the summary
 * is a popup inside the given canvas.
 */
#include "app/screens/AwayScreensLayout.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "app/screens/WidgetKit.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

// Above the game's popups and the title's canvas: nothing else takes a tap while the time away plays.
constexpr int kCatchUpSortingOrder = 60;
const Color kVeil{0.03f, 0.02f, 0.05f, 0.86f};
constexpr Vector2 kBarSize{420, 36};
constexpr Vector2 kSummarySize{480, 760};

// The stacks' names by item index; the mana stone's text is the energy stone.
constexpr std::array<const char*, 13> kItemKeys = {"ruby",      "emerald",      "sapphire",     "crystal",   "power_stone",
                                                   "skill_stone", "red_orb",    "green_orb",    "blue_orb",  "gem_fragment",
                                                   "energy_stone", "skill_unlock", "seal_stone"};

// Falls back to the key itself when there is no localization manager, so the texts can be put
// together without one.
std::string Text(std::string_view key) {
  return LocalizationManager::instance != nullptr ? LocalizationManager::instance->GetLocalizedValue(key)
                                                  : std::string(key);
}

/// `format` with each "#" in turn replaced by the next value.
std::string Fill(std::string format, std::initializer_list<std::string> values) {
  // The search resumes behind the inserted value, so a "#" inside a value is not taken for a
  // placeholder. "# of #" with "a#" and "b" gives "a# of b". Surplus values are dropped, and
  // surplus placeholders stay as they are.
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = format.find('#', from);
    if (at == std::string::npos) break;
    format.replace(at, 1, value);
    from = at + value.size();
  }
  return format;
}

/// 12345 as "12,345".
std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Works from the right, so that an inserted comma does not shift the places still to come:
  // 1234567 becomes 1234,567 and then 1,234,567. The sign is added afterwards and so is never
  // counted as a digit.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

// Creates the canvas as an object of the scene itself, so its sorting order places the whole
// screen at once.
GameObject& OwnCanvas(engine::Scene& scene, const char* name, int sortingOrder) {
  GameObject& root = scene.CreateObject(name);
  root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  engine::RectTransform::Of(root).Stretch();
  return root;
}

// The image keeps its default raycast setting, unlike the decorations here, so that a full-screen
// cover can take the taps meant for what lies below.
engine::Image& Cover(GameObject& object, Color color) {
  engine::RectTransform::Of(object).Stretch();
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  return image;
}

}  // namespace

CatchUpScreenLayout BuildCatchUpScreen(engine::Scene& scene) {
  CatchUpScreenLayout layout;
  GameObject& root = OwnCanvas(scene, "CatchUpCanvas", kCatchUpSortingOrder);
  Cover(FullScreen(scene, root, "Veil"), kVeil);
  Label(Box(scene, root, "Title", {0.5f, 0.5f}, {0, 150}, {480, 56}), "away_catchup_title", 38, kGold, true, false);
  Label(Box(scene, root, "Hint", {0.5f, 0.5f}, {0, 92}, {470, 60}), "away_catchup_hint", 20, kParchment, false, false);

  GameObject& bar = Box(scene, root, "Bar", {0.5f, 0.5f}, {0, 20}, kBarSize);
  Framed(bar, Sprite(scene, "loading_bar_frame"), 14).raycastTarget = false;
  GameObject& fill = FullScreen(scene, bar, "Fill");
  engine::RectTransform::Of(fill).Stretch(4, 4, 4, 4);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.sprite = Sprite(scene, "loading_bar_fill_gold");
  fillImage.type = engine::Image::Type::Filled;
  fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage.fillAmount = 0;
  fillImage.raycastTarget = false;
  layout.barFill = &fillImage;
  layout.progressText = &FixedText(Box(scene, root, "Progress", {0.5f, 0.5f}, {0, -30}, {480, 34}), "", 22, kParchment);

  GameObject& skip = Box(scene, root, "SkipButton", {0.5f, 0.5f}, {0, -120}, {220, 64});
  Framed(skip, Sprite(scene, "popup_button"), kButtonBorder);
  // No click handler is attached here; the button is returned in the layout for the caller to
  // subscribe to.
  layout.skipButton = &skip.AddComponent<engine::Button>();
  LocalizedText& caption = Label(FullScreen(scene, skip, "Text"), "away_skip", 24, kParchment, true, false);
  caption.textElement->wrap = false;
  Label(Box(scene, root, "SkipHint", {0.5f, 0.5f}, {0, -180}, {470, 48}), "away_skip_hint", 17, kGold, false, false);
  layout.root = &root;
  return layout;
}

void ShowCatchUpProgress(const CatchUpScreenLayout& layout, int64_t playedSeconds, int64_t totalSeconds) {
  if (layout.barFill != nullptr) {
    // 900 of 3600 seconds fill a quarter of the bar. A total of zero or less counts as finished,
    // which also avoids the division, and the clamp holds the bar at full if more was played than
    // planned.
    layout.barFill->fillAmount =
        totalSeconds > 0 ? std::clamp(static_cast<float>(playedSeconds) / static_cast<float>(totalSeconds), 0.0f, 1.0f) : 1.0f;
  }
  if (layout.progressText != nullptr) {
    layout.progressText->text = Fill(Text("away_catchup_progress"), {AwayDuration(playedSeconds), AwayDuration(totalSeconds)});
  }
}

AwaySummaryLayout BuildAwaySummary(engine::Scene& scene, GameObject& canvas) {
  AwaySummaryLayout layout;
  GameObject& popup = FullScreen(scene, canvas, "AwaySummary");
  // Takes the system popup's place among the siblings and pushes that one up by one: if it stood
  // at 4, the summary is now 4 and the system popup 5, still on top. Without a system popup the
  // summary stays last.
  if (const GameObject* system = canvas.Find("SystemPopup")) popup.SetSiblingIndex(system->SiblingIndex());
  auto& view = popup.AddComponent<engine::PopupView>();
  // Coming to the front when shown would undo the sibling order set above.
  view.bringToFront = false;
  GameObject& window = Box(scene, popup, "Window", {0.5f, 0.5f}, {0, 0}, kSummarySize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);
  Label(Box(scene, window, "Title", {0.5f, 1}, {0, -60}, {kSummarySize.x - 48, 48}), "away_summary_title", 32, kGold, true,
        false);
  const float left = 40;
  const float width = kSummarySize.x - 2 * left;
  // Makes an empty, wrapping text block at the given place in the window. Blocks may overlap,
  // since an empty one shows nothing.
  const auto block = [&](const char* name, float x, float y, float w, float h, Color color) {
    engine::Text& text = FixedText(Rect(scene, window, name, x, y, w, h), "", 19, color, false);
    text.alignment = engine::TextAnchor::UpperLeft;
    text.wrap = true;
    return &text;
  };
  // The rows run from 96 to 186, 196 to 396, 404 to 620 and 624 to 680. A taller row means moving
  // every row below it.
  layout.figures = block("Figures", left, 96, width, 90, kParchment);
  layout.itemsLeft = block("ItemsLeft", left, 196, width / 2, 200, kParchment);
  // Shares its place with the item columns. It gets text only when there are no items, so the two
  // are never seen together.
  layout.nothing = block("Nothing", left, 196, width, 56, kParchment);
  layout.itemsRight = block("ItemsRight", left + width / 2, 196, width / 2, 200, kParchment);
  // The two halves and the wide block further down lie on the same spot; AwaySummaryText fills
  // either the halves or the wide one.
  layout.rareLeft = block("RareLeft", left, 404, width / 2, 216, kParchment);
  layout.rareRight = block("RareRight", left + width / 2, 404, width / 2, 216, kParchment);
  // A short list of rare items takes the whole width, so that their long names stay whole.
  layout.rareWide = block("RareWide", left, 404, width, 216, kParchment);
  layout.fell = block("Fell", left, 624, width, 56, kGold);
  LocalizedText* caption = nullptr;
  // The label is of no further use here; caption exists because CaptionButton needs somewhere to
  // put it.
  layout.okButton = &CaptionButton(scene, window, "OkButton", 0, {160, 56}, "ok", false, caption);
  layout.okButton->onClick.Subscribe([target = &view] { target->Hide(); });
  popup.SetActive(false);
  layout.view = &view;
  return layout;
}

void ShowAwaySummary(const AwaySummaryLayout& layout, const AwaySummary& summary) {
  const AwaySummaryTexts texts = AwaySummaryText(summary);
  // The pointers lead into the local texts, which outlives the loop. Every block is written on
  // each call, empty ones too, so nothing remains from an earlier summary.
  const std::pair<engine::Text*, const std::string*> fills[] = {
      {layout.figures, &texts.figures},     {layout.nothing, &texts.nothing},     {layout.itemsLeft, &texts.itemsLeft},
      {layout.itemsRight, &texts.itemsRight}, {layout.rareLeft, &texts.rareLeft}, {layout.rareRight, &texts.rareRight},
      {layout.rareWide, &texts.rareWide},   {layout.fell, &texts.fell}};
  for (const auto& [element, text] : fills) {
    if (element != nullptr) element->text = *text;
  }
  // Shown last, so that the popup opens with its texts already in place.
  if (layout.view != nullptr) layout.view->Show();
}

std::string AwayDuration(int64_t seconds) {
  // A negative time is treated as zero and reads as 0 seconds.
  seconds = std::max<int64_t>(seconds, 0);
  const int64_t hours = seconds / 3600;
  // Evaluated from left to right: the remainder of the hour first, then its whole minutes. 7384
  // seconds leave 184, which makes 2 hours and 3 minutes; the last 4 seconds are dropped. Seconds
  // appear only below one minute.
  const int64_t minutes = seconds % 3600 / 60;
  if (hours > 0 && minutes > 0) {
    return Fill(Text("away_hours"), {std::to_string(hours)}) + " " + Fill(Text("away_minutes"), {std::to_string(minutes)});
  }
  if (hours > 0) return Fill(Text("away_hours"), {std::to_string(hours)});
  if (minutes > 0) return Fill(Text("away_minutes"), {std::to_string(minutes)});
  return Fill(Text("away_seconds"), {std::to_string(seconds)});
}

AwaySummaryTexts AwaySummaryText(const AwaySummary& summary) {
  AwaySummaryTexts texts;
  texts.figures = Fill(Text("away_time_played"), {AwayDuration(summary.secondsPlayed)}) + "\n" +
                  Fill(Text("away_levels"), {Grouped(summary.levelsCleared)}) + "\n" +
                  Fill(Text("away_kills"), {Grouped(summary.kills)});
  // Under a heading, the gains one a line, in one column up to `oneColumnUpTo` lines.
  const auto columns = [](const std::string& heading, const std::vector<std::string>& lines, std::string& leftText,
                          std::string& rightText, size_t oneColumnUpTo) {
    // Without lines even the heading is left out, and both texts stay as they were.
    if (lines.empty()) return;
    leftText = heading + "\n";
    // An empty first line keeps the right column level with the left one, where the heading
    // stands.
    rightText = "\n";
    // An odd line goes to the left: 5 lines split into 3 and 2. A limit of 0 always splits the
    // list.
    const size_t half = lines.size() <= oneColumnUpTo ? lines.size() : (lines.size() + 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i) (i < half ? leftText : rightText) += lines[i] + "\n";
  };
  std::vector<std::string> items;
  for (const auto& [index, count] : summary.items) {
    // Skips stacks without a gain and any index outside the 13 names, which would otherwise read
    // past the array.
    if (count <= 0 || index < 0 || index >= static_cast<int32_t>(kItemKeys.size())) continue;
    items.push_back(Text(kItemKeys[static_cast<size_t>(index)]) + " +" + Grouped(count));
  }
  std::vector<std::string> rare;
  for (const auto& [index, count] : summary.rareItems) {
    if (count > 0) rare.push_back(Text("rare_name_" + std::to_string(index)) + " +" + Grouped(count));
  }
  columns(Text("away_items"), items, texts.itemsLeft, texts.itemsRight, 0);
  if (rare.size() <= 8) {
    // Passing the list's own size as the limit keeps every line in the wide block. The right
    // column still receives its leading line break, so it is cleared afterwards.
    columns(Text("away_rare_items"), rare, texts.rareWide, texts.rareRight, rare.size());
    texts.rareRight.clear();
  } else {
    // From 9 rare items on the list is split, at first into 5 and 4.
    columns(Text("away_rare_items"), rare, texts.rareLeft, texts.rareRight, 0);
  }
  // Looks at the filtered lists, so a summary that holds nothing but zero counts also gets this
  // text.
  if (items.empty() && rare.empty()) texts.nothing = Text("away_nothing");
  // Zero or less means the hero did not fall, and the line stays empty.
  if (summary.fellOnLevel > 0) texts.fell = Fill(Text("away_fell"), {std::to_string(summary.fellOnLevel)});
  return texts;
}
