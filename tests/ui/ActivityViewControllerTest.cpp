/*
 * Opens the share controller from a sheet and checks which activities it offers, what performing
 * or cancelling one does, and that the sheet then goes away. The fixture's open() shows
 * RewardsScreen, taps its button and fetches the live controller from the host's node tree; the
 * tests drive that controller directly or through the rows it draws. Pasteboard and completion
 * results are read after the host has settled. The general pasteboard is shared, so each test that
 * reads it first gives it a known value.
 */
#include "ui/ActivityViewController.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "platform/ui/uikit/Pasteboard.h"
#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace activity_view_controller_test {

using namespace platform::ui;
using uikit::ActivityType;

const char* const kReferral = "Join me on Yumbora with code AB12";

// The rewards screen's use: its referral text as the only item, AirDrop left out, arrows up and down.
struct RewardsScreen : View<RewardsScreen> {
  explicit RewardsScreen(std::optional<std::vector<ActivityType>> excluded) : excluded(std::move(excluded)) {}
  // No value means nothing is left out; a list is taken off what the items would otherwise offer.
  std::optional<std::vector<ActivityType>> excluded;
  // The button's closure holds a copy of this state, while the sheet holds a binding to it. Both
  // must reach the same stored flag, or a tap would not open the sheet and closing it would not
  // turn the text back to "share flag off".
  State<bool> showShare{false};
  AnyView body() const {
    return sheet(
        VStack({Button("Share", [s = showShare] { s.set(true); }),
                Text(showShare.get() ? "share flag on" : "share flag off")}),
        showShare.binding(), [excluded = excluded] {
          return AnyView(ActivityViewController({std::string(kReferral)}, excluded, nullptr, std::nullopt,
                                                uikit::PopoverArrowDirection::up | uikit::PopoverArrowDirection::down));
        });
  }
};

class ShareSheet : public ::testing::Test {
protected:
  std::shared_ptr<uikit::ActivityViewController> open(std::optional<std::vector<ActivityType>> excluded) {
    // A different view in between drops the previous RewardsScreen, so a second open() in one test
    // starts from a new state with the flag off.
    w.show(Text("fresh identity"));
    w.show(PresentationRoot(RewardsScreen(std::move(excluded))));
    EXPECT_TRUE(w.host.tapText("Share"));
    // The predicate accepts every node, so this walks the whole tree and returns the first
    // controller that casts to the share type; null when there is none.
    for (Node* n : w.host.findAll([](const Node&) { return true; }))
      if (auto c = std::dynamic_pointer_cast<uikit::ActivityViewController>(uikit::representedController(*n))) return c;
    return nullptr;
  }
  // Both halves matter: the presentation has left the tree, and the dismissal has written false
  // back through the sheet's binding.
  bool closed() const {
    return w.host.findType("Presentation") == nullptr && w.host.findText("share flag off") != nullptr;
  }
  testing_support::Window w;
};

TEST_F(ShareSheet, OffersEverythingForTheItemsLessTheExcluded) {
  auto all = open(std::nullopt);
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->activityItems().size(), 1u);
  // The cast needs the exact stored type, which is why RewardsScreen wraps the char pointer in a
  // std::string.
  EXPECT_EQ(std::any_cast<std::string>(all->activityItems()[0]), kReferral);
  // The vectors are compared element by element, so the order of the activities is checked too.
  const std::vector<ActivityType> forText = {ActivityType::airDrop(), ActivityType::message(), ActivityType::mail(),
                                             ActivityType::copyToPasteboard()};
  EXPECT_EQ(all->availableActivityTypes(), forText);
  all->cancel();

  auto some = open(std::vector<ActivityType>{ActivityType::airDrop()});
  EXPECT_EQ(some->availableActivityTypes(), (std::vector<ActivityType>{ActivityType::message(), ActivityType::mail(),
                                                                       ActivityType::copyToPasteboard()}));
  // A refused activity returns false and leaves the sheet up, which the next check confirms.
  EXPECT_FALSE(some->perform(ActivityType::airDrop())) << "an excluded activity cannot be chosen";
  EXPECT_FALSE(closed());
}

