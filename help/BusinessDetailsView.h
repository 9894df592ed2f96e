#pragma once

#include <set>
#include <string>

#include "help/PartnerAnswers.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The become-a-partner application: six pages one at a time (business, restaurant, owner, order receiving,
// offer, agreement), moved on by "Next", each with its header title, over a progress bar; the picker sheets of
// the first two pages; and the confirmation before the application is handed in. The answers live in the form's
// state while it is on screen and go with it; nothing is stored or sent.
struct BusinessDetailsView : platform::ui::View<BusinessDetailsView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<double> progressValue{partner::kProgressValue};
  platform::ui::State<std::string> companyType{std::string(partner::kNoCompanyType)};
  platform::ui::State<std::string> companyName{"Limited Company"};
  platform::ui::State<std::string> buildingNumber{""};
  platform::ui::State<std::string> businesspostcode{""};
  platform::ui::State<std::string> registrationMobileNumber{""};
  platform::ui::State<std::string> selectionAddress{std::string(partner::kAddressesFound)};
  platform::ui::State<PresentSheetType> sheetType{PresentSheetType::none};
  platform::ui::State<bool> isPresentCompanyNameView{false};
  platform::ui::State<bool> isPresentBusinessAddressView{false};
  platform::ui::State<bool> isTradingNameChange{false};
  platform::ui::State<std::string> buusinesstradingName{""};
  platform::ui::State<std::string> buusinesstradingNumber{""};
  platform::ui::State<std::string> buusinesstradingpostcode{""};
  platform::ui::State<int> selectionTab{0};
  platform::ui::State<std::string> headerTitle{partner::formTitle(0)};
  platform::ui::State<std::string> firstName{""};
  platform::ui::State<std::string> lastName{""};
  platform::ui::State<std::string> emailAddress{""};
  platform::ui::State<std::string> phoneNumber{""};
  // The owner question's answer, apart from the trading-name question's.
  platform::ui::State<bool> isBusinessOwner{false};
  platform::ui::State<std::string> receiveOrderSelect{""};
  platform::ui::State<bool> isAgreement{false};
  platform::ui::State<std::set<int>> selectionCusiness{};
  platform::ui::State<int> selectionNumberOfLocation{0};
  platform::ui::State<std::string> selectionDeliverProvide{""};
  platform::ui::State<bool> isPresentCusinessView{false};
  platform::ui::State<bool> isPresentNumberOfLocationView{false};
  platform::ui::State<bool> isPresentDeliveryView{false};
  platform::ui::State<bool> isPresentSubmitPopup{false};
  platform::ui::State<std::string> customAlertIMG{""};
  // Set by the confirmation's "Confirm": the form says where applications are taken and keeps the answers.
  platform::ui::State<bool> isSubmitNoticeShown{false};

  platform::ui::AnyView body() const;

  void goToNextPage() const;
  void updateHeaderTitle(int page) const;
  void dismissForm() const;
  void toggleTradingNameCheck() const;
  std::string tradingNameCheckImage() const;
  void toggleOwnerCheck() const;
  std::string ownerCheckImage() const;
  void toggleAgreementCheck() const;
  std::string agreementCheckImage() const;
  void submitApplication() const;

  platform::ui::AnyView businessPage() const;
  platform::ui::AnyView restaurantPage() const;
  platform::ui::AnyView ownerDetailsPage() const;
  platform::ui::AnyView receiveOrdersPage() const;
  platform::ui::AnyView partnerOfferPage() const;
  platform::ui::AnyView agreementPage() const;

private:
  platform::ui::AnyView pageContainer() const;
  platform::ui::AnyView bottomBar() const;
  platform::ui::AnyView withSheets(platform::ui::AnyView form) const;
};

// What the form says once an application is confirmed, since the app cannot take one in.
inline constexpr std::string_view kPartnerApplicationNotice =
    "We can't take partner applications in the app yet. Your answers are still here: please send them to us "
    "through the support chat (Help, then Contact Yumbora) and our partner team will get back to you.";

// The form's shared building blocks, for its pages.
namespace partner_form {
// A pushed page takes touches in a strip along its leading edge for the back swipe; small check boxes sit clear
// of it.
inline constexpr double kBackSwipeClearance = 10;
platform::ui::AnyView fieldLabel(const std::string& text);
platform::ui::AnyView textBox(const std::string& placeholder, platform::ui::Binding<std::string> text,
                              const std::string& identifier);
platform::ui::AnyView labelledTextBox(const std::string& label, const std::string& placeholder,
                                      platform::ui::Binding<std::string> text, const std::string& identifier);
platform::ui::AnyView selectionBox(const std::string& label, platform::ui::AnyView value,
                                   platform::ui::Binding<bool> flag, const std::string& identifier);
platform::ui::AnyView checkRow(const std::string& image, std::function<void()> toggle, const std::string& text,
                               double side, double fontSize, const std::string& identifier);
platform::ui::AnyView actionButtonLabel(const std::string& text);
}  // namespace partner_form

}  // namespace yumbora
