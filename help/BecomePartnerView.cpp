/*
 * Builds a short introduction for restaurants that leads on to the business details form. One
 * number, currentTab, drives the whole screen: 0 is the welcome page and 1 to 4 are the benefit
 * pages, and it also picks the colours and the button texts. The buttons only change state through
 * advance and goBack, and body reads that state to choose what to show. The last step sets a flag
 * that the navigation link is bound to.
 */
#include "help/BecomePartnerView.h"

#include "help/BusinessDetailsView.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The highest tab, equal to the number of entries in kBenefitPages because tab 0 is the welcome
// page. Adding a benefit means raising this too, or its page is never reached.
constexpr int kLastIntroPage = 4;

struct BenefitPage {
  const char* image;
  const char* title;
  const char* description;
};

// Shown in this order, entry 0 on tab 1 and entry 3 on tab 4. An empty image name is allowed and
// gives a page of text alone.
constexpr BenefitPage kBenefitPages[] = {
    {"ic_freelisting", "Free Listing",
     "Get listed on the Yumbora platform for free and let your customers order away."},
    {"", "No Contract, Rental or Commitment",
     "We won’t tie you into any long term contracts or ask for rental, simply sign up and start taking orders."},
    {"ic_ownwebsite", "Your own website & app for free!",
     "Making a website & mobile app can be costly, which is why we provide one for you, completely free, to get you "
     "up & running."},
    {"ic_welcome", "Only 5% Commission",
     "That’s all we charge on the orders you receive from our platforms. No extra or hidden costs involved."},
};

// Black at 20% opacity, so it darkens the main colour beneath it and does not hide it.
const Color kDimmed = Color::rgb(0, 0, 0, 0.2);

}  // namespace

// Draws one benefit page, white text on the main colour, from the three values it was made with.
AnyView BecomeIntroView::body() const {
  std::vector<AnyView> items;
  // The image is left out altogether when its name is empty, as for the "No Contract" page, so the
  // list is built step by step.
  if (!imgIcon.get().empty()) items.push_back(Image(imgIcon.get()));
  // Title and description sit in a stack of their own, so the spacing of 10 applies between them
  // and the top padding of 20 sets the pair off from the image.
  items.push_back(AnyView(VStack({.alignment = Center, .spacing = 10},
                                 {TextX{.text = title.get(), .textColor = colors::white, .font = theme::bold(20)},
                                  AnyView(TextX{.text = description.get(),
                                                .textColor = colors::white,
                                                .alignment = TextAlignment::Center,
                                                .font = theme::regular(14)})
                                      .padding(Horizontal, kStandardPadding)}))
                      .padding(Top, 20));
  // The frame grows to all the room offered before the background is added, so the colour fills
  // the page and not just the area behind the text.
  return VStack({.alignment = Center}, std::move(items))
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(theme::mainColor()).ignoresSafeArea());
}

// Moves one tab on, and on the last one opens the next screen instead: from 3 the tab becomes 4,
// and from 4 it stays while the flag is set. This bound also keeps body's index into kBenefitPages
// in range.
void BecomePartnerView::advance() const {
  if (currentTab.get() >= kLastIntroPage)
    isNavigationBusiness = true;
  else
    currentTab = currentTab.get() + 1;
}

// Returns to the welcome page from any benefit page, so tab 3 goes to 0 and not to 2. On the
// welcome page it calls the function held in presentationMode.
void BecomePartnerView::goBack() const {
  if (currentTab.get() != 0)
    currentTab = 0;
  else
    presentationMode.get()();
}

// The page for tab 0, drawn in the main colour because body leaves the background clear there. The
// closing spacer takes the spare height and keeps the content at the top.
AnyView BecomePartnerView::welcomePage() const {
  return VStack(
      {.alignment = Center, .spacing = 24},
      {VStack({.alignment = Center},
              {TextX{.text = "Let’s partner up!", .textColor = theme::mainColor(), .font = theme::fredoka(28)},
               AnyView(ZStack({AnyView(Image("ic_welcomeshadow")).padding(Top, -35), Image("ic_welcome")}))
                   .padding(Vertical, 30),
               AnyView(TextX{.text = "Join the Yumbora family and get your restaurant listed for free!",
                             .textColor = theme::mainColor(),
                             .alignment = TextAlignment::Center,
                             .font = theme::bold(16)})
                   .padding(Horizontal, 20)
                   .padding(Vertical, kStandardPadding)}),
       Spacer()});
}