TEST_F(ShareSheet, CopyPutsTheTextOnThePasteboardAndCloses) {
  uikit::Pasteboard::general().setString(std::nullopt);
  auto share = open(std::vector<ActivityType>{ActivityType::airDrop()});
  std::optional<ActivityType> reported;
  share->setCompletionWithItemsHandler([&](std::optional<ActivityType> a, bool completed) {
    EXPECT_TRUE(completed);
    reported = a;
  });
  ASSERT_TRUE(share->perform(ActivityType::copyToPasteboard()));
  w.host.settle();
  EXPECT_EQ(uikit::Pasteboard::general().string(), kReferral);
  EXPECT_EQ(share->completedActivity(), ActivityType::copyToPasteboard());
  EXPECT_EQ(reported, ActivityType::copyToPasteboard());
  EXPECT_TRUE(closed());
}

TEST_F(ShareSheet, CancelClosesWithNoActivity) {
  uikit::Pasteboard::general().setString("before");
  auto share = open(std::nullopt);
  // The checks inside the handler prove nothing if it never runs, so this flag records that it
  // did.
  bool called = false;
  share->setCompletionWithItemsHandler([&](std::optional<ActivityType> a, bool completed) {
    called = true;
    EXPECT_FALSE(a.has_value());
    EXPECT_FALSE(completed);
  });
  share->cancel();
  w.host.settle();
  EXPECT_TRUE(called);
  EXPECT_FALSE(share->completedActivity().has_value());
  // The text set at the start is still there, so cancelling copied nothing.
  EXPECT_EQ(uikit::Pasteboard::general().string(), "before");
  EXPECT_TRUE(closed());
}

TEST_F(ShareSheet, TheSheetDrawsARowPerActivityOfferedAndATappedRowPerformsIt) {
  uikit::Pasteboard::general().setString(std::nullopt);
  auto share = open(std::vector<ActivityType>{ActivityType::airDrop()});
  ASSERT_NE(share, nullptr);
  EXPECT_NE(w.host.findText("Share"), nullptr);
  // Three rows for the activities left after the exclusion, plus Cancel, which is a row but not an
  // activity.
  for (const char* row : {"share.Messages", "share.Mail", "share.Copy", "share.Cancel"})
    EXPECT_NE(w.host.findIdentifier(row), nullptr) << row;
  EXPECT_EQ(w.host.findIdentifier("share.AirDrop"), nullptr) << "excluded";
  // Goes through the drawn row instead of calling perform(), so the row's link to its activity is
  // tested as well.
  ASSERT_TRUE(w.host.tapIdentifier("share.Copy"));
  w.host.settle();
  EXPECT_EQ(share->completedActivity(), ActivityType::copyToPasteboard());
  EXPECT_EQ(uikit::Pasteboard::general().string(), kReferral);
  EXPECT_TRUE(closed());

  auto again = open(std::nullopt);
  ASSERT_TRUE(w.host.tapIdentifier("share.Cancel"));
  w.host.settle();
  EXPECT_FALSE(again->completedActivity().has_value());
  EXPECT_TRUE(closed());
}

TEST_F(ShareSheet, PhoneScreenHasNoPopoverSoSourceAndArrowsDoNothing) {
  // The controller view is given a raw pointer, so this shared pointer keeps the source alive
  // during the checks.
  auto source = std::make_shared<uikit::View>(Rect{{0, 0}, {10, 10}});
  w.show(AnyView(ActivityViewController({std::string(kReferral)}, std::nullopt, source.get(), Rect{{1, 2}, {3, 4}},
                                        uikit::PopoverArrowDirection::up)));
  // Replaces the view just shown with one that differs only in its arrow direction; the lookup
  // below therefore examines the second.
  w.show(AnyView(ActivityViewController({std::string(kReferral)}, std::nullopt, source.get(), Rect{{1, 2}, {3, 4}},
                                        uikit::PopoverArrowDirection::down)));
  Node* node = w.host.findType("ViewControllerRepresentable");
  ASSERT_NE(node, nullptr);
  auto share = std::dynamic_pointer_cast<uikit::ActivityViewController>(uikit::representedController(*node));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->popoverPresentationController(), nullptr);
}

}  // namespace activity_view_controller_test
}  // namespace yumbora
