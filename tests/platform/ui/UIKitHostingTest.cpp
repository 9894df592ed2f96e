/*
 * Nests declarative views and UIKit-style controllers in each other and checks how they behave
 * together. A HostingController carries a declarative tree into a window or a presented sheet, and
 * a representable carries a controller or a view back into such a tree. The tests show the host,
 * call settle on its tree, act, then settle again before they look at the outcome. Slots and
 * Journal are shared between a test and the views it builds, so that what happened inside can be
 * read from outside.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/core/Primitive.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/Window.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "tests/platform/ui/TreeSupport.h"

namespace platform::ui::uikit {
namespace uikit_hosting_test {

using testing::findNode;
using testing::firstButton;
using testing::settle;

struct Slots : ObservableObject {
  std::string chosen = "none";
};

// A sheet of the declarative layer that closes itself.
struct TimeSlotSheet : platform::ui::View<TimeSlotSheet> {
  Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};
  EnvironmentObject<Slots> slots;
  AnyView body() const {
    // Both values are read into locals and captured by copy, so the button's action keeps the
    // model alive and needs nothing from this view value when it runs.
    DismissAction close = *dismiss;
    std::shared_ptr<Slots> model = slots.object();
    return VStack({Text("Select time"), ui::Button("Done", [close, model] {
                     // Without a Slots object in the environment the choice is skipped, yet the
                     // sheet still closes.
                     if (model) model->chosen = "18:30";
                     close();
                   })});
  }
};

struct UIKitHosting : testing::VirtualClockTest {};

TEST_F(UIKitHosting, AHostedSheetPresentedAsAFormSheetDismissesItselfFromInside) {
  Window window;
  auto screen = std::make_shared<ViewController>();
  window.setRootViewController(screen);
  window.makeKeyAndVisible();
  auto slots = std::make_shared<Slots>();

  auto sheet = std::make_shared<HostingController>(AnyView(TimeSlotSheet{}));
  EnvironmentValues around;
  // Objects are looked up by type, so the key has to be Slots, the type named in the sheet's
  // EnvironmentObject.
  around.objects[typeid(Slots)] = slots;
  sheet->inheritEnvironment(around);
  sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
  screen->present(sheet, true);
  // Holds at once, before any settling, even though the presentation is animated.
  ASSERT_EQ(screen->presentedViewController(), sheet.get());
  EXPECT_TRUE(screen->isVisible());
  settle(sheet->tree());
  EXPECT_EQ(sheet->tree().windowSize(), sheet->view().frame().size);
  EXPECT_LT(sheet->view().frame().height(), 844);

  const ButtonView* done = firstButton(sheet->tree());
  ASSERT_NE(done, nullptr);
  done->press();
  settle(sheet->tree());
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(slots->chosen, "18:30");
  EXPECT_EQ(Application::topViewController(), screen.get());
}

TEST_F(UIKitHosting, DismissInsideAHostingControllerThatIsNotPresentedDoesNothing) {
  Window window;
  auto root = std::make_shared<HostingController>(AnyView(TimeSlotSheet{}));
  auto slots = std::make_shared<Slots>();
  root->setEnvironment([slots](EnvironmentValues& e) { e.objects[typeid(Slots)] = slots; });
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  settle(root->tree());
  // The action closes just as it would in a sheet, but nothing was presented, so the window must
  // keep its root and go on showing it.
  firstButton(root->tree())->press();
  settle(root->tree());
  EXPECT_EQ(window.rootViewController(), root.get());
  EXPECT_TRUE(root->isVisible());
}

// A storyboard-style controller placed in a declarative page through a representable.
struct Journal {
  std::vector<std::string> lines;
};

struct BasketController : ViewController {
  // Must be set before the controller appears, because both overrides below use it unchecked;
  // makeUIViewController does so right after creating it.
  Journal* journal = nullptr;
  bool isFromMenu = false;
  std::function<void()> backAction;
  void viewDidAppear(bool) override { journal->lines.push_back("appear"); }
  void viewWillDisappear(bool) override { journal->lines.push_back("disappear"); }
};

struct Coordinator {
  int serial = 0;
};

struct BasketBridge : ViewControllerRepresentable<BasketBridge> {
  BasketBridge(Journal* j, int r) : journal(j), revision(r) {}
  Journal* journal;
  int revision;
  Coordinator makeCoordinator() const {
    // The count runs through the whole process, not one page. The test's "coordinator 1" therefore
    // needs its coordinator to be the first one this bridge type makes.
    static int made = 0;
    journal->lines.push_back("coordinator");
    return Coordinator{++made};
  }
  std::shared_ptr<BasketController> makeUIViewController(Context&) const {
    journal->lines.push_back("make");
    auto c = std::make_shared<BasketController>();
    c->journal = journal;
    c->isFromMenu = true;
    return c;
  }
  void updateUIViewController(BasketController&, Context& context) const {
    // The cast throws std::bad_any_cast unless the context holds a Coordinator; the serial in the
    // line shows which one the update was given.
    journal->lines.push_back("update " + std::to_string(revision) + " coordinator " +
                             std::to_string(std::any_cast<Coordinator>(context.coordinator).serial));
  }
  static void dismantleUIViewController(BasketController&, std::any&) {}
};

struct BasketPage : platform::ui::View<BasketPage> {
  BasketPage(Journal* j, int r) : journal(j), revision(r) {}
  Journal* journal;
  int revision;
  AnyView body() const {
    int r = revision;
    // From revision 3 the bridge is no longer in the tree, which takes its controller off the
    // page. Revisions 1 and 2 give the same shape, so the controller made for 1 is kept and
    // updated for 2.
    if (r >= 3) return Text("gone");
    return VStack({Text("Basket " + std::to_string(r)), BasketBridge(journal, r)});
  }
};

TEST_F(UIKitHosting, ARepresentedControllerIsMadeOnceUpdatedOnChangesAndLeavesWithItsView) {
  Journal journal;
  Window window;
  auto root = std::make_shared<HostingController>(AnyView(BasketPage(&journal, 1)));
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  settle(root->tree());
  Node* node = findNode(root->tree().root(), [](const Node& n) {
    return n.primitive() && n.primitive()->typeName() == "ViewControllerRepresentable";
  });
  ASSERT_NE(node, nullptr);
  // This reference keeps the controller alive after the bridge is gone, so that its parent can
  // still be asked for at the end.
  auto controller = std::dynamic_pointer_cast<BasketController>(representedController(*node));
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->isFromMenu);
  EXPECT_EQ(controller->parent(), root.get());
  EXPECT_EQ(controller->window(), &window);
  EXPECT_GT(controller->view().frame().height(), 0);

  // Its presentations go on the window's stack.
  auto sheet = std::make_shared<ViewController>();
  sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
  controller->present(sheet, true);
  EXPECT_EQ(Application::topViewController(), sheet.get());
  sheet->dismiss(false);

  root->setRootView(AnyView(BasketPage(&journal, 2)));
  settle(root->tree());
  root->setRootView(AnyView(BasketPage(&journal, 3)));
  settle(root->tree());
  // The first build makes the coordinator and the controller without an update; only revision 2
  // brings one. Presenting the form sheet above adds no "disappear", as the page stays visible
  // behind it.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"coordinator", "make", "appear", "update 2 coordinator 1", "disappear"}));
  EXPECT_EQ(controller->parent(), nullptr);
}

TEST_F(UIKitHosting, ARepresentedViewIsLaidOutInTheDeclarativeFrame) {
  struct LabelBridge : ViewRepresentable<LabelBridge> {
    explicit LabelBridge(std::string t) : text(std::move(t)) {}
    std::string text;
    std::shared_ptr<Label> makeUIView(Context&) const { return make<Label>(); }
    void updateUIView(Label& label, Context&) const { label.setText(text); }
  };
  Window window;
  auto root = std::make_shared<HostingController>(AnyView(LabelBridge("unused").frame(200, 60)));
  window.setRootViewController(root);
  window.makeKeyAndVisible();
  settle(root->tree());
  Node* node = findNode(root->tree().root(), [](const Node& n) {
    return n.primitive() && n.primitive()->typeName() == "ViewRepresentable";
  });
  ASSERT_NE(node, nullptr);
  auto label = representedView(*node);
  ASSERT_NE(label, nullptr);
  // The label takes the 200 by 60 given by frame(), whatever its text would need.
  EXPECT_EQ(label->frame().size, (Size{200, 60}));
}

}  // namespace uikit_hosting_test
}  // namespace platform::ui::uikit
