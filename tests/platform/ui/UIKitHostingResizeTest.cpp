/*
 * Checks that a declarative page inside a HostingController keeps its view tree and state when its
 * size changes. CounterPage shows both things at once: a count held in State and the width it was
 * laid out at. One test resizes the hosting view directly; the other changes the frame of a
 * representable in an outer page. Both keep the tree's address from before the resize and compare
 * it afterwards, and both count appearances to show that the page wasn't started again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/Primitive.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/state/State.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/Window.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/GeometryReader.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "platform/ui/views/TextStyle.h"
#include "tests/platform/ui/TreeSupport.h"

namespace platform::ui::uikit {
namespace uikit_hosting_resize_test {

using testing::findNode;
using testing::firstButton;
using testing::settle;

// Matches a node's whole plain text, so "Count 2" doesn't find "Count 20". Callers treat null as
// "not shown".
Node* findText(ViewTree& tree, const std::string& text) {
  return findNode(tree.root(), [&](const Node& n) { return plainTextOf(n.primitive()) == text; });
}

// Looks the button up again on each call, since an update may have replaced it, and settles the
// tree so the new count can be checked at once. A failed assertion here ends this helper only, not
// the calling test.
void press(ViewTree& tree) {
  const ButtonView* button = firstButton(tree);
  ASSERT_NE(button, nullptr);
  button->press();
  settle(tree);
}

// A counter with the width it is laid out at.
struct CounterPage : platform::ui::View<CounterPage> {
  explicit CounterPage(int* a) : appearances(a) {}
  int* appearances;
  State<int> count{0};
  AnyView body() const {
    // The closure takes a copy of the State. A count set through the copy shows up in the page, so
    // the copies share one value, and the button doesn't depend on this page object.
    auto c = count;
    int* appeared = appearances;
    return VStack({Text("Count " + std::to_string(*count)), ui::Button("Add", [c] { c.set(*c + 1); }),
                   GeometryReader([](const GeometryProxy& proxy) {
                     // The width is cut to a whole number, so a 390-wide layout reads "Width 390".
                     return AnyView(Text("Width " + std::to_string(int(proxy.size.width))));
                   })})
        .onAppear([appeared] { ++*appeared; });
  }
};

struct UIKitHostingResize : testing::VirtualClockTest {};

TEST_F(UIKitHostingResize, AResizedHostingViewKeepsItsTreeAndStateAndLaysOutAtTheNewSize) {
  int appearances = 0;
  Window window;
  auto hosting = std::make_shared<HostingController>(AnyView(CounterPage(&appearances)));
  window.setRootViewController(hosting);
  window.makeKeyAndVisible();
  hosting->view().setFrame({{0, 0}, {390, 400}});
  // Setting the frame alone isn't enough for the checks that follow: layout is forced here, and
  // settle then finishes the tree's pending updates.
  hosting->view().layoutIfNeeded();
  ViewTree* tree = &hosting->tree();
  settle(*tree);
  press(*tree);
  press(*tree);
  ASSERT_NE(findText(*tree, "Count 2"), nullptr);
  EXPECT_NE(findText(*tree, "Width 390"), nullptr);

  hosting->view().setFrame({{0, 0}, {300, 600}});
  hosting->view().layoutIfNeeded();
  settle(hosting->tree());
  // The same address means the tree was resized and not rebuilt. The count of 2 and the single
  // appearance check the same thing from the page's side.
  EXPECT_EQ(&hosting->tree(), tree);
  EXPECT_EQ(tree->windowSize(), (Size{300, 600}));
  EXPECT_NE(findText(*tree, "Count 2"), nullptr);
  EXPECT_NE(findText(*tree, "Width 300"), nullptr);
  EXPECT_EQ(tree->root()->frame().width(), 300);
  EXPECT_EQ(appearances, 1);
  // The drawing is the new layout's.
  EXPECT_EQ(tree->displayList().size, (Size{300, 600}));
  // Pressing after the resize shows that the button still writes to the state on display: 2
  // becomes 3.
  press(*tree);
  EXPECT_NE(findText(*tree, "Count 3"), nullptr);
}

// A hosted page inside a representable whose frame the outer page changes.
struct HostedCounterBridge : ViewControllerRepresentable<HostedCounterBridge> {
  HostedCounterBridge(std::shared_ptr<HostingController>* m, int* a) : made(m), appearances(a) {}
  std::shared_ptr<HostingController>* made;
  int* appearances;
  std::shared_ptr<HostingController> makeUIViewController(Context&) const {
    *made = std::make_shared<HostingController>(AnyView(CounterPage(appearances)));
    return *made;
  }
  // Empty on purpose: the outer page passes no values down, so the new size reaches the hosted
  // page through the frame alone.
  void updateUIViewController(HostingController&, Context&) const {}
};

struct ResizingPage : platform::ui::View<ResizingPage> {
  ResizingPage(std::shared_ptr<HostingController>* m, int* a) : made(m), appearances(a) {}
  std::shared_ptr<HostingController>* made;
  int* appearances;
  State<bool> narrow{false};
  AnyView body() const {
    auto n = narrow;
    // Pressing this sets narrow, which rebuilds the body and changes the bridge's frame from 390
    // to 200 wide while the height stays 300.
    return VStack({ui::Button("Narrow", [n] { n.set(true); }),
                   AnyView(HostedCounterBridge(made, appearances)).frame(*narrow ? 200 : 390, 300)});
  }
};

TEST_F(UIKitHostingResize, AHostedPageInARepresentableKeepsItsStateWhenTheDeclarativeFrameChanges) {
  // Declared before the host because building the page writes the new controller through this
  // pointer.
  std::shared_ptr<HostingController> hosting;
  int appearances = 0;
  TestHost host(AnyView(ResizingPage(&hosting, &appearances)));
  ASSERT_NE(hosting, nullptr);
  ViewTree* tree = &hosting->tree();
  settle(*tree);
  press(*tree);
  EXPECT_NE(findText(*tree, "Count 1"), nullptr);
  EXPECT_NE(findText(*tree, "Width 390"), nullptr);

  EXPECT_TRUE(host.tapText("Narrow"));
  // The tap goes through the outer host, but the hosted page has a tree of its own, which is
  // settled separately before its texts are checked.
  settle(*tree);
  EXPECT_EQ(hosting->view().frame().width(), 200);
  EXPECT_EQ(&hosting->tree(), tree);
  EXPECT_NE(findText(*tree, "Count 1"), nullptr);
  EXPECT_NE(findText(*tree, "Width 200"), nullptr);
  EXPECT_EQ(appearances, 1);
}

}  // namespace uikit_hosting_resize_test
}  // namespace platform::ui::uikit
