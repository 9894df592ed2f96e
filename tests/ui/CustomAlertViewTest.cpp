/*
 * Shows the one-button and two-button alerts the way a screen would and checks their closures,
 * layout, texts and behaviour when rebuilt. AlertHost presents AlertScreen and opens its cover; a
 * test then taps or measures through the host. The flag decides whether the cover is up, and the
 * log, shared between test and screen, records which closures ran and what the flag was at that
 * moment. The rebuilding test leaves out the cover and puts the alert straight into a screen, so
 * the alert stays in the tree after its flag is cleared.
 */
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "platform/ui/strings/StringTable.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/DisableAnimationsTransaction.h"

namespace yumbora {
namespace custom_alert_view_test {

using namespace platform::ui;
using testing_support::Window;
using Log = std::vector<std::string>;

// Used both for the window and for the expected card widths, so the two cannot drift apart.
constexpr double kScreenWidth = 390;

// What an overlay needs from the screen that shows it: the cover's flag and a log of the closures it calls.
using MakeAlert = std::function<AnyView(Binding<bool> isPresented, std::shared_ptr<Log> log)>;

// A screen that shows an overlay as the whole content of a clear full-screen cover bound to its flag, with the
// animation rule bound to the same flag, as the screens of the app do.
struct AlertScreen : View<AlertScreen> {
  // Both arguments are taken by value and moved in. The log stays shared with the test that reads
  // it.
  AlertScreen(std::shared_ptr<Log> l, MakeAlert m) : log(std::move(l)), makeAlert(std::move(m)) {}
  std::shared_ptr<Log> log;
  MakeAlert makeAlert;
  State<bool> shown{false};

  // The closures capture copies of the binding, the log and the factory, not the screen itself, so
  // they do not depend on this particular view value staying alive. The text spells out the flag
  // so that a test can read the state through the host, apart from whether the cover is there.
  AnyView body() const {
    auto flag = shown.binding();
    return fullScreenCover(
               VStack({Button("Behind", [l = log] { l->push_back("behind"); }),
                       Button("Open", [flag] { flag.set(true); }), Text(shown.get() ? "flag on" : "flag off"),
                       Spacer()})
                   .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading}),
               flag, [flag, l = log, m = makeAlert] { return m(flag, l); }, {.clearBackground = true})
        .transaction(disableAnimationsTransaction(flag));
  }
};

// Construction already taps "Open", so a test starts with the flag on and the alert presented. The
// log is declared before the window, so it exists by the time the constructor body hands it to the
// screen.
struct AlertHost {
  explicit AlertHost(MakeAlert make) : window({kScreenWidth, 844}) {
    window.host.show(PresentationRoot(AlertScreen(log, std::move(make))));
    window.host.tapText("Open");
  }
  TestHost& host() { return window.host; }
  // Looks at the presentation itself and not at the flag. Tests check the two separately, since a
  // cleared flag alone would not prove that the cover has gone.
  bool coverShown() { return host().findType("Presentation") != nullptr; }
  bool flagOn() { return host().findText("flag on") != nullptr; }
  // The card is the outermost clip under the cover.
  Node* card() { return host().findType("Clip"); }

  std::shared_ptr<Log> log = std::make_shared<Log>();
  Window window;
};

// The flag is read when the closure runs, not when it is made. An entry such as "action (flag
// off)" therefore proves that the alert had cleared its flag before it called out.
std::function<void()> logging(const std::shared_ptr<Log>& log, const Binding<bool>& flag, const std::string& name) {
  return [log, flag, name] { log->push_back(name + (flag.get() ? " (flag on)" : " (flag off)")); };
}

// One row says which inputs the alert gets, which button is tapped and the exact log that must
// follow.
struct ConfirmCase {
  const char* name;
  const char* tapped;
  bool hasData;
  bool hasActionWithValue;
  bool hasAction;
  Log expected;
};

