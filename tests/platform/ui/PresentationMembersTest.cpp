/*
 * Checks sheets, covers, alerts, dialogs and navigation settings attached as member calls on a
 * view. Each test hosts a small screen whose buttons set a piece of state; the modifier bound to
 * that state shows the content, and closing it resets the state through the same binding. The
 * tests tap by text or identifier, then look at the nodes on screen and, where handlers matter, at
 * a shared log of what ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/navigation/Navigation.h"
#include "platform/ui/presentation/Presentations.h"

// The presentation and page settings written as members of the view, as screens use them.
namespace platform::ui {
namespace presentation_members_test {

using Log = std::vector<std::string>;

// Content for the sheets and covers below. The title is part of the button's label, so a test can
// name the close button of the page it expects.
struct DismissingPage : View<DismissingPage> {
  explicit DismissingPage(std::string t) : title(std::move(t)) {}
  std::string title;
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
  AnyView body() const {
    // The action is read from the environment while the body runs and copied into the closure, so
    // a tap does not need the view value.
    return VStack({Text(title), Button("Close " + title, [d = *dismiss] { d(); })});
  }
};

struct DateSheetScreen : View<DateSheetScreen> {
  explicit DateSheetScreen(std::shared_ptr<Log> l) : log(std::move(l)) {}
  // Shared with the test, which keeps its own pointer and reads the entries after the taps.
  std::shared_ptr<Log> log;
  State<bool> isDatePicker{false};
  AnyView body() const {
    auto l = log;
    // The closure holds a copy of the State, and setting the copy still changes what the sheet's
    // binding reads.
    return VStack({Text("Booking"), Button("Pick date", [s = isDatePicker] { s.set(true); })})
        .sheet(isDatePicker.binding(),
               [l] {
                 // Logged on each run of the builder, so the log shows how often the content was
                 // made as well as when.
                 l->push_back("built");
                 return AnyView(DismissingPage("Select Date"));
               },
               {.detents = {Detent::height(500)}, .onDismiss = [l] { l->push_back("dismissed"); }});
  }
};

// Gives null when there is no presentation at that index, which the tests use to check that
// everything has closed.
Node* presentation(TestHost& host, std::size_t index = 0) { return host.findType("Presentation", index); }

TEST(PresentationMembers, SheetWithAFixedDetentOpensAndClosesFromInside) {
  auto log = std::make_shared<Log>();
  TestHost host{AnyView(DateSheetScreen(log))};
  ASSERT_TRUE(host.tapText("Pick date"));
  Node* shown = presentation(host);
  ASSERT_NE(shown, nullptr);
  // A fixed detent is measured up from the bottom edge, so the top lies 500 points above it and
  // the width is the whole device's.
  EXPECT_EQ(shown->frame(), (Rect{{0, kDeviceHeight - 500}, {kDeviceWidth, 500}}));
  ASSERT_TRUE(host.tapText("Close Select Date"));
  EXPECT_EQ(presentation(host), nullptr);
  // An exact match: one build for the whole showing, and one dismissal call after it.
  EXPECT_EQ(*log, (Log{"built", "dismissed"}));
  // The flag went back down: the sheet opens again, built anew.
  ASSERT_TRUE(host.tapText("Pick date"));
  EXPECT_NE(presentation(host), nullptr);
  EXPECT_EQ(*log, (Log{"built", "dismissed", "built"}));
}

struct Order {
  int id;
};

TEST(PresentationMembers, ItemFormsOfSheetAndCoverShowTheItemAndClearIt) {
  struct Screen : View<Screen> {
    // An optional serves as both flag and data: a value opens the presentation and is passed to
    // the builder, and closing puts it back to empty.
    State<std::optional<Order>> tracked{};
    State<std::optional<Order>> receipt{};
    AnyView body() const {
      return VStack({Button("Track", [t = tracked] { t.set(Order{42}); }),
                     Button("Receipt", [r = receipt] { r.set(Order{7}); }),
                     Text(tracked.get() || receipt.get() ? "item set" : "no item")})
          .sheet(tracked.binding(),
                 [](const Order& o) { return AnyView(DismissingPage("Order " + std::to_string(o.id))); })
          .fullScreenCover(receipt.binding(),
                           [](const Order& o) { return AnyView(DismissingPage("Receipt " + std::to_string(o.id))); });
    }
  };
  struct Case {
    const char* open;
    const char* shown;
  } cases[] = {{"Track", "Order 42"}, {"Receipt", "Receipt 7"}};
  // A new host for each case, so neither starts with an item left by the other. For the first,
  // Track sets Order 42, the page reads "Order 42", its button is "Close Order 42", and after the
  // tap the screen reads "no item".
  for (const auto& c : cases) {
    TestHost host{AnyView(Screen{})};
    ASSERT_TRUE(host.tapText(c.open));
    ASSERT_NE(host.findText(c.shown), nullptr) << c.open;
    ASSERT_TRUE(host.tapText(std::string("Close ") + c.shown));
    EXPECT_EQ(host.findText(c.shown), nullptr);
    // The page being gone is not enough: the text comes from the two states, so it also shows that
    // the item was cleared.
    EXPECT_NE(host.findText("no item"), nullptr) << c.open;
  }
}

TEST(PresentationMembers, AlertAndConfirmationDialogRunTheChosenButton) {
  struct Screen : View<Screen> {
    explicit Screen(std::shared_ptr<Log> l) : log(std::move(l)) {}
    std::shared_ptr<Log> log;
    State<bool> alertShown{false};
    State<bool> dialogShown{false};
    AnyView body() const {
      auto l = log;
      return VStack({Button("Sign out", [s = alertShown] { s.set(true); }),
                     Button("Photo", [s = dialogShown] { s.set(true); })})
          .alert("Sign out?", alertShown.binding(),
                 {{"Cancel", ButtonRole::Cancel, [l] { l->push_back("kept"); }},
                  {"Sign out", ButtonRole::Destructive, [l] { l->push_back("signed out"); }}})
          .confirmationDialog("Add a photo", dialogShown.binding(),
                              {{"Camera", ButtonRole::Default, [l] { l->push_back("camera"); }},
                               {"Cancel", ButtonRole::Cancel, [l] { l->push_back("no photo"); }}});
    }
  };
  auto log = std::make_shared<Log>();
  TestHost host{AnyView(Screen(log))};
  ASSERT_TRUE(host.tapText("Sign out"));
  ASSERT_NE(host.findText("Sign out?"), nullptr);
  // The screen's own button is labelled "Sign out" too, so the alert's button is picked by its
  // identifier rather than by text.
  ASSERT_TRUE(host.tapIdentifier("alert.Sign out"));
  ASSERT_TRUE(host.tapText("Photo"));
  ASSERT_NE(host.findText("Add a photo"), nullptr);
  ASSERT_TRUE(host.tapText("Camera"));
  EXPECT_EQ(presentation(host), nullptr);
  // Neither "kept" nor "no photo" is there, so the Cancel handlers stayed silent when another
  // button was chosen.
  EXPECT_EQ(*log, (Log{"signed out", "camera"}));
}

TEST(PresentationMembers, NavigationPageSettingsAsMembers) {
  struct Screen : View<Screen> {
    State<std::vector<int>> path{};
    AnyView body() const {
      auto p = path;
      return NavigationStack<int>(path.binding(),
                                  Button("Go",
                                         [p] {
                                           // Sets two levels in one step, so page 2 ends on top
                                           // with page 1 beneath it.
                                           p.set({1, 2});
                                         })
                                      .navigationTitle("Restaurants"),
                                  [](const int& v) {
                                    AnyView page = Text("Page " + std::to_string(v));
                                    // Page 1 hides the bar and page 2 does not. The title
                                    // "Checkout" can be found only if the setting of the page
                                    // beneath does not carry over to the top one.
                                    if (v == 1) return page.navigationBarHidden(true);
                                    return page.navigationTitle("Checkout").navigationBarBackButtonHidden(true);
                                  });
    }
  };
  TestHost host{AnyView(Screen{})};
  ASSERT_NE(host.findText("Restaurants"), nullptr);
  host.tapText("Go");
  ASSERT_NE(host.findText("Checkout"), nullptr);
  // The path is two levels deep, so the button is missing because the page hides it, not because
  // there is nowhere to go back to.
  EXPECT_EQ(host.findIdentifier("navigation.back"), nullptr);
}

}  // namespace presentation_members_test
}  // namespace platform::ui
