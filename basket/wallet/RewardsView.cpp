/*
 * Draws the loyalty and referral screen and carries out its actions. Points and referral code come
 * from the stored user record, while the line under the bar comes from the view model, which
 * fetchRewards() feeds each time the screen appears. Both ways of sharing use the text from
 * referralShareText(), one inside a messaging link and the other in a share sheet opened by
 * isPresentShareSheet. The remaining actions push a page on the coordinator. Buttons capture a
 * copy of the view, since they run after the method that built them has returned.
 */
#include "basket/wallet/RewardsView.h"

#include "app/AppStoreLinks.h"
#include "basket/wallet/WalletRules.h"
#include "basket/wallet/WalletStyle.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Number.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/UI.h"
#include "platform/ui/uikit/Pasteboard.h"
#include "ui/ActivityViewController.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using wallet_style::named;
using wallet_style::text;
namespace rules = wallet_rules;

std::string RewardsLinks::appStoreLink() { return AppStoreLinks::productPage(); }
std::string RewardsLinks::playStoreLink() { return "https://play.yumbora.test/store/apps/details?id=com.yumbora"; }
std::string RewardsLinks::messagingShareBase() { return "https://wa.me/"; }
std::string RewardsLinks::webSite() { return "https://" + webSiteHost(); }
// The one place that names the site: webSite() puts the scheme in front, inviteFriendsPage() adds
// a path to that, and the loyalty card shows the bare host as its link text. A change here moves
// all three together.
std::string RewardsLinks::webSiteHost() { return "www.yumbora.test"; }
std::string RewardsLinks::inviteFriendsPage() { return webSite() + "/account/invite-friends"; }

namespace {

// A query value: everything but the unreserved characters and ":/?@" is escaped, so "&", "=" and "+" in the
// text cannot end the value.
std::string rewardsQueryValue(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string encoded;
  // Works byte by byte, so a character that UTF-8 stores in several bytes becomes several escapes.
  // The unsigned type matters: std::isalnum must not get a negative value, and a signed byte above
  // 127 would give a negative index into kHex.
  for (unsigned char c : text) {
    if (std::isalnum(c) || std::string_view("-._~:/?@").find(static_cast<char>(c)) != std::string_view::npos) {
      encoded.push_back(static_cast<char>(c));
    } else {
      // The high four bits give the first digit and the low four the second. A space is 0x20, so 2
      // and 0 make "%20"; a line break is 0x0A and becomes "%0A", which keeps the share text's
      // separate lines inside one link.
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 15]);
    }
  }
  return encoded;
}

// Reads the stored user anew on each call, so the card, the copy action and the share text follow
// a changed record without any state of their own. Without a stored user the code is empty, and
// callers use it as it is.
std::string storedReferralCode() {
  auto user = StoredValues::userData();
  return user ? user->referralCode : std::string();
}

// The label is stretched to full width inside the button, so the row as a whole is the button's
// label. The title has layout priority over the spacer and takes the width it needs first.
AnyView rewardsLink(const std::string& title, std::function<void()> action, const std::string& identifier) {
  return Button(HStack({.alignment = Center},
                       {AnyView(text(title, theme::textColor(), "Gilroy-Medium", 18)).layoutPriority(1), Spacer(),
                        Image("ic_rightArrow")})
                    .frame({.maxWidth = kInfinity}),
                std::move(action))
      .accessibilityIdentifier(identifier);
}

}  // namespace

// Static because the share sheet's builder calls it without capturing a view. Both share paths go
// through here, so the wording cannot differ between them.
std::string RewardsView::referralShareText() {
  return rules::referralShareText(storedReferralCode(), RewardsLinks::appStoreLink(), RewardsLinks::playStoreLink());
}

// Asks the service for the rewards record with a GET and an empty JSON object. The callback holds
// vm and not the view, so it can finish without the view that started it. The record is passed on
// as it came, empty or not, together with the message, and onRewardsResponse() decides what to do
// with it.
void RewardsView::fetchRewards() const {
  auto vm = profileVM.object();
  APIManager().requestBuilder<RewardsModel>(
      platform::foundation::Json::object(), std::nullopt, {}, AppConstants::apiBase() + "rewards/", HTTPMethod::GET,
      BodyType::formURLEncoded, false,
      [vm](std::string message, std::optional<RewardsModel> record, std::optional<platform::foundation::Json>) {
        // Screen state is changed on the main queue, so the answer is handed over before the view
        // model is touched. Message and record are moved into this second closure because it may
        // run after the callback's own parameters are gone.
        platform::foundation::DispatchQueue::main().async(
            [vm, message = std::move(message), record = std::move(record)] { vm->onRewardsResponse(message, record); });
      });
}

