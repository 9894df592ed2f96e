/*
 * Draws a four-page introduction whose whole state is the selected page index and the forward
 * button's label. The top bar, the pager, the indicator capsules and the forward button are built
 * from that index on each pass through body. Swipes change it through the pager's binding, the
 * buttons by setting it, and a change updates the label. Skip and the last page's forward button
 * both end in leave.
 */
#include "account/IntroView.h"

#include "account/AccountForms.h"
#include "network/StoredKeys.h"
#include "platform/ui/controls/TabView.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {
// Index of the last entry in kIntroPages. A fifth page would also need the two loop limits of 4
// and the forward button's test against 2 changed.
constexpr int kLastIntroPage = 3;

struct IntroPage {
  const char* image;
  const char* title;
  const char* description;
};

// Array order is page order: entry 0 is shown first, and the index doubles as the tab's tag.
constexpr IntroPage kIntroPages[] = {
    {"ic_intro1", "Discover", "Find your local restaurants"},
    {"ic_intro2", "Choose Your Menu", "Select your favourite dishes"},
    {"ic_intro3", "Place Order", "Pay by card or cash"},
    {"ic_intro4", "Get Delivered", "and Enjoy"},
};
}  // namespace

AnyView OnboardView::body() const {
  return VStack({.spacing = 20},
                {Image(image.name).resizable().scaledToFit().frame({.maxWidth = kInfinity, .maxHeight = 300}),
                 AnyView(TextX{.text = title,
                               .textColor = theme::textColor(),
                               .alignment = TextAlignment::Center,
                               .font = theme::fredoka(24)}),
                 AnyView(TextX{.text = description,
                               .textColor = theme::darkTextColor(),
                               .alignment = TextAlignment::Center,
                               .font = theme::regular(14)})})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .padding(Horizontal, 40);
}

void IntroView::leave() const {
  // The flag is written before the push, so it is already stored when the postcode page is asked
  // for.
  storeAccountFlag(StoredKey::isWelcome, true);
  coordinator->push(Page::plain(PageCase::postcode));
}

AnyView IntroView::body() const {
  // The button closures run after this const method has returned, so they hold copies of the view
  // and of its state handles, not a pointer to this.
  const IntroView self = *this;
  auto tab = selectedTab;
  // Read once so that the top bar and the capsules agree on the page within one pass.
  const int selected = selectedTab.get();
  std::vector<AnyView> topBar;
  // The first page has no back button, so stepping back from page 1 lands on 0 and the index is
  // not taken below it from there.
  if (selected != 0)
    topBar.push_back(AnyView(RoundedButton{.imageName = {"ic_back"},
                                           .backgroundColor = theme::backgroundColor(),
                                           .size = 42,
                                           .buttonPressed = [tab] { tab.set(tab.get() - 1); }})
                         .accessibilityIdentifier("intro.back"));
  // The spacer is added even without a back button, which keeps Skip at the trailing edge.
  topBar.push_back(Spacer());
  // The last page needs no Skip, because its forward button already leaves.
  if (selected != kLastIntroPage) {
    // One shape serves both the clipping and the outline, so their edges match. The outline
    // ignores touches and lets taps reach the button.
    const auto pill = RoundedRectangle(25, CornerStyle::Continuous);
    topBar.push_back(AnyView(ButtonTextX{.text = "Skip",
                                         .textColor = theme::textColor(),
                                         .font = theme::medium(14),
                                         .action = [self] { self.leave(); }})
                         .frame(60, 30)
                         .clipShape(pill)
                         .overlay(pill.stroke(theme::textColor(), 1).allowsHitTesting(false))
                         .accessibilityIdentifier("intro.skip"));
  }
  std::vector<Tab> pages;
  // The tag must equal the index, since the pager selects by tag while the buttons do arithmetic
  // on the same number.
  for (int i = 0; i < 4; ++i) {
    const auto& page = kIntroPages[i];
    pages.push_back(
        Tab{.title = "",
            .tag = i,
            .content = OnboardView{.image = {page.image}, .title = page.title, .description = page.description}});
  }
  std::vector<AnyView> capsules;
  // The current page gets the wide capsule: with page 1 selected the widths are 8, 25, 8 and 8.
  for (int i = 0; i < 4; ++i)
    capsules.push_back(AnyView(Capsule().fill(i == selected ? theme::mainColor() : theme::subdarkTextColor()))
                           .frame(i == selected ? 25 : 8, 8)
                           .accessibilityIdentifier(std::string("intro.indicator.") + std::to_string(i)));
  // The label is kept as state and rewritten when the page changes, so going back from page 3 to
  // page 2 turns it into "Next" again.
  auto label = buttonText;
  return VStack({HStack(std::move(topBar))
                     .frame({.maxWidth = kInfinity, .maxHeight = 50, .alignment = alignment::trailing}),
                 Spacer(),
                 TabView(tab.binding(), std::move(pages),
                         TabViewOptions{.style = TabViewStyle::Page, .showsIndexDots = true})
                     .onChange<int>(
                         selected, [label](const int& now) { label.set(now == kLastIntroPage ? "Get Start" : "Next"); })
                     .accessibilityIdentifier("intro.pages"),
                 HStack({Spacer(), HStack(std::move(capsules)), Spacer()}), Spacer(),
                 HStack({Spacer(), Button(AnyView(TextX{.text = buttonText.get(),
                                                        .textColor = colors::white,
                                                        .font = theme::fredoka(16)})
                                              .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                                              .frame(100, 45)
                                              .background(theme::mainColor())
                                              .clipShape(RoundedRectangle(25, CornerStyle::Continuous)),
                                          [self, tab] {
                                            // The index is read at the time of the tap. From page
                                            // 2 the test fails and the tap moves to page 3; from
                                            // page 3 it passes and the tap leaves.
                                            if (tab.get() > 2)
                                              self.leave();
                                            else
                                              tab.set(tab.get() + 1);
                                          })
                                       .accessibilityIdentifier("intro.forward")})
                     .frame({.maxWidth = kInfinity})})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .padding(EdgeInsets{0, 10, 10, 10})
      .background(AnyView(colors::white).ignoresSafeArea())
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("IntroView");
}

}  // namespace yumbora
