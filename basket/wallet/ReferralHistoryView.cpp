/*
 * Shows the referral list held by the profile view model, or a centred message when that list is
 * empty. Appearing on screen starts fetchReferrals(), and body() turns whatever the list holds at
 * that moment into rows through referralHistoryRow(). A row takes its texts and chip colour from
 * the record alone, with the status, money and date rules kept in wallet_rules, so it can be built
 * without the screen.
 */
#include "basket/wallet/ReferralHistoryView.h"

#include "basket/wallet/WalletRules.h"
#include "basket/wallet/WalletStyle.h"
#include "platform/ui/UI.h"
#include "ui/HeaderView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;
namespace rules = wallet_rules;

// Builds a row in two lines: picture, names and status chip above, reward and date below. The chip
// prints the status exactly as received, and only its colour and accessibility identifier depend
// on the accepted test, so "ACCEPTED" keeps its capitals and still turns green.
AnyView referralHistoryRow(const RefferralModel& referral) {
  const bool accepted = rules::isAcceptedReferral(referral.status);
  AnyView status = AnyView(text(referral.status, theme::textColor(), "Gilroy-Regular", 14))
                       .padding(Edge::Vertical)
                       .padding(Edge::Horizontal, 20)
                       .background(AnyView(accepted ? colors::green.opacity(0.3) : named("darkorang")))
                       .cornerRadius(25)
                       .accessibilityIdentifier(accepted ? "referral.status.accepted" : "referral.status.other");
  std::vector<AnyView> bottom;
  // A zero amount leaves out the whole "Received" block instead of showing "£0". The spacer that
  // follows is added in either case, so the date stays at the trailing edge with or without a
  // reward on the left.
  if (referral.receiveAmount != 0)
    bottom.push_back(VStack({.alignment = Leading}, {text("Received", theme::textColor(), "Gilroy-Medium", 14),
                                                     AnyView(text(rules::wholeMoneyText(referral.receiveAmount),
                                                                  theme::textColor(), "Gilroy-SemiBold", 16))
                                                         .padding(Edge::Vertical, 14)
                                                         .padding(Edge::Horizontal, 16)
                                                         .background(AnyView(theme::backgroundColor()))
                                                         .cornerRadius(25)}));
  bottom.push_back(Spacer());
  // A date that cannot be read gives no value, and the row is then drawn without one.
  if (auto date = rules::shortDateText(referral.created))
    bottom.push_back(text(*date, theme::darkTextColor(), "Gilroy-Medium", 14));
  return VStack(
             {.alignment = Leading},
             {HStack(
                  {.alignment = Center, .spacing = 16},
                  {Image("ic_restaurant1").resizable().frame(50, 50),
                   // A long user name is one word that cannot wrap: it is cut rather than push the chip out.
                   VStack({.alignment = Leading},
                          {AnyView(text(referral.firstName + " " + referral.lastName, theme::textColor(),
                                        "Gilroy-SemiBold", 18))
                               .lineLimit(1),
                           AnyView(text(referral.username, theme::darkTextColor(), "Gilroy-Medium", 16)).lineLimit(1)})
                       .layoutPriority(1),
                   Spacer(), AnyView(status).fixedSize()}),
              HStack({.alignment = Center}, std::move(bottom))})
      .padding(2)
      .accessibilityIdentifier("referral." + std::to_string(referral.id));
}

AnyView ReferralHistoryView::body() const {
  auto vm = profileVM.object();
  const auto presentation = presentationMode.get();
  const auto& referrals = vm->arrRefferal.get();
  AnyView area;
  // The message depends on the list alone, not on whether a fetch is running.
  if (referrals.empty()) {
    area = AnyView(text("There doesn't seem to be any referrals in your referral history.", theme::textColor(),
                        "Gilroy-Medium", 16, TextAlignment::Center))
               .padding(Edge::Horizontal, 30)
               .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
               .accessibilityIdentifier("referral.empty");
  } else {
    std::vector<AnyView> rows;
    // Entries may be null and are skipped before they are dereferenced. The referral's own id
    // identifies the row, so rows keep their identity when a new fetch changes the order.
    for (const auto& referral : referrals)
      if (referral) rows.push_back(referralHistoryRow(*referral).id(referral->id));
    // The frame fills the area and aligns to the top, so a short list starts under the header
    // instead of floating in the middle.
    area = ScrollView(ScrollOptions{.showsIndicators = false},
                      VStack({.alignment = Center, .spacing = 16}, std::move(rows)))
               .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading});
  }
  return VStack({.alignment = Leading}, {HeaderView(HeaderTypes::normalWithLiner, "Referral History",
                                                    [presentation] { presentation.dismiss(); }),
                                         area.padding(Edge::Top), Spacer()})
      .padding(Edge::Horizontal, 10)
      .navigationBarBackButtonHidden(true)
      .onAppear([vm] { vm->fetchReferrals(); })
      .accessibilityIdentifier("ReferralHistoryView");
}

}  // namespace yumbora
