// The form's owner, order-receiving, offer and agreement pages.
#include "help/BusinessDetailsView.h"
#include "help/PartnerAgreementText.h"
#include "ui/Decorations.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace partner_form;

namespace {

// Builds one white-space-padded card: a title over five rows with the same text, each starting
// with a blank circle image. The padding passed in goes on before the card background is wrapped
// round the content, so it is space inside the card; the horizontal 10 is added afterwards and
// keeps the card off the screen edges.
AnyView offerCard(const std::string& title, bool free, double innerPadding, const std::string& identifier) {
  std::vector<AnyView> rows;
  for (int index = 0; index < 5; ++index) {
    // The list is made anew on each pass because its items are moved into the row's stack at the
    // end of the pass.
    std::vector<AnyView> items = {
        Image("ic_circledarkblank").resizable().frame(20, 20),
        TextX{.text = "Our partner app to manage orders", .textColor = theme::textColor(), .font = theme::regular(14)},
        Spacer()};
    // Added after the Spacer, which takes up the free width, so "FREE" sits at the trailing edge
    // of the row.
    if (free) items.push_back(TextX{.text = "FREE", .textColor = theme::textColor(), .font = theme::medium(14)});
    rows.push_back(AnyView(HStack({.alignment = Center, .spacing = 8}, std::move(items))).id(index));
  }
  AnyView card = VStack({.alignment = Center},
                        {AnyView(TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(20)})
                             .padding(Bottom, 10),
                         VStack({.alignment = Center}, std::move(rows))})
                     .padding(innerPadding);
  return CardShadowBackground(card).padding(Horizontal, 10).accessibilityIdentifier(identifier);
}

}  // namespace

AnyView BusinessDetailsView::ownerDetailsPage() const {
  // The button's action keeps a copy of the view rather than `this`, so it does not depend on this
  // object still existing when the tap comes. The copy is const, so toggleOwnerCheck has to be a
  // const method that changes state through the handles the view holds. The four text boxes need
  // no such copy: each is given a binding to its own field.
  const BusinessDetailsView self = *this;
  return Group(
      {labelledTextBox("First Name", "Enter your first name", firstName.binding(), "partner.firstName"),
       labelledTextBox("Last Name", "Enter your last name", lastName.binding(), "partner.lastName"),
       labelledTextBox("Email address", "Enter your email address", emailAddress.binding(), "partner.email"),
       labelledTextBox("Phone Number", "Enter your phone number", phoneNumber.binding(), "partner.phone"),
       AnyView(HStack({.alignment = Top},
                      {Button(Image(ownerCheckImage()), [self] { self.toggleOwnerCheck(); })
                           .frame(15, 15)
                           .accessibilityIdentifier(isBusinessOwner.get() ? "partner.owner.ticked" : "partner.owner"),
                       TextX{.text = "Are you the business owner or a person in control of the business? ",
                             .textColor = theme::textColor(),
                             .font = theme::medium(13)},
                       Spacer()}))
           .padding(Leading, kBackSwipeClearance)
           .padding(Vertical, kStandardPadding),
       Spacer()});
}

AnyView BusinessDetailsView::receiveOrdersPage() const {
  return VStack({.alignment = Center}, {VStack({.alignment = Center, .spacing = 8},
                                               {TextX{.text = "How would you like to receive orders?",
                                                      .textColor = theme::textColor(),
                                                      .font = theme::medium(20)},
                                                TextX{.text = "Please select from one of the options below.",
                                                      .textColor = theme::subdarkTextColor(),
                                                      .font = theme::regular(14)}}),
                                        VStack({.alignment = Center}, {})})
      .padding(Vertical, kStandardPadding);
}

// Both cards come from offerCard and differ in title, inner padding, identifier and the flag that
// adds "FREE" to the rows of the second. The closing Spacer takes the remaining height, which
// keeps the cards at the top of the page.
AnyView BusinessDetailsView::partnerOfferPage() const {
  return VStack({.alignment = Center, .spacing = 24},
                {offerCard("What you’ll get", false, 10, "partner.offer.get"),
                 offerCard("What you’ll set", true, kStandardPadding, "partner.offer.set"), Spacer()})
      .padding(Top, kStandardPadding);
}