// The closure that takes a value runs only when both the value and that closure are there; in the
// other rows the tap falls back to the plain action. Without any closure a confirm still has to
// dismiss.
TEST(CustomAlertView, ButtonsDismissThenCallTheRightClosure) {
  const ConfirmCase cases[] = {
      {"cancel calls nothing", "Cancel", true, true, true, {}},
      {"confirm calls action", "Delete", false, false, true, {"action (flag off)"}},
      {"value and its action", "Delete", true, true, true, {"value 7 (flag off)"}},
      {"value without its action", "Delete", true, false, true, {"action (flag off)"}},
      {"value action without a value", "Delete", false, true, true, {"action (flag off)"}},
      {"no closures at all", "Delete", false, false, false, {}},
  };
  for (const auto& c : cases) {
    AlertHost alert([&c](Binding<bool> flag, std::shared_ptr<Log> log) {
      // Left empty unless the row asks for it, which is how the alert is told that there is no
      // such closure.
      std::function<void(const int&)> withValue;
      if (c.hasActionWithValue)
        withValue = [log, flag](const int& v) {
          log->push_back("value " + std::to_string(v) + (flag.get() ? " (flag on)" : " (flag off)"));
        };
      return AnyView(CustomAlertView<int>(
          "Alert", flag, Binding<std::string>::constant("icon20"), "Delete",
          c.hasAction ? logging(log, flag, "action") : std::function<void()>{},
          [] { return AnyView(Text("Delete this address?")); }, c.hasData ? std::optional<int>(7) : std::nullopt,
          withValue));
    });
    ASSERT_TRUE(alert.coverShown()) << c.name;
    ASSERT_NE(alert.host().findText("Delete this address?"), nullptr) << c.name;
    ASSERT_TRUE(alert.host().tapText(c.tapped)) << c.name;
    // The whole log is compared, so a second call or a call to the other closure fails as well as
    // a missing one.
    EXPECT_EQ(*alert.log, c.expected) << c.name;
    EXPECT_FALSE(alert.flagOn()) << c.name;
    EXPECT_FALSE(alert.coverShown()) << c.name;
  }
}

TEST(CustomAlert, ConfirmDismissesThenCallsTheAction) {
  // The second round passes an empty function: the button must still close the cover, and the log
  // must stay empty.
  for (bool hasAction : {true, false}) {
    AlertHost alert([hasAction](Binding<bool> flag, std::shared_ptr<Log> log) {
      return AnyView(CustomAlert<>(flag, "OK", hasAction ? logging(log, flag, "action") : std::function<void()>{},
                                   [] { return AnyView(Text("Closed")); }));
    });
    ASSERT_TRUE(alert.host().tapText("OK"));
    EXPECT_EQ(*alert.log, hasAction ? Log{"action (flag off)"} : Log{});
    EXPECT_FALSE(alert.coverShown());
  }
}

// Both alert forms get the same taps near two opposite corners, away from the card. A tap that
// fell through would log "behind", and one taken as a confirm would log the action, so an empty
// log rules out both.
TEST(CustomAlerts, BackdropTapChangesNothingAndReachesNothingBehind) {
  const MakeAlert forms[] = {
      [](Binding<bool> flag, std::shared_ptr<Log> log) {
        return AnyView(CustomAlertView<>("Alert", flag, Binding<std::string>::constant(""), "Delete",
                                         logging(log, flag, "action"), [] { return AnyView(Text("Sure?")); }));
      },
      [](Binding<bool> flag, std::shared_ptr<Log> log) {
        return AnyView(CustomAlert<>(flag, "OK", logging(log, flag, "action"), [] { return AnyView(Text("Sure?")); }));
      },
  };
  for (const auto& form : forms) {
    AlertHost alert(form);
    // The screen's own "Behind" button sits at the top-left, under the backdrop.
    alert.host().tap(Point{5, 5});
    // The second tap is at (385, 840), in the bottom right corner of the 390 by 844 window.
    alert.host().tap(Point{kScreenWidth - 5, 840});
    EXPECT_TRUE(alert.log->empty());
    EXPECT_TRUE(alert.flagOn());
    EXPECT_TRUE(alert.coverShown());
    EXPECT_NE(alert.host().findText("Sure?"), nullptr);
  }
}