void RewardsView::copyReferralCode() const { uikit::Pasteboard::general().setString(storedReferralCode()); }

void RewardsView::shareWithMessagingApp() const {
  // The text has to be escaped before it is joined to the link. It holds spaces, line breaks and
  // two store links; "Signup with my" goes in as "Signup%20with%20my".
  const std::string link = RewardsLinks::messagingShareBase() + "?text=" + rewardsQueryValue(referralShareText());
  auto& opener = platform::services::ExternalOpener::shared();
  // When the system reports that nothing can open the link, the tap ends here without a message.
  if (!opener.canOpen(link)) return;
  opener.open(link);
}

void RewardsView::openReferralHistory() const { coordinator.object()->push(Page::plain(PageCase::referalhistory)); }

void RewardsView::openReferralsPage() const {
  // This page and the web site open inside the app through the coordinator, unlike the messaging
  // link, which is handed to the external opener.
  coordinator.object()->push(Page::webkitview(RewardsLinks::inviteFriendsPage(), std::nullopt));
}

void RewardsView::openWebSite() const {
  coordinator.object()->push(Page::webkitview(RewardsLinks::webSite(), std::nullopt));
}

AnyView RewardsView::pointsBlock() const {
  // A missing user and a user with zero points are kept apart here. Both print zero, but without a
  // user the bar is a ProgressView with no value, while zero points give a bar at 0 of 100.
  const auto points = rules::loyaltyPoints(StoredValues::userData());
  const double balance = points.value_or(0.0);
  return VStack({.alignment = Leading, .spacing = 8},
                {AnyView(HStack({.alignment = Bottom, .spacing = 0},
                                {text(platform::foundation::doubleText(balance), theme::mainColor(), "Gilroy-Bold", 18),
                                 text("/100", theme::textColor(), "Gilroy-Bold", 18),
                                 text(" Points", theme::textColor(), "Gilroy-Regular", 16)}))
                     .accessibilityIdentifier("rewards.points"),
                 AnyView(points ? ProgressView(std::min(balance, 100.0), 100) : ProgressView())
                     .tint(theme::mainColor())
                     .frame({.maxWidth = kInfinity}),
                 AnyView(text(profileVM->lblPointsDesc.get(), colors::black, "Gilroy-Regular", 16))
                     .padding(Edge::Top, 5)
                     .accessibilityIdentifier("rewards.line")})
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
}

// Assembles the code with its copy button and the two share buttons. The code on the button and
// the one copied are read separately, the first at build time and the second at the tap, so a tap
// copies what is stored at that moment.
AnyView RewardsView::referralCard() const {
  const auto self = *this;
  AnyView copy =
      Button(HStack({.alignment = Center, .spacing = 8},
                    {text(storedReferralCode(), theme::mainColor(), "Gilroy-Bold", 16),
                     Image("ic_copy").renderingMode(RenderingMode::Template).foregroundColor(theme::mainColor())})
                 .padding(Edge::Vertical, 8)
                 .padding(Edge::Horizontal, 16)
                 .background(AnyView(theme::backgroundColor()))
                 .cornerRadius(25),
             [self] { self.copyReferralCode(); })
          .accessibilityIdentifier("rewards.copy");
  // The outline is laid over the finished button, so it must let touches through or it would take
  // taps meant for the button.
  AnyView messaging = AnyView(ButtonX{.textColor = colors::black,
                                      .font = theme::medium(16),
                                      .image = ImageResource{"ic_whatsapp"},
                                      .height = 50,
                                      .action = [self] { self.shareWithMessagingApp(); }})
                          .frame({.height = 50, .maxWidth = kInfinity})
                          .overlay(AnyView(Capsule().stroke(colors::black, 1)).allowsHitTesting(false))
                          .accessibilityIdentifier("rewards.shareMessaging");
  // This button only raises the flag; the sheet attached in body() watches it and builds its
  // content. The background is applied before the capsule clip, so the fill is cut to the same
  // shape.
  AnyView shareSheet = AnyView(ButtonX{.textColor = colors::white,
                                       .font = theme::medium(16),
                                       .image = ImageResource{"ic_sharewhite"},
                                       .height = 50,
                                       .action = [self] { self.isPresentShareSheet.set(true); }})
                           .frame({.height = 50, .maxWidth = kInfinity})
                           .background(AnyView(theme::textColor()))
                           .clipShape(Capsule())
                           .accessibilityIdentifier("rewards.share");
  return VStack({.alignment = Center, .spacing = 20},
                {text("Your Referral Code", theme::textColor(), "Gilroy-Medium", 18),
                 HStack({.alignment = Center, .spacing = 8},
                        {text("USE CODE:", theme::darkTextColor(), "Gilroy-Regular", 18), copy}),
                 AnyView(text("Get Rewards when you refer a friend and they place an order", theme::darkTextColor(),
                              "Gilroy-Regular", 18, TextAlignment::Center))
                     .fixedSize(false, true),
                 HStack({.alignment = Center, .spacing = 34}, {messaging, shareSheet})})
      .padding()
      .frame({.maxWidth = kInfinity})
      .background(AnyView(colors::white))
      .cornerRadius(16)
      .shadow(colors::gray.opacity(0.2), 3)
      .overlay(AnyView(RoundedRectangle(16).stroke(colors::gray.opacity(0.3), 0.5)).allowsHitTesting(false));
}