AnyView BecomePartnerView::body() const {
  // The button actions capture this copy by value, as they may run after body has returned and
  // must not hold a pointer to this object.
  const BecomePartnerView self = *this;
  // Read once, so the page, colours and button text chosen below all agree on the same tab.
  const int tab = currentTab.get();
  const bool welcome = tab == 0;

  // Template rendering lets the icon take the foreground colour: black on the welcome page, white
  // on the coloured ones.
  std::vector<AnyView> bar = {AnyView(Button(AnyView(Image("ic_leftArrow").renderingMode(RenderingMode::Template))
                                                 .foregroundColor(welcome ? colors::black : colors::white),
                                             [self] { self.goBack(); }))
                                  .frame(42, 42)
                                  .background(welcome ? theme::backgroundColor() : kDimmed)
                                  .clipShape(RoundedRectangle(20, CornerStyle::Continuous))
                                  .accessibilityIdentifier("partnerIntro.back"),
                              Spacer()};
  if (!welcome)
    bar.push_back(
        AnyView(ButtonTextX{.text = "Skip", .textColor = colors::black, .font = theme::medium(16), .action = [] {}})
            .frame(70, 35)
            .background(colors::white)
            .clipShape(Capsule())
            .accessibilityIdentifier("partnerIntro.skip"));

  AnyView page;
  if (welcome) {
    page = welcomePage();
  } else {
    // The welcome page took the other branch, so tab is at least 1 here: tab 1 reads entry 0 and
    // tab 4 reads entry 3.
    const auto& benefit = kBenefitPages[tab - 1];
    page = BecomeIntroView(benefit.image, benefit.title, benefit.description);
  }
  // Both the id and the accessibility name follow the tab, "partnerIntro.page.2" for tab 2, so
  // each page is told apart from the one before.
  std::vector<AnyView> column = {AnyView(HStack({.alignment = Center}, std::move(bar)))
                                     .padding(Horizontal, 10)
                                     .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
                                 AnyView(page)
                                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                                     .id(tab)
                                     .accessibilityIdentifier("partnerIntro.page." + std::to_string(tab))};
  if (!welcome) {
    std::vector<AnyView> dots;
    for (int index = 0; index < 4; ++index) {
      if (index == tab)
        dots.push_back(AnyView(RoundedRectangle(5, CornerStyle::Continuous).fill(colors::white))
                           .frame(25, 10)
                           .accessibilityIdentifier("partnerIntro.dot.bar"));
      else
        dots.push_back(AnyView(Circle().fill(index == 0 ? theme::mainColor() : kDimmed)).frame(10, 10));
    }
    column.push_back(AnyView(HStack({.alignment = Center, .spacing = 5}, std::move(dots))).padding(Vertical, 10));
  }
  // The link has no label of its own: the button walks the pages, and the link follows the flag it sets.
  column.push_back(AnyView(ZStack({NavigationLink(EmptyView(), isNavigationBusiness.binding(),
                                                  [] { return AnyView(BusinessDetailsView()); }),
                                   AnyView(ButtonTextX{.text = welcome ? "Get Started" : "Continue",
                                                       .textColor = welcome ? colors::white : theme::mainColor(),
                                                       .font = theme::semiBold(16),
                                                       .action = [self] { self.advance(); }})
                                       .frame(120, 45)
                                       .background(welcome ? theme::mainColor() : colors::white)
                                       .clipShape(Capsule())
                                       .accessibilityIdentifier("partnerIntro.next")}))
                       .padding(Bottom, 50));
  // The main colour is set here as well as on the benefit page, since the bar above and the button
  // below lie outside that page. The built-in back button is hidden because the bar has its own,
  // which goes through goBack.
  return VStack({.alignment = Center}, std::move(column))
      .background(AnyView(welcome ? colors::clear : theme::mainColor()).ignoresSafeArea())
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("BecomePartnerView");
}

}  // namespace yumbora