AnyView BusinessDetailsView::agreementPage() const {
  const BusinessDetailsView self = *this;
  // The lower layer of the page: the title, and the agreement text in a scroller of its own, so
  // the title stays in place while the clauses move. The text constant is a string_view and is
  // copied into the string the text view holds.
  AnyView main =
      VStack(
          {.alignment = Center},
          {AnyView(
               TextX{.text = "Yumbora Partner Agreement", .textColor = theme::textColor(), .font = theme::medium(20)})
               .padding(Vertical, 20),
           ScrollView({.showsIndicators = true},
                      AnyView(TextX{.text = std::string(kPartnerAgreementText),
                                    .textColor = theme::textColor(),
                                    .font = theme::medium(14)})
                          .padding(10)
                          // The footer lies over the end of the scroller; the last clauses can still be read.
                          .padding(Bottom, 200))
               .accessibilityIdentifier("partner.agreement"),
           Spacer()})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
  // Read once, so that the tick's identifier, the submit button's colour and its disabled state
  // agree within one pass of body building.
  const bool agreed = isAgreement.get();
  // The footer is collected in display order: the tick with its sentence, the notice if it is
  // shown, then the submit button. The scroller's bottom padding of 200 is a fixed number and is
  // not measured from this footer, so whoever makes the footer taller has to raise it too, or the
  // last clauses stay covered.
  std::vector<AnyView> footer = {
      AnyView(
          HStack({.alignment = Center},
                 {Button(Image(agreementCheckImage()), [self] { self.toggleAgreementCheck(); })
                      .frame(20, 20)
                      .accessibilityIdentifier(agreed ? "partner.agreement.ticked" : "partner.agreement.check"),
                  TextX{.text = "By signing up on the app, you acknowledge that you have read, understood, and agree "
                                "to all the terms & conditions set out in the Yumbora Partner Agreement.",
                        .textColor = theme::textColor(),
                        .font = theme::medium(12)},
                  Spacer()}))
          .fixedSize(false, true)
          .padding(kStandardPadding)};
  // The notice is left out of the list altogether while the flag is off, so it takes no space
  // between the tick and the button.
  if (isSubmitNoticeShown.get())
    footer.push_back(AnyView(TextX{.text = std::string(kPartnerApplicationNotice),
                                   .textColor = theme::mainColor(),
                                   .alignment = TextAlignment::Center,
                                   .font = theme::medium(13)})
                         .fixedSize(false, true)
                         .padding(Horizontal, kStandardPadding)
                         .accessibilityIdentifier("partner.notice"));
  // Submitting is possible only while the agreement is ticked; taking the tick away disables the
  // button again. The background is chosen from the same flag, so the colour shows which state the
  // button is in.
  footer.push_back(AnyView(Button(actionButtonLabel("Confirm & Submit")
                                      .padding(EdgeInsets{12, 20, 12, 20})
                                      .background(agreed ? theme::mainColor() : theme::darkTextColor())
                                      .clipShape(Capsule()),
                                  [self] { self.submitApplication(); }))
                       .disabled(!agreed)
                       .accessibilityIdentifier("partner.submit")
                       .padding(Top, kStandardPadding));
  // The white background hides the agreement text that scrolls beneath the bar, and it runs on
  // past the safe area so that no text shows below the bar either.
  AnyView bar = VStack({.alignment = Center}, std::move(footer))
                    .padding(Vertical, kStandardPadding)
                    .background(AnyView(colors::white).ignoresSafeArea());
  // Later children are drawn on top, so the bar has to come after the scroller to cover it and
  // receive the taps.
  return ZStack({.alignment = alignment::bottomLeading}, {main, bar});
}

}  // namespace yumbora