// Short and long messages must give the same card: the window less the standard padding on each
// side for two buttons, and 390 - 60 = 330 for one button. Only the height may follow the text.
TEST(CustomAlerts, CardWidthDoesNotDependOnTheTexts) {
  const std::string longMessage =
      "Removing this address also removes it from every saved basket and from the delivery choices of your next "
      "order, so you will have to add it again";
  struct Case {
    const char* name;
    bool oneButton;
    std::string message;
    double width;
  } cases[] = {
      {"two buttons, short", false, "Sure?", kScreenWidth - 2 * kStandardPadding},
      {"two buttons, long", false, longMessage, kScreenWidth - 2 * kStandardPadding},
      {"one button, short", true, "Sure?", kScreenWidth - 60},
      {"one button, long", true, longMessage, kScreenWidth - 60},
  };
  for (const auto& c : cases) {
    AlertHost alert([&c](Binding<bool> flag, std::shared_ptr<Log>) {
      auto message = [m = c.message] { return AnyView(Text(m)); };
      // The empty braces stand for the action and, in this form, the title, so the message is the
      // one text that varies.
      if (c.oneButton) return AnyView(CustomAlert<>(flag, "OK", {}, {}, message));
      return AnyView(CustomAlertView<>("", flag, Binding<std::string>::constant(""), "Delete", {}, message));
    });
    Node* card = alert.card();
    ASSERT_NE(card, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(card->frame().width(), c.width) << c.name;
    EXPECT_DOUBLE_EQ(card->frame().midX(), kScreenWidth / 2) << c.name;
    const Node* text = alert.host().findText(c.message);
    ASSERT_NE(text, nullptr) << c.name;
    // The message must also keep the standard padding inside the card on both sides.
    EXPECT_LE(text->frame().width(), c.width - 2 * kStandardPadding) << c.name;
    if (c.message == longMessage) {
      // More than 51 points high, which shows that the long message was wrapped and not shortened
      // to one line.
      EXPECT_GT(text->frame().height(), 3 * 17.0) << c.name << ": wraps";
    }
  }
}

// The 36-point frame of the icon's circle, if there is one.
const Node* iconCircle(TestHost& host) {
  // The circle is recognised by type and size alone, so another 36 by 36 frame in the tree would
  // be taken for it too.
  auto found = host.findAll([](const Node& n) { return n.typeName() == "Frame" && n.frame().size == Size{36, 36}; });
  return found.empty() ? nullptr : found.front();
}

// Chooses texts by whether their centre lies in the card's frame, not by their parent in the tree.
// The screen's own texts stand at the top left, outside the centred card, and so drop out.
std::vector<std::string> textsInside(TestHost& host, const Node* card) {
  std::vector<std::string> texts;
  for (Node* n : host.findAllType("Text"))
    if (card->frame().contains(n->frame().center())) texts.push_back(n->primitive()->describe(*n));
  return texts;
}

// The name alone decides: an empty one gives no row, while an unknown asset still gets its circle.
TEST(CustomAlertView, IconRowOnlyForANonEmptyImageName) {
  struct Case {
    const char* image;
    bool hasIcon;
  } cases[] = {{"", false}, {"icon20", true}, {"no_such_asset", true}};
  for (const auto& c : cases) {
    AlertHost alert([&c](Binding<bool> flag, std::shared_ptr<Log>) {
      return AnyView(CustomAlertView<>("", flag, Binding<std::string>::constant(c.image), "Delete", {},
                                       [] { return AnyView(Text("Sure?")); }));
    });
    const Node* icon = iconCircle(alert.host());
    EXPECT_EQ(icon != nullptr, c.hasIcon) << c.image;
    const Node* message = alert.host().findText("Sure?");
    ASSERT_NE(message, nullptr);
    if (icon) {
      // The gap between circle and message is 5 points on top of the default stack spacing, and is
      // measured only when there is an icon.
      EXPECT_DOUBLE_EQ(message->frame().minY() - icon->frame().maxY(), 5 + kDefaultStackSpacing) << c.image;
    }
  }
}

// Mirrors the rule for the confirm closures: the message built from the value needs both the value
// and its closure, otherwise the plain one is used. A null expected text stands for no message at
// all.
TEST(CustomAlertView, MessageComesFromTheValueOnlyWhenBothAreThere) {
  struct Case {
    const char* name;
    bool hasData;
    bool hasMessageWithValue;
    bool hasMessage;
    const char* shown;
  } cases[] = {
      {"value and its message", true, true, true, "About 7"},
      {"value without its message", true, false, true, "Plain"},
      {"value message without a value", false, true, true, "Plain"},
      {"no message closures", true, false, false, nullptr},
  };
  for (const auto& c : cases) {
    AlertHost alert([&c](Binding<bool> flag, std::shared_ptr<Log>) {
      std::function<AnyView(const int&)> withValue;
      if (c.hasMessageWithValue) withValue = [](const int& v) { return AnyView(Text("About " + std::to_string(v))); };
      std::function<AnyView()> plain;
      if (c.hasMessage) plain = [] { return AnyView(Text("Plain")); };
      return AnyView(CustomAlertView<int>("", flag, Binding<std::string>::constant(""), "Delete", {}, plain,
                                          c.hasData ? std::optional<int>(7) : std::nullopt, {}, withValue));
    });
    // Each text is checked for being there or not, so showing both messages at once fails too. The
    // null test comes first because a string must not be built from a null pointer.
    for (const char* text : {"About 7", "Plain"})
      EXPECT_EQ(alert.host().findText(text) != nullptr, c.shown && std::string(c.shown) == text) << c.name;
    if (!c.shown) {
      // Cancel and confirm are the two texts left in the card, so no empty message text has been
      // added.
      EXPECT_EQ(textsInside(alert.host(), alert.card()).size(), 2u) << c.name << ": only the buttons";
    }
  }
}

// Leaving out the closures must also leave out their rows and gaps, which is why the exact height
// is checked.
TEST(CustomAlert, WithoutTitleAndMessageTheCardHoldsOnlyTheButton) {
  AlertHost alert([](Binding<bool> flag, std::shared_ptr<Log>) { return AnyView(CustomAlert<>(flag, "OK")); });
  Node* card = alert.card();
  ASSERT_NE(card, nullptr);
  const Node* button = alert.host().findText("OK");
  ASSERT_NE(button, nullptr);
  // The card's padding, then the 5 points above the button; the pill is 46 high.
  EXPECT_DOUBLE_EQ(card->frame().height(), kStandardPadding + 5 + 46 + kStandardPadding);
}

// The defaults reach the texts through the environment, so a modifier set closer to a text takes
// precedence over them. The title and the first message line set nothing themselves and show what
// is inherited.
TEST(CustomAlert, TitleAndMessageTakeTheirDefaultsUnlessTheyChooseTheirOwn) {
  AlertHost alert([](Binding<bool> flag, std::shared_ptr<Log>) {
    return AnyView(CustomAlert<>(
        flag, "OK", {}, [] { return AnyView(Text("Sorry")); },
        [] {
          return AnyView(
              VStack({Text("Closed now"), Text("Own font").font(Font::system(12)).foregroundColor(colors::blue)}));
        }));
  });
  const Node* title = alert.host().findText("Sorry");
  const Node* message = alert.host().findText("Closed now");
  const Node* own = alert.host().findText("Own font");
  // Fatal, because the pointers are followed straight after.
  ASSERT_TRUE(title && message && own);
  EXPECT_EQ(title->environment().font, Font::custom("Gilroy-SemiBold", 24));
  EXPECT_EQ(title->environment().foregroundColor->name, "MainColor");
  EXPECT_EQ(title->environment().multilineTextAlignment, TextAlignment::Center);
  EXPECT_EQ(message->environment().font, Font::custom("Gilroy-Medium", 16));
  // The message gets a font and an alignment by default but no colour, unlike the title.
  EXPECT_FALSE(message->environment().foregroundColor.has_value());
  EXPECT_EQ(message->environment().multilineTextAlignment, TextAlignment::Center);
  EXPECT_LT(title->frame().maxY(), message->frame().minY());
  const std::string dump = alert.host().dump();
  EXPECT_NE(dump.find("Own font"), std::string::npos);
}

// The confirm key is given in English and "Cancel" comes from the alert itself; both must be
// looked up in the table.
TEST(CustomAlerts, TextKeysComeFromTheStringTable) {
  StringTable::install(StringTable({{"Cancel", "Abbrechen"}, {"Delete", "Löschen"}}));
  AlertHost alert([](Binding<bool> flag, std::shared_ptr<Log>) {
    return AnyView(CustomAlertView<>("", flag, Binding<std::string>::constant(""), "Delete", {}, {}));
  });
  EXPECT_NE(alert.host().findText("Abbrechen"), nullptr);
  EXPECT_NE(alert.host().findText("Löschen"), nullptr);
  // The table is shared by the whole program, so it is emptied again for the tests that follow.
  // The checks above go on after a failure, so this line is still reached. It has to come before
  // the second alert is built.
  StringTable::install(StringTable());
  AlertHost untranslated(
      [](Binding<bool> flag, std::shared_ptr<Log>) { return AnyView(CustomAlert<>(flag, "Got it")); });
  EXPECT_NE(untranslated.host().findText("Got it"), nullptr) << "a key without an entry shows as it stands";
}

// A screen that rebuilds a shown overlay with whatever inputs it holds now.
struct RebuildingScreen : View<RebuildingScreen> {
  // The flag starts on and there is no cover, so the alert is part of the screen from the first
  // drawing.
  explicit RebuildingScreen(bool oneButton) : oneButton(oneButton) {}
  bool oneButton;
  State<std::string> actionKey{"Delete"};
  State<std::string> image{"icon20"};
  State<bool> flag{true};

  AnyView body() const {
    // The state objects are captured by copy, and a set through a copy has to reach the screen's
    // own state. One tap changes both inputs, so the test can tell which of them a shown alert
    // takes up.
    auto rebuild = [actionKey = actionKey, image = image] {
      actionKey.set("Remove");
      image.set("");
    };
    // The action key is passed as a plain string, the flag and the image as bindings. That matches
    // what the test expects: the first key stays, while new values of the other two come through.
    // The one-button form takes no image.
    auto overlay = oneButton
                       ? AnyView(CustomAlert<>(flag.binding(), actionKey.get()))
                       : AnyView(CustomAlertView<>("Alert", flag.binding(), image.binding(), actionKey.get(), {}, {}));
    // The buttons come after the overlay in the stack, so they lie above its backdrop and can be
    // tapped.
    return ZStack(
        {overlay, VStack({Button("Rebuild", rebuild), Button("Clear", [f = flag] { f.set(false); }), Spacer()})});
  }
};

// Runs for both forms, since each has to hold on to its first text and follow the flag in the same
// way.
TEST(CustomAlerts, RebuiltOverlayKeepsItsFirstTextsButTakesANewFlagAndImage) {
  for (bool oneButton : {false, true}) {
    Window w({kScreenWidth, 844});
    w.host.show(RebuildingScreen(oneButton));
    // Finds the node again on each call, because a rebuild may have replaced the one seen before.
    auto backdrop = [&w] { return w.host.findType("Opacity")->primitive()->describe(*w.host.findType("Opacity")); };
    EXPECT_EQ(backdrop(), "opacity=0.6");
    const bool hadIcon = w.host.findAll([](const Node& n) { return n.typeName() == "Image"; }).size() == 1;
    // Makes sure the two-button form really had an icon at the start, without which the later
    // check for no images would prove nothing.
    EXPECT_EQ(hadIcon, !oneButton);

    ASSERT_TRUE(w.host.tapText("Rebuild"));
    EXPECT_NE(w.host.findText("Delete"), nullptr) << "the first key stays";
    EXPECT_EQ(w.host.findText("Remove"), nullptr);
    EXPECT_TRUE(w.host.findAll([](const Node& n) { return n.typeName() == "Image"; }).empty()) << "new image taken";

    // The screen clears the flag itself: the backdrop goes transparent, the card stays.
    ASSERT_TRUE(w.host.tapText("Clear"));
    // The backdrop follows the flag from 0.6 down to 0, but taking the card away is the cover's
    // job, and here there is none.
    EXPECT_EQ(backdrop(), "opacity=0");
    EXPECT_NE(w.host.findText("Delete"), nullptr);
  }
}

}  // namespace custom_alert_view_test
}  // namespace yumbora
