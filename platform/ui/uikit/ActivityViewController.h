#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/uikit/SystemModalController.h"
#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// An activity the share sheet may offer, by its system identifier.
struct ActivityType {
  std::string rawValue;
  friend bool operator==(const ActivityType&, const ActivityType&) = default;

  static ActivityType airDrop() { return {"com.apple.UIKit.activity.AirDrop"}; }
  static ActivityType copyToPasteboard() { return {"com.apple.UIKit.activity.CopyToPasteboard"}; }
  static ActivityType message() { return {"com.apple.UIKit.activity.Message"}; }
  static ActivityType mail() { return {"com.apple.UIKit.activity.Mail"}; }
  static ActivityType print() { return {"com.apple.UIKit.activity.Print"}; }
  static ActivityType saveToCameraRoll() { return {"com.apple.UIKit.activity.SaveToCameraRoll"}; }
  static ActivityType addToReadingList() { return {"com.apple.UIKit.activity.AddToReadingList"}; }
};

// The arrow directions a popover may use (a bit set).
enum class PopoverArrowDirection : std::uint8_t { up = 1, down = 2, left = 4, right = 8, any = 15 };
constexpr PopoverArrowDirection operator|(PopoverArrowDirection a, PopoverArrowDirection b) {
  return static_cast<PopoverArrowDirection>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// Where a sheet shown as a popover points.
struct PopoverPresentationController {
  View* sourceView = nullptr;
  Rect sourceRect{};
  PopoverArrowDirection permittedArrowDirections = PopoverArrowDirection::any;
};

// A URL item of the share sheet (a plain string item is a text).
struct ShareURL {
  std::string absoluteString;
};

// The system share sheet: it offers the activities the system has for its items, less the excluded ones. The
// person's choice comes from perform() or cancel() (a test, or the window host's list of activities); copying
// puts the texts and URLs on the general pasteboard. Either way the sheet then closes itself.
class ActivityViewController : public SystemModalController {
public:
  // Items are std::string (text), ShareURL or Image values; others are kept but offer nothing.
  explicit ActivityViewController(std::vector<std::any> activityItems);
  std::string className() const override { return "UIActivityViewController"; }

  const std::vector<std::any>& activityItems() const { return items_; }
  const std::optional<std::vector<ActivityType>>& excludedActivityTypes() const { return excluded_; }
  void setExcludedActivityTypes(std::optional<std::vector<ActivityType>> types) { excluded_ = std::move(types); }

  // Present only where the sheet shows as a popover (a regular-width screen); a phone screen has none.
  PopoverPresentationController* popoverPresentationController();

  // What the sheet offers for its items, in the system's order.
  std::vector<ActivityType> availableActivityTypes() const;

  // Called once the person is done: the activity chosen (none when cancelled) and whether it completed.
  using CompletionHandler = std::function<void(std::optional<ActivityType> activity, bool completed)>;
  void setCompletionWithItemsHandler(CompletionHandler handler) { completion_ = std::move(handler); }

  // The person chooses an activity; false when the sheet does not offer it (nothing happens then).
  bool perform(const ActivityType& activity);
  void cancel();
  // The activity performed, once one was.
  const std::optional<ActivityType>& completedActivity() const { return completed_; }

  // The sheet as drawn: a title, one row per activity offered and Cancel.
  void loadView() override;

private:
  void finish(std::optional<ActivityType> activity, bool completed);

  std::vector<std::any> items_;
  std::optional<std::vector<ActivityType>> excluded_;
  std::optional<PopoverPresentationController> popover_;
  CompletionHandler completion_;
  std::optional<ActivityType> completed_;
  bool finished_ = false;
};

}  // namespace platform::ui::uikit
