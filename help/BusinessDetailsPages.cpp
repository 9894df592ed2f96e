// The form's business page (company or trading details) and restaurant page.
#include "help/BusinessDetailsView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace partner_form;

namespace {

// With `prompt` set, the text stands in for an answer not yet given and is drawn in the quiet
// colour at regular weight; otherwise it is a real choice in the text colour at medium weight.
AnyView valueText(const std::string& text, bool prompt = false) {
  return TextX{.text = text,
               .textColor = prompt ? theme::subdarkTextColor() : theme::textColor(),
               .font = prompt ? theme::regular(14) : theme::medium(14)};
}

// Quiet colour like a prompt but at medium weight, whether or not anything has been chosen.
AnyView quietValueText(const std::string& text) {
  return TextX{.text = text, .textColor = theme::subdarkTextColor(), .font = theme::medium(14)};
}

}  // namespace

// Builds one of two layouts from `isTradingNameChange`: three trading fields, or the company rows.
// Both bind straight to the form's state, so what was typed in one layout is still there after
// switching to the other and back.
AnyView BusinessDetailsView::businessPage() const {
  const BusinessDetailsView self = *this;
  // Built ahead of the branch because both layouts contain it; without it in the trading layout
  // there would be no way back to the company rows.
  AnyView tradingCheck = checkRow(
      tradingNameCheckImage(), [self] { self.toggleTradingNameCheck(); },
      "Is the trading name different from company name?", 15, 13, "partner.tradingName");
  if (isTradingNameChange.get()) {
    return VStack({.alignment = Leading, .spacing = 24},
                  {tradingCheck,
                   labelledTextBox("Business trading name", "Enter Business trading name",
                                   buusinesstradingName.binding(), "partner.tradingNameField"),
                   labelledTextBox("Trading building number/name", "Enter business building number/name",
                                   buusinesstradingNumber.binding(), "partner.tradingBuilding"),
                   labelledTextBox("Trading business postcode", "Enter business postcode",
                                   buusinesstradingpostcode.binding(), "partner.tradingPostcode")})
        .id("trading");
  }
  // `companyType` starts as `kNoCompanyType`, so equality means nothing has been picked and the
  // value is drawn as a prompt.
  const bool noType = companyType.get() == partner::kNoCompanyType;
  std::vector<AnyView> rows = {selectionBox("Company type", valueText(companyType.get(), noType),
                                            isPresentCompanyNameView.binding(), "partner.companyType")};
  // Matched by exact text. A limited company gets the registration row directly under the type,
  // making seven rows in place of six; the order of the pushes is the order on screen.
  if (companyType.get() == "Limited Company")
    rows.push_back(labelledTextBox("Company registration number", "Enter Company registration number",
                                   registrationMobileNumber.binding(), "partner.registration"));
  rows.push_back(labelledTextBox("Company Name", "Enter company name", companyName.binding(), "partner.companyName"));
  rows.push_back(labelledTextBox("Building number/name", "Enter building number/name", buildingNumber.binding(),
                                 "partner.building"));
  AnyView lookup = AnyView(TextX{.text = "Lookup Address", .textColor = colors::white, .font = theme::semiBold(10)})
                       .frame(110, 35)
                       .background(theme::darkTextColor())
                       .clipShape(Capsule());
  rows.push_back(VStack(
      {.alignment = Leading, .spacing = 10},
      {fieldLabel("Business postcode"),
       AnyView(HStack({.alignment = Center}, {AnyView(TextField("Enter business postcode", businesspostcode.binding()))
                                                  .accessibilityIdentifier("partner.postcode"),
                                              Spacer(), lookup}))
           .padding(10)
           .background(colors::white)
           .clipShape(RoundedRectangle(12, CornerStyle::Continuous))}));
  rows.push_back(tradingCheck);
  rows.push_back(selectionBox("Business Address", quietValueText(selectionAddress.get()),
                              isPresentBusinessAddressView.binding(), "partner.address"));
  // The two layouts carry different ids, "company" and "trading", which keeps them distinct to the
  // UI.
  return VStack({.alignment = Leading, .spacing = 24}, std::move(rows)).id("company");
}

// Each box derives its text from the stored answer whenever the page is built, and its tap flips
// the flag that `withSheets` binds to the matching picker.
AnyView BusinessDetailsView::restaurantPage() const {
  return VStack(
      {.alignment = Center, .spacing = 24},
      {selectionBox("Type of cuisines", quietValueText(partner::cuisinesText(selectionCusiness.get())),
                    isPresentCusinessView.binding(), "partner.cuisines"),
       selectionBox("Number of locations", quietValueText(partner::locationsText(selectionNumberOfLocation.get())),
                    isPresentNumberOfLocationView.binding(), "partner.locations"),
       selectionBox("Do you provide delivery?", quietValueText(selectionDeliverProvide.get()),
                    isPresentDeliveryView.binding(), "partner.delivery"),
       Spacer()});
}

}  // namespace yumbora