AnyView RewardsView::links() const {
  const auto self = *this;
  return VStack({.spacing = 16},
                {rewardsLink(
                     "See Referral History", [self] { self.openReferralHistory(); }, "rewards.history"),
                 rewardsLink(
                     "See How Referrals Work", [self] { self.openReferralsPage(); }, "rewards.howItWorks")})
      .frame({.maxWidth = kInfinity});
}

AnyView RewardsView::loyaltyCard() const {
  const auto self = *this;
  return VStack({.alignment = Center, .spacing = 16},
                {text("How loyalty points work", theme::textColor(), "Gilroy-Medium", 18),
                 text("You can earn loyalty points by placing orders online or on the app. You can also earn by "
                      "referring your friends to download and order from the Yumbora app.",
                      theme::darkTextColor(), "Gilroy-Regular", 16, TextAlignment::Center),
                 text("For any queries, please email us at", theme::darkTextColor(), "Gilroy-Regular", 16,
                      TextAlignment::Center),
                 Button(TextX{.text = RewardsLinks::webSiteHost(),
                              .textColor = theme::mainColor(),
                              .font = theme::medium(16),
                              .showUnderLine = true},
                        [self] { self.openWebSite(); })
                     .accessibilityIdentifier("rewards.webSite")})
      .padding()
      .frame({.maxWidth = kInfinity})
      .overlay(AnyView(RoundedRectangle(16).stroke(theme::darkTextColor(), 1)).allowsHitTesting(false));
}

// Stacks the header over one scrolling column holding the four blocks and the closing terms line.
// The sheet and the appear action are attached to the outermost view, outside the scroll view, so
// scrolling does not affect them.
AnyView RewardsView::body() const {
  const auto self = *this;
  const auto presentation = presentationMode.get();
  AnyView content =
      VStack({.alignment = Leading},
             {HeaderView(HeaderTypes::normalWithLiner, "Loyalty Points", [presentation] { presentation.dismiss(); }),
              ScrollView(
                  ScrollOptions{.showsIndicators = false},
                  VStack({.alignment = Center, .spacing = 24}, {pointsBlock(), referralCard(), links(), loyaltyCard(),
                                                                text("All discounts are subject to terms & conditions.",
                                                                     theme::darkTextColor(), "Gilroy-Regular", 14)})
                      .frame({.maxWidth = kInfinity})
                      .padding(Edge::Bottom, 100))})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
          .padding(Edge::Horizontal, 10);
  return content
      .navigationBarBackButtonHidden(true)
      // The share sheet's few rows rest at half height, as the system's own share sheet does.
      .sheet(
          isPresentShareSheet.binding(),
          [] {
            // The text is made when the sheet's content is built, not when body() runs, so it
            // carries the referral code stored at that point.
            return AnyView(ActivityViewController({std::any(referralShareText())},
                                                  std::vector<uikit::ActivityType>{uikit::ActivityType::airDrop()}));
          },
          SheetOptions{.detents = {Detent::medium(), Detent::large()}})
      .onAppear([self] { self.fetchRewards(); })
      .accessibilityIdentifier("RewardsView");
}

}  // namespace yumbora
