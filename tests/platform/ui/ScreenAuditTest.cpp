/*
 * Runs the screen audit over small views and compares its findings with what each view should
 * give. The main test pairs a view holding one fault with a mended twin: the first must give
 * exactly one finding, the second none. The others cover what the audit passes over, what it only
 * lowers, and a page hidden by a sheet. Views are laid out by a TestHost before the audit reads
 * them, and the fixture installs the pictures and colours before a host is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/ScreenAudit.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "tests/platform/ui/Printers.h"

namespace platform::ui {
namespace screen_audit_test {

// Gives one line per finding and an empty string for none, so a test can compare with "" and a
// failure prints what was found.
std::string describe(const std::vector<AuditFinding>& findings) {
  std::string out;
  for (const auto& f : findings)
    out +=
        std::string(auditKindName(f.kind)) + " " + f.element + ": " + f.reason + (f.lowered ? " (lowered)" : "") + "\n";
  return out;
}

// Drops the lowered findings, so use it where only full faults count; a test about lowering has to
// call auditScreen itself.
std::vector<AuditFinding> faults(TestHost& host, const AuditOptions& options = {}) {
  auto findings = auditScreen(host, options);
  std::erase_if(findings, [](const AuditFinding& f) { return f.lowered; });
  return findings;
}

// Black on a 120 by 44 label gives the audit nothing to report about the button itself, so a case
// built from it shows only the fault added around it.
AnyView button(const std::string& title) {
  return Button(Text(title).foregroundColor(colors::black).frame(120, 44), [] {});
}

// The same words in a chosen colour and size: contrast is judged against a limit that depends on
// the size, so the cases vary both.
AnyView paleText(const Color& color, const Font& font) {
  return Text("Opening hours").font(font).foregroundColor(color);
}

// A page of tappable rows with a bar floating over its bottom, as the tab bar floats over each tab.
AnyView pageUnderABar(double bottomRoom) {
  std::vector<AnyView> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(button("Row " + std::to_string(i)).frame(FrameOptions{.height = 60}));
  // The rows take 180 of the 200 visible, and the bar covers 140 to 200. With no room added
  // nothing scrolls, and Row 2 stays at 120 to 180, partly under the bar. With 60 added the
  // content is 240, so it scrolls by 40 and Row 2 ends at 140, just clear.
  rows.push_back(Color::white(1).frame(FrameOptions{.height = bottomRoom}));
  return ScrollView(VStack({.spacing = 0}, rows))
      .frame(FrameOptions{.height = 200})
      .overlay(Color::white(0.9).frame(FrameOptions{.height = 60}).accessibilityIdentifier("bar"), alignment::bottom)
      .frame(FrameOptions{.maxHeight = kInfinity, .alignment = alignment::top});
}

// The two spacers share the free width equally, so the title is centred only if the leading view
// is as wide as the 44-point close button. A leading view of width 0 moves the title left by half
// the difference, 22 points.
AnyView bar(AnyView leading) {
  return HStack({std::move(leading), Spacer(), Text("Select Delivery Time").font(Font::system(20)), Spacer(),
                 Button(Image("ic_close").resizable().frame(20, 20).frame(44, 44), [] {})})
      .frame(FrameOptions{.height = 60})
      .padding(Edge::Horizontal);
}

// The program's own pictures and colours, so that the screens draw as the program's do.
struct ScreenAudit : ::testing::Test {
  void SetUp() override { ResourceCatalog::install(); }
  // Takes the catalogues out again so that tests run later in the same process do not draw with
  // these pictures.
  void TearDown() override {
    AssetCatalog::install(nullptr);
    ImageProvider::install(nullptr);
  }
};

// One fault with its cure. The kind and element must match the only finding in the faulty view,
// and element is spelled as the audit reports it: a text in quotes, a picture as "image" and its
// name.
struct Case {
  const char* name;
  AuditKind kind;
  std::string element;
  AnyView faulty;
  AnyView mended;
};

TEST_F(ScreenAudit, FindsEachKindOfFaultAndNothingOnceMended) {
  // Needs several lines at a width of 200. A height of 20 leaves room for one, while the mended
  // case sets no height and lets the text wrap freely.
  const std::string longText =
      "Your card was charged for this order and the refund will reach it within five working days.";
  // The numbers sit close to the limits. On white, 0x999999 gives 2.85:1 and 0x767676 about
  // 4.54:1, either side of the 4.5:1 that WCAG asks of small text. White text on 0xffb74d has
  // about 1.7:1, on 0xb35900 about 4.8:1. The "Remove" button, 120 by 44 and moved by 80 and 30,
  // still shares a 40 by 14 corner with "Add". Changing a size or colour here can turn a mended
  // case into a faulty one.
  std::vector<Case> cases = {
      {"an outline over a button takes its taps", AuditKind::HitRegion, "\"Details\"",
       button("Details").overlay(RoundedRectangle(8).stroke(colors::black)),
       button("Details").overlay(RoundedRectangle(8).stroke(colors::black).allowsHitTesting(false))},
      // Alone, a small control answers taps over 44 x 44 around it; a neighbour's own frame takes part of that.
      {"a control smaller than a fingertip", AuditKind::HitRegion, "image ic_close",
       HStack({.spacing = 0}, {Button(Image("ic_close").resizable().frame(20, 20), [] {}), button("Order")}),
       HStack({.spacing = 12}, {Button(Image("ic_close").resizable().frame(20, 20), [] {}), button("Order")})},
      {"a text cut to fewer lines than it needs", AuditKind::ClippedText, "\"" + longText + "\"",
       Text(longText).frame(FrameOptions{.width = 200, .height = 20}),
       Text(longText).frame(FrameOptions{.width = 200})},
      {"a label drawn over its box's border", AuditKind::ClippedText, "\"Special Instructions\"",
       Color::white(1)
           .frame(300, 80)
           .overlay(RoundedRectangle(8).stroke(colors::black))
           .overlay(Text("Special Instructions").offset(0, -45), alignment::top),
       Color::white(1)
           .frame(300, 80)
           .overlay(RoundedRectangle(8).stroke(colors::black))
           .overlay(Text("Special Instructions").padding(8), alignment::topLeading)},
      // Rows cut among rows that go on are what a list is; a last line sliced by a scroll view that scrolls only
      // its rest into view is not.
      {"the bottom of a scroll view slices its last line", AuditKind::ClippedText, "\"Opening hours\"",
       ScrollView(VStack({Color::white(1).frame(FrameOptions{.height = 150}), Text("Opening hours")}))
           .frame(FrameOptions{.height = 170}),
       ScrollView(VStack({Color::white(1).frame(FrameOptions{.height = 150}), Text("Opening hours")}))
           .frame(FrameOptions{.height = 190})},
      {"a clip cuts the text", AuditKind::ClippedText, "\"Opening hours\"",
       Text("Opening hours").fixedSize().frame(40, 30).clipped(),
       Text("Opening hours").fixedSize().frame(140, 30).clipped()},
      {"pale small text", AuditKind::Contrast, "\"Opening hours\"", paleText(Color::hex(0x999999), Font::system(14)),
       paleText(Color::hex(0x767676), Font::system(14))},
      // 2.85:1 is too faint even for large text; 3.03:1 is enough for it, though not for small text.
      {"pale large text", AuditKind::Contrast, "\"Opening hours\"", paleText(Color::hex(0x999999), Font::system(24)),
       paleText(Color::hex(0x949494), Font::system(24))},
      {"white on a light fill", AuditKind::Contrast, "\"Pay\"",
       Text("Pay").foregroundColor(colors::white).padding().background(Color::hex(0xffb74d)),
       Text("Pay").foregroundColor(colors::white).padding().background(Color::hex(0xb35900))},
      {"a picture in no catalogue", AuditKind::Pictures, "image ic_no_such_picture",
       Image("ic_no_such_picture").resizable().frame(40, 40), Image("ic_close").resizable().frame(40, 40)},
      {"a remote picture without a placeholder", AuditKind::Pictures, "RemoteImage",
       AnyView(remote::RemoteImage(std::nullopt).resizable()).frame(60, 60),
       AnyView(remote::RemoteImage(std::nullopt).placeholder(Color::white(0.8)).resizable()).frame(60, 60)},
      {"two buttons over each other", AuditKind::Overlap, "\"Remove\"",
       ZStack({button("Add"), button("Remove").offset(80, 30)}),
       HStack({.spacing = 8}, {button("Add"), button("Remove")})},
      {"a row under the floating bar with no room to scroll it clear", AuditKind::Overlap, "\"Row 2\"",
       pageUnderABar(0), pageUnderABar(60)},
      {"a bar title pushed off centre by its close button", AuditKind::Layout, "\"Select Delivery Time\"",
       bar(Spacer(0).frame(0, 0)), bar(Color(0, 0, 0, 0).frame(44, 44))},
  };
  // Names the bar by its accessibility identifier. Only pageUnderABar sets that identifier, so the
  // option has no bar to match in the other cases.
  const AuditOptions options{.floatingBars = {"bar"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The padding keeps the case off the screen's edges and the spacer takes the height left over,
    // so the view under test keeps its own size near the top.
    TestHost faulty(VStack({c.faulty, Spacer()}).padding(40));
    auto found = faults(faulty, options);
    // Stops the test rather than going on, because found[0] is read next. The remaining cases are
    // then not run, and the trace names the one that failed.
    ASSERT_EQ(found.size(), 1u) << describe(found);
    EXPECT_EQ(found[0].kind, c.kind) << describe(found);
    EXPECT_EQ(found[0].element, c.element);
    EXPECT_FALSE(found[0].reason.empty());
    TestHost mended(VStack({c.mended, Spacer()}).padding(40));
    EXPECT_EQ(describe(faults(mended, options)), "");
  }
}

// What the audit leaves alone: what a diner cannot see or use, and a control whose tap an outer control answers.
TEST_F(ScreenAudit, SkipsWhatIsHiddenDisabledOrScrolledAwayAndLowersWhatAnOuterControlAnswers) {
  // The overlay is almost invisible but still takes the button's taps, which is a real HitRegion
  // fault. Each case below that uses it therefore passes only because the audit skips the button,
  // not because there is nothing to find.
  const AnyView covered = button("Details").overlay(Color(1, 1, 1, 0.02));
  std::vector<AnyView> rows;
  // Fifteen rows of at least 44 put the covered button 660 or more down, far below the 300
  // visible, so it is out of sight until someone scrolls.
  for (int i = 0; i < 20; ++i) rows.push_back(i == 15 ? covered : button("Row " + std::to_string(i)));
  struct Quiet {
    const char* name;
    AnyView view;
  };
  // The pale colour 0xcccccc has only about 1.6:1 on white, so those texts would be reported if
  // they were enabled, visible and on a plain background.
  std::vector<Quiet> cases = {
      {"hidden", covered.hidden()},
      {"disabled", covered.disabled(true)},
      {"disabled pale text", paleText(Color::hex(0xcccccc), Font::system(14)).disabled(true)},
      {"see-through", paleText(Color::hex(0xcccccc), Font::system(14)).opacity(0)},
      {"over a picture",
       Image("ic_close").resizable().frame(200, 60).overlay(paleText(Color::hex(0xcccccc), Font::system(14)))},
      {"scrolled out of sight", ScrollView(VStack(rows)).frame(FrameOptions{.height = 300})},
      {"a long text that runs on past the bottom of its scroll view",
       ScrollView(Text("The kitchen opens at noon and closes late. Orders placed after ten are delivered the next "
                       "morning, and the menu changes with the seasons.")
                      .frame(FrameOptions{.width = 200}))
           .frame(FrameOptions{.height = 30})},
      {"scrolled under a button pinned over the list",
       ScrollView(VStack(rows)).frame(FrameOptions{.height = 300}).overlay(button("Confirm"), alignment::top)},
      {"scrolled under a bar pinned over the list",
       ScrollView(VStack(rows))
           .frame(FrameOptions{.height = 300})
           .overlay(Color::white(0.9).frame(FrameOptions{.height = 60}), alignment::top)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host(VStack({c.view, Spacer()}).padding(40));
    // Uses auditScreen and not faults(), so that even a lowered finding fails the case.
    EXPECT_EQ(describe(auditScreen(host)), "");
  }

  // The same covered button, now inside a padded view with its own tap handler. A tap on the
  // button is still answered, by the outer view, so the finding stays but is lowered.
  TestHost card(
      VStack({button("Details").overlay(Color(1, 1, 1, 0.02)).padding(20).onTapGesture([] {}), Spacer()}).padding(40));
  auto found = auditScreen(card);
  ASSERT_EQ(found.size(), 1u) << describe(found);
  EXPECT_EQ(found[0].kind, AuditKind::HitRegion);
  EXPECT_TRUE(found[0].lowered);
}

// A sheet covers the page under it: only what the sheet shows is audited.
TEST_F(ScreenAudit, AuditsOnlyWhatIsPresentedOnTop) {
  // The constant binding presents the sheet from the first layout. The text beneath it is pale
  // enough to be a Contrast finding, so an empty result shows that the page was left out.
  TestHost host(
      VStack({paleText(Color::hex(0xcccccc), Font::system(14)), Spacer()}).sheet(Binding<bool>::constant(true), [] {
        return AnyView(Text("Choose a time").padding(40));
      }));
  EXPECT_EQ(describe(auditScreen(host)), "");
}

}  // namespace screen_audit_test
}  // namespace platform::ui
