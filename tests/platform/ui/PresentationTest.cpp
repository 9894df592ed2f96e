/*
 * Drives sheets, alerts and full-screen covers through a test host: tap a button, let the tree
 * update, then look at the nodes, the pixels or a log. The screens share one pattern, in which a
 * State flag or optional item is bound to a presentation, setting it opens the presentation and
 * closing the presentation clears it again. Callbacks append to a shared log, so the tests can
 * check both that they ran and in which order. Presentations are kept on a stack that belongs to a
 * PresentationRoot and is reached through a node's environment; the last test shows what happens
 * without one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace presentation_test {

using Log = std::vector<std::string>;

// A page that closes whatever presentation it is in.
struct ClosingPage : View<ClosingPage> {
  explicit ClosingPage(std::string t) : title(std::move(t)) {}
  std::string title;
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
  AnyView body() const {
    // The button copies the dismiss action out of the environment while the body is built, so a
    // press calls that copy and does not go back to the page.
    return VStack({Text(title), Button("Close " + title, [d = *dismiss] { d(); })});
  }
};

// Logs "built" whenever the sheet's content closure runs and "dismissed" when the sheet has gone.
// The text under the button mirrors the flag, so a test can see whether closing wrote back through
// the binding.
struct SheetScreen : View<SheetScreen> {
  SheetScreen(std::shared_ptr<Log> l, SheetOptions o) : log(std::move(l)), options(std::move(o)) {}
  std::shared_ptr<Log> log;
  SheetOptions options;
  State<bool> shown{false};
  AnyView body() const {
    auto opts = options;
    // The callback is added to a copy because body() is const, and it holds the log by shared
    // pointer so that it does not depend on this view value staying alive.
    opts.onDismiss = [log = log] { log->push_back("dismissed"); };
    return sheet(
        VStack(
            {Text("Home"), Button("Open", [s = shown] { s.set(true); }), Text(shown.get() ? "flag on" : "flag off")}),
        shown.binding(),
        [log = log] {
          log->push_back("built");
          return AnyView(ClosingPage("Sheet"));
        },
        opts);
  }
};

// Finds the presentation at the given position in the tree, counted from 0: with a cover over a
// sheet, 0 is the sheet and 1 the cover. The result is null when fewer are shown.
Node* presentation(TestHost& host, std::size_t index = 0) { return host.findType("Presentation", index); }

TEST(Sheets, FixedDetentOpensClosesFromInsideAndRunsOnDismiss) {
  auto log = std::make_shared<Log>();
  TestHost host(PresentationRoot(SheetScreen(log, {.detents = {Detent::height(300)}})));
  EXPECT_EQ(presentation(host), nullptr);
  ASSERT_TRUE(host.tapText("Open"));
  Node* shown = presentation(host);
  ASSERT_NE(shown, nullptr);
  // The sheet is as tall as its detent and sits on the bottom edge of the screen.
  EXPECT_DOUBLE_EQ(shown->frame().height(), 300);
  EXPECT_DOUBLE_EQ(shown->frame().maxY(), kDeviceHeight);
  ASSERT_NE(host.findText("Sheet"), nullptr);
  EXPECT_NE(host.findText("flag on"), nullptr);

  ASSERT_TRUE(host.tapText("Close Sheet"));
  EXPECT_EQ(presentation(host), nullptr);
  EXPECT_EQ(host.findText("Sheet"), nullptr);
  EXPECT_NE(host.findText("flag off"), nullptr);
  // A single "built" shows that the updates made while the sheet was open did not run the content
  // closure again.
  EXPECT_EQ(*log, (Log{"built", "dismissed"}));

  // Each presentation builds its content anew.
  host.tapText("Open");
  EXPECT_EQ(std::count(log->begin(), log->end(), "built"), 2);
}

TEST(Sheets, DetentHeights) {
  // Of 800 points, 47 at the top and a further gap of 10 stay free, so the tallest sheet is 743. A
  // fraction is taken of that 743 (a quarter is 185.75), but medium is half of the full 800, and a
  // fixed height of 5000 is cut to 743.
  const double h = 800, top = 47;
  struct Case {
    Detent detent;
    double expected;
  } cases[] = {
      {Detent::height(250), 250},      {Detent::fraction(0.25), (h - top - 10) / 4}, {Detent::medium(), 400},
      {Detent::large(), h - top - 10}, {Detent::height(5000), h - top - 10},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.detent.resolve(h, top), c.expected);
}

// A white page that opens a sheet with the given options.
struct WhitePageWithSheet : View<WhitePageWithSheet> {
  explicit WhitePageWithSheet(SheetOptions o) : options(std::move(o)) {}
  SheetOptions options;
  State<bool> shown{false};
  AnyView body() const {
    // The white fills the screen behind the safe area too, so a grey pixel above the sheet can
    // only come from the dimming.
    AnyView page = VStack({Button("Open", [s = shown] { s.set(true); })})
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                       .background(AnyView(colors::white).ignoresSafeArea());
    return sheet(
        page, shown.binding(), [] { return AnyView(Text("Sheet")); }, options);
  }
};

// A sheet dims the page under it and shows a grabber at its top edge where it can be dragged away or between
// detents.
TEST(Sheets, DimThePageAndShowAGrabberWhereTheyCanBeDragged) {
  struct Case {
    const char* name;
    SheetOptions options;
    bool grabber;
  } cases[] = {
      {"one detent, closed by a drag", {.detents = {Detent::height(300)}}, true},
      {"two detents, no closing drag",
       {.detents = {Detent::height(300), Detent::large()}, .interactiveDismissDisabled = true},
       true},
      {"one detent, no closing drag", {.detents = {Detent::height(300)}, .interactiveDismissDisabled = true}, false},
  };
  // Accepts a red channel from 121 to 234 with neighbouring channels less than 8 apart, so plain
  // white (255) and clearly coloured pixels both fail.
  auto grey = [](testing::Pixel p) {
    return p.r < 235 && p.r > 120 && std::abs(p.r - p.g) < 8 && std::abs(p.g - p.b) < 8;
  };
  for (const auto& c : cases) {
    TestHost host(PresentationRoot(AnyView(WhitePageWithSheet(c.options))));
    ASSERT_TRUE(host.tapText("Open")) << c.name;
    // Every case opens at 300 points, including the one with two detents, which starts at the
    // first. The three samples lie 100 points above the sheet's edge, 150 points inside the sheet
    // away from its text, and 7 points below the edge where the grabber is drawn.
    const double top = kDeviceHeight - 300;
    auto drawn = testing::render(host.displayList());
    EXPECT_TRUE(grey(drawn.at(195, int(top) - 100))) << c.name << ": the page above the sheet is dimmed";
    EXPECT_EQ(drawn.at(40, int(top) + 150).r, 255) << c.name << ": the sheet itself is not";
    EXPECT_EQ(grey(drawn.at(195, int(top) + 7)), c.grabber) << c.name;
  }
}

TEST(Sheets, InteractiveDismissalFollowsTheOption) {
  for (bool disabled : {false, true}) {
    auto log = std::make_shared<Log>();
    auto screen = SheetScreen(log, {.interactiveDismissDisabled = disabled});
    TestHost host(PresentationRoot(screen));
    host.tapText("Open");
    // The stack comes from the environment of a node inside the sheet, which stands in for a drag:
    // the test calls what a closing drag would ask for.
    auto stack = presentationsOf(host.findText("Sheet")->environment());
    ASSERT_NE(stack, nullptr);
    // The return value tells whether the sheet was allowed to close. When it was not, both the
    // sheet and its flag must stay as they were.
    EXPECT_EQ(stack->dismissTopInteractively(), !disabled);
    host.settle();
    EXPECT_EQ(presentation(host) == nullptr, !disabled) << disabled;
    EXPECT_EQ(host.findText("flag off") != nullptr, !disabled);
  }
}

TEST(Sheets, ClearingTheFlagFromOutsideCloses) {
  auto log = std::make_shared<Log>();
  struct Screen : View<Screen> {
    explicit Screen(std::shared_ptr<Log> l) : log(std::move(l)) {}
    std::shared_ptr<Log> log;
    State<bool> shown{false};
    AnyView body() const {
      // "Hide" clears the flag from the page beneath, so the sheet closes without its own dismiss
      // action being used, and onDismiss must still run once.
      return sheet(
          VStack({Button("Open", [s = shown] { s.set(true); }), Button("Hide", [s = shown] { s.set(false); })}),
          shown.binding(), [] { return AnyView(Text("Inside")); },
          {.detents = {Detent::height(200)}, .onDismiss = [l = log] { l->push_back("dismissed"); }});
    }
  };
  TestHost host(PresentationRoot(Screen(log)));
  host.tapText("Open");
  ASSERT_NE(host.findText("Inside"), nullptr);
  // The short sheet leaves the buttons above it reachable.
  ASSERT_TRUE(host.tapText("Hide"));
  EXPECT_EQ(host.findText("Inside"), nullptr);
  EXPECT_EQ(*log, Log{"dismissed"});
}

struct Item {
  int id;
  bool operator==(const Item&) const = default;
};

TEST(Sheets, ItemFormShowsTheItemAndClearsItOnDismiss) {
  struct Screen : View<Screen> {
    // The optional is flag and content in one: setting Item 7 opens a page titled "Item 7", and
    // closing that page empties the optional, which turns the text back to "no item".
    State<std::optional<Item>> item{};
    AnyView body() const {
      return sheet<Item>(
          VStack({Button("Pick", [i = item] { i.set(Item{7}); }), Text(item.get() ? "has item" : "no item")}),
          item.binding(), [](const Item& i) { return AnyView(ClosingPage("Item " + std::to_string(i.id))); });
    }
  };
  TestHost host(PresentationRoot(Screen{}));
  host.tapText("Pick");
  ASSERT_NE(host.findText("Item 7"), nullptr);
  host.tapText("Close Item 7");
  EXPECT_EQ(host.findText("Item 7"), nullptr);
  EXPECT_NE(host.findText("no item"), nullptr);
}

TEST(Alerts, ButtonsKeepTheirRolesAndCloseTheAlert) {
  struct Screen : View<Screen> {
    explicit Screen(std::shared_ptr<Log> l) : log(std::move(l)) {}
    std::shared_ptr<Log> log;
    State<bool> shown{false};
    AnyView body() const {
      auto l = log;
      // Cancel is listed first on purpose: the test expects it to be laid out below "Later" all
      // the same, so its place follows from its role and not from the list order.
      return alert(Button("Delete", [s = shown] { s.set(true); }), "Remove item?", shown.binding(),
                   {{"Cancel", ButtonRole::Cancel, [l] { l->push_back("cancel"); }},
                    {"Remove", ButtonRole::Destructive, [l] { l->push_back("remove"); }},
                    {"Later", ButtonRole::Default, [l] { l->push_back("later"); }}},
                   "It leaves your basket.");
    }
  };
  struct Case {
    const char* button;
    const char* logged;
  } cases[] = {{"Cancel", "cancel"}, {"Remove", "remove"}, {"Later", "later"}};
  // A press closes the alert, so each button gets a new host and an empty log.
  for (const auto& c : cases) {
    auto log = std::make_shared<Log>();
    TestHost host(PresentationRoot(Screen(log)));
    host.tapText("Delete");
    ASSERT_NE(host.findText("Remove item?"), nullptr);
    ASSERT_NE(host.findText("It leaves your basket."), nullptr);
    // Cancel comes last; the destructive button is red, dark enough to read on the white card.
    Node* cancel = host.findIdentifier("alert.Cancel");
    Node* later = host.findIdentifier("alert.Later");
    ASSERT_TRUE(cancel && later);
    EXPECT_GT(cancel->frame().minY(), later->frame().minY());
    EXPECT_EQ(host.findText("Remove")->environment().foregroundColor, colors::redText);
    ASSERT_TRUE(host.tapText(c.button)) << c.button;
    // Comparing the whole log shows that the pressed button's action ran once and the other two
    // did not run.
    EXPECT_EQ(*log, Log{c.logged});
    EXPECT_EQ(host.findText("Remove item?"), nullptr) << c.button;
  }
}

// A sheet whose page presents a full-screen cover of its own.
struct CoverOnSheet : View<CoverOnSheet> {
  explicit CoverOnSheet(std::shared_ptr<Log> l) : log(std::move(l)) {}
  std::shared_ptr<Log> log;
  State<bool> cover{false};
  // This page is the sheet's content, so its dismiss action closes the sheet, while the one read
  // by the ClosingPage inside the cover closes the cover.
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
  AnyView body() const {
    auto l = log;
    return fullScreenCover(VStack({Text("Sheet page"), Button("Cover", [c = cover] { c.set(true); }),
                                   Button("Close sheet", [d = *dismiss] { d(); })}),
                           cover.binding(), [] { return AnyView(ClosingPage("Cover")); },
                           {.onDismiss = [l] { l->push_back("cover gone"); }});
  }
};

// Hands its own log to the sheet's page, so the closing of the cover and of the sheet land in one
// list and their order can be compared.
struct CoverScreen : View<CoverScreen> {
  explicit CoverScreen(std::shared_ptr<Log> l) : log(std::move(l)) {}
  std::shared_ptr<Log> log;
  State<bool> shown{false};
  AnyView body() const {
    auto l = log;
    return sheet(Button("Open", [s = shown] { s.set(true); }), shown.binding(),
                 [l] { return AnyView(CoverOnSheet(l)); },
                 {.detents = {Detent::medium()}, .onDismiss = [l] { l->push_back("sheet gone"); }});
  }
};

TEST(Covers, CoverOverASheetClosesAloneFromInside) {
  auto log = std::make_shared<Log>();
  TestHost host(PresentationRoot(CoverScreen(log)));
  host.tapText("Open");
  host.tapText("Cover");
  Node* cover = presentation(host, 1);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->frame(), (Rect{{0, 0}, {kDeviceWidth, kDeviceHeight}}));
  // The cover takes the touches over the sheet.
  EXPECT_FALSE(host.tapText("Close sheet"));
  ASSERT_TRUE(host.tapText("Close Cover"));
  // Without "sheet gone" in the log, the sheet below was not closed along with its cover.
  EXPECT_EQ(*log, Log{"cover gone"});
  EXPECT_NE(host.findText("Sheet page"), nullptr);
  EXPECT_EQ(presentation(host, 1), nullptr);
}

TEST(Covers, ClosingTheSheetTakesTheCoverAboveItInnermostFirst) {
  auto log = std::make_shared<Log>();
  TestHost host(PresentationRoot(CoverScreen(log)));
  host.tapText("Open");
  host.tapText("Cover");
  auto stack = presentationsOf(host.findText("Cover")->environment());
  ASSERT_EQ(stack->entries().size(), 2u);
  // The entries run from the bottom up, so the front one is the sheet. Dismissing it must first
  // close the cover that stands on it, which puts "cover gone" ahead of "sheet gone".
  stack->dismiss(stack->entries().front().get());
  host.settle();
  EXPECT_EQ(*log, (Log{"cover gone", "sheet gone"}));
  EXPECT_EQ(presentation(host), nullptr);
  // Both flags were cleared: opening again shows the sheet only.
  host.tapText("Open");
  EXPECT_NE(host.findText("Sheet page"), nullptr);
  EXPECT_EQ(host.findText("Close Cover"), nullptr);
}

TEST(Covers, OutsideAPresentationRootNothingIsPresentedAndDismissDoesNothing) {
  // A bare tree (the test host would put the view in a root of its own).
  auto log = std::make_shared<Log>();
  ViewTree tree({kDeviceWidth, kDeviceHeight}, {});
  tree.setRoot(AnyView(CoverScreen(log)));
  tree.update();
  // Walks the tree depth first and returns the first node of the type, or null. It is a
  // std::function because a lambda held in an auto variable could not name itself to recurse.
  std::function<Node*(Node*, const std::string&)> find = [&](Node* n, const std::string& type) -> Node* {
    if (n->typeName() == type) return n;
    for (auto& c : n->children())
      if (Node* found = find(c.get(), type)) return found;
    return nullptr;
  };
  auto* open = dynamic_cast<const ButtonView*>(find(tree.root(), "Button")->primitive());
  ASSERT_NE(open, nullptr);
  // Without a host there is no tap, so the button's primitive is pressed directly, and the
  // following update applies the changed flag to the tree.
  open->press();
  tree.update();
  EXPECT_EQ(find(tree.root(), "Presentation"), nullptr);

  // The host supplies a root, but the page is not inside a presentation, so the tap reaches the
  // button and its dismiss action finds nothing to close.
  TestHost plain(ClosingPage("Plain"));
  EXPECT_TRUE(plain.tapText("Close Plain"));
  EXPECT_NE(plain.findText("Plain"), nullptr);
}

}  // namespace presentation_test
}  // namespace platform::ui
