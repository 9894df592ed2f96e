/*
 * Works out what a share sheet offers for its items, draws that as rows of buttons and closes the
 * sheet after a choice. The item types decide the offer; loadView makes one row for each activity,
 * and a tap leads to perform, which checks the offer again before acting. Copying writes to the
 * pasteboard first, while other activities go straight to finish. Both perform and cancel end in
 * finish, whose finished_ flag makes later choices do nothing.
 */
#include "platform/ui/uikit/ActivityViewController.h"

#include <algorithm>

#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Image.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Pasteboard.h"
#include "platform/ui/uikit/Screen.h"

namespace platform::ui::uikit {

namespace {

// Screens at least this wide show the share sheet as a popover.
constexpr double kRegularWidth = 768;

// The text an item gives a copy, if any.
std::optional<std::string> copiedText(const std::any& item) {
  // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches the
  // exact type, so a const char* item is not a text.
  if (auto* text = std::any_cast<std::string>(&item)) return *text;
  if (auto* url = std::any_cast<ShareURL>(&item)) return url->absoluteString;
  return std::nullopt;
}

// What a row of the sheet calls an activity.
std::string activityTitle(const ActivityType& type) {
  const std::pair<ActivityType, const char*> titles[] = {{ActivityType::airDrop(), "AirDrop"},
                                                         {ActivityType::message(), "Messages"},
                                                         {ActivityType::mail(), "Mail"},
                                                         {ActivityType::copyToPasteboard(), "Copy"},
                                                         {ActivityType::print(), "Print"},
                                                         {ActivityType::saveToCameraRoll(), "Save Image"},
                                                         {ActivityType::addToReadingList(), "Add to Reading List"}};
  for (const auto& [known, title] : titles)
    if (known == type) return title;
  // A type outside the table shows its raw identifier.
  return type.rawValue;
}

constexpr double kShareRowHeight = 52;
constexpr double kShareInset = 20;

}  // namespace

ActivityViewController::ActivityViewController(std::vector<std::any> activityItems) : items_(std::move(activityItems)) {
  // Decided once, from the screen width at construction: 768 gets a popover, 767 none.
  if (Screen::main().bounds.width() >= kRegularWidth) popover_.emplace();
}

// The pointer leads into this controller and is valid only while the controller lives.
PopoverPresentationController* ActivityViewController::popoverPresentationController() {
  return popover_ ? &*popover_ : nullptr;
}

// One matching item is enough to bring in an activity. A lone URL offers AirDrop, Messages, Mail,
// Copy and Add to Reading List; an item of an unknown type offers nothing.
std::vector<ActivityType> ActivityViewController::availableActivityTypes() const {
  bool text = false, url = false, image = false;
  for (const auto& item : items_) {
    text = text || std::any_cast<std::string>(&item);
    url = url || std::any_cast<ShareURL>(&item);
    image = image || std::any_cast<Image>(&item);
  }
  std::vector<std::pair<ActivityType, bool>> system = {{ActivityType::airDrop(), text || url || image},
                                                       {ActivityType::message(), text || url || image},
                                                       {ActivityType::mail(), text || url || image},
                                                       {ActivityType::copyToPasteboard(), text || url || image},
                                                       {ActivityType::print(), image},
                                                       {ActivityType::saveToCameraRoll(), image},
                                                       {ActivityType::addToReadingList(), url}};
  std::vector<ActivityType> offered;
  for (auto& [type, applies] : system) {
    if (!applies) continue;
    // Without an exclusion list nothing is dropped.
    if (excluded_ && std::find(excluded_->begin(), excluded_->end(), type) != excluded_->end()) continue;
    offered.push_back(type);
  }
  return offered;
}

bool ActivityViewController::perform(const ActivityType& activity) {
  if (finished_) return false;
  // Worked out afresh, so exclusions set after the rows were made still count.
  auto offered = availableActivityTypes();
  if (std::find(offered.begin(), offered.end(), activity) == offered.end()) return false;
  if (activity == ActivityType::copyToPasteboard()) {
    std::vector<std::string> texts;
    for (const auto& item : items_)
      if (auto t = copiedText(item)) texts.push_back(*t);
    Pasteboard::general().setStrings(std::move(texts));
  }
  finish(activity, true);
  return true;
}

void ActivityViewController::cancel() {
  if (!finished_) finish(std::nullopt, false);
}

void ActivityViewController::finish(std::optional<ActivityType> activity, bool completed) {
  // Closing may release the last owner of this controller.
  auto keep = weak_from_this().lock();
  // A copy, so the handler can replace the stored one, or outlast this controller, while it runs.
  auto completion = completion_;
  // Set before the dismissal and the handler, so a perform or cancel called from either does
  // nothing and the handler runs at most once.
  finished_ = true;
  if (completed) completed_ = activity;
  dismissSelf(true);
  if (completion) completion(std::move(activity), completed);
}

void ActivityViewController::loadView() {
  const Rect bounds = Screen::main().bounds;
  auto sheet = make<View>(bounds);
  sheet->setBackgroundColor(Color(1, 1, 1, 1));
  sheet->setAccessibilityIdentifier("shareSheet");
  // A screen 375 wide gives rows of 335.
  const double width = bounds.width() - 2 * kShareInset;
  auto title = make<Label>(Rect{{kShareInset, kShareInset}, {width, 30}});
  title->setText("Share");
  title->setFont(Font::system(20, FontWeight::Semibold));
  sheet->addSubview(title);
  // Below the title: 20 + 30 + 12 puts the first row at 62, and the next at 122.
  double y = kShareInset + 30 + 12;
  // The controller owns the view and so its buttons; a strong pointer in their actions would be a
  // cycle that keeps all of them alive. A controller without a shared owner leaves this empty, and
  // taps then do nothing.
  std::weak_ptr<ActivityViewController> weak =
      std::static_pointer_cast<ActivityViewController>(weak_from_this().lock());
  // Captures y by reference and moves it down after each button, so the order of calls is the
  // order on screen.
  auto row = [&](const std::string& text, const std::string& identifier, Control::Action action) {
    auto button = make<Button>(Rect{{kShareInset, y}, {width, kShareRowHeight}});
    button->setTitle(text, ControlState::Normal);
    button->setTitleColor(Color(0, 0.48, 1, 1), ControlState::Normal);
    button->setBackgroundColor(Color(0.95, 0.95, 0.97, 1));
    button->layer().cornerRadius = 12;
    button->setAccessibilityIdentifier(identifier);
    button->addTarget(this, identifier, std::move(action), ControlEvent::TouchUpInside);
    sheet->addSubview(button);
    y += kShareRowHeight + 8;
  };
  for (const auto& type : availableActivityTypes())
    row(activityTitle(type), "share." + activityTitle(type), [weak, type](Control&) {
      if (auto self = weak.lock()) self->perform(type);
    });
  // Sets Cancel apart: 16 points below the last activity instead of 8.
  y += 8;
  row("Cancel", "share.Cancel", [weak](Control&) {
    if (auto self = weak.lock()) self->cancel();
  });
  setView(sheet);
}

}  // namespace platform::ui::uikit
