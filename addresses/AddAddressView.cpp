/*
 * Shows the form for adding or editing an address and hands the entries to the address view model.
 * When the screen appears, the current-location row and, for an edit, the fields are filled; the
 * user can then copy the located postcode, look up a street by postcode and pick a title. Saving
 * checks the fields first, and a saved record reaches the delegate before the screen closes. Form
 * and lookup messages travel through the view model's errorMessage and showError to one alert.
 */
#include "addresses/AddAddressView.h"

#include "addresses/AddressRequests.h"
#include "addresses/AddressScreenParts.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredValues.h"
#include "ui/Buttons.h"
#include "ui/Chip.h"
#include "ui/SearchViews.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Pairs a field with the message for when it is empty. It points at the view's own state, so it
// must not outlive the view; save builds and uses its list within one call.
struct AddressFormCheck {
  const State<std::string>* field;
  const char* message;
};

// The title is both the label and the end of the accessibility identifier: "Home" gives
// "addAddress.title.Home", so renaming a title changes the identifier too.
AnyView titleChip(const std::string& title, bool selected, std::function<void()> choose) {
  return AnyView(Chip{.label = AnyView(Text(title)
                                           .font(theme::regular(14))
                                           .foregroundColor(selected ? theme::mainColor() : colors::black)
                                           .padding(Vertical, 10)
                                           .padding(Horizontal)
                                           .onTapGesture(std::move(choose))),
                      .isSelected = selected})
      .accessibilityIdentifier("addAddress.title." + title);
}

}  // namespace

// The geocoder's answer writes just the current-location values, so it cannot overwrite the fields
// an edit fills below, whichever comes first.
void AddAddressView::appeared() const {
  if (auto selected = StoredValues::selectedAddress()) {
    platform::location::Location position{
        {coordinateNumber(selected->latitude), coordinateNumber(selected->longitude)}};
    auto line = currentAdddress;
    auto postcode = currentPostCodeText;
    platform::location::Geocoder().reverseGeocodeLocation(position, [line, postcode](Placemarks placemarks,
                                                                                     GeocodeError error) {
      // The postcode is kept apart from the full line because a tap on the row copies the postcode
      // alone into the form.
      reverseGeocodeAddress(placemarks, error, [line, postcode](std::string house, std::string text, std::string code) {
        line.set(addressFormLine(house, text, code));
        postcode.set(code);
      });
    });
  } else {
    LocationManager::shared().startLocationUpdate([] {});
  }
  // An edit needs a record with a non-zero id; otherwise editAddress is not called and the fields
  // keep their starting values.
  if (isEdit && address && address->id != 0) {
    addressVM->editAddress(address);
    postCodeText.set(address->zipcode);
    addressTextF.set(address->address);
    houseNo.set(address->flatNo);
    // Any title but "Home" and "Work" opens as "Other": a stored "Gym" is then saved as "Other"
    // unless another chip is picked.
    selectedAddressTitle.set(address->title == "Home" ? "Home" : address->title == "Work" ? "Work" : "Other");
  }
  // Set before any save, since addAddress is not passed the restaurant.
  if (checkoutRestaurantId) {
    addressVM->isFromCheckout = true;
    addressVM->checkoutRestaurantId = checkoutRestaurantId;
  }
}

void AddAddressView::searchPostcode() const {
  if (postCodeText.get().empty()) {
    addressVM->errorMessage = "Please enter post code.";
    addressVM->showError = true;
    return;
  }
  addressVM->inProgress = true;
  auto model = addressVM.object();
  auto street = addressTextF;
  addressVM->lookUpPostcode(postCodeText.get(),
                            [model, street](std::optional<std::string> message, std::shared_ptr<PostCodeModel> record) {
                              // A message means the lookup failed, and the address typed so far
                              // stays, as it does when no record comes back. A found street
                              // replaces the whole address field.
                              if (message) {
                                model->errorMessage = *message;
                                model->showError = true;
                                return;
                              }
                              if (record) street.set(record->street);
                            });
}

void AddAddressView::save() const {
  // The order of this list is the order in which gaps are reported, one per press: with postcode
  // and address both empty, the postcode message comes first. The test is for emptiness alone, so
  // a single space passes.
  const AddressFormCheck checks[] = {{&postCodeText, "Please enter post code."},
                                     {&houseNo, "Please enter house no or name."},
                                     {&addressTextF, "Please enter address."},
                                     {&selectedAddressTitle, "Please enter address title"}};
  for (const auto& check : checks)
    if (check.field->get().empty()) {
      addressVM->errorMessage = check.message;
      addressVM->showError = true;
      return;
    }
  auto told = delegate;
  auto mode = presentationMode.get();
  // The order here is address, title, house number, postcode, which differs from the checks above.
  // All four are strings, so a swap would be easy to miss.
  addressVM->addAddress(addressTextF.get(), selectedAddressTitle.get(), houseNo.get(), postCodeText.get(),
                        [told, mode](bool, std::shared_ptr<AddressModel> record) {
                          // The record alone decides the outcome and the flag is ignored. Without
                          // a record the form stays open with its entries.
                          if (!record) return;
                          if (told) told->didSaveAddress(record);
                          mode.dismiss();
                        });
}

AnyView AddAddressView::body() const {
  // The handlers below run after body has returned, so they capture a copy of the view instead of
  // this.
  const AddAddressView self = *this;
  auto model = addressVM.object();
  // Reads the located postcode at the moment of the tap, so a geocoder answer that came after the
  // row was built is still used.
  auto copyPostcode = [self] { self.postCodeText.set(self.currentPostCodeText.get()); };
  std::vector<AnyView> chips;
  for (const auto& title : arraddressTitle.get()) {
    auto chosen = selectedAddressTitle;
    chips.push_back(titleChip(title, title == selectedAddressTitle.get(), [chosen, title] { chosen.set(title); }));
  }
  AnyView currentRow =
      Button(currentLocationLabel("location.fill", true, 45, theme::bold(18), 5, currentAdddress.get()), copyPostcode)
          .frame({.maxWidth = kInfinity})
          .padding(Vertical, 20)
          .accessibilityIdentifier("addAddress.currentLocation");
  AnyView fields = VStack(
      {.alignment = Center, .spacing = 24},
      {currentRow,
       VStack({.alignment = Leading, .spacing = 10},
              {Text("Post Code").font(theme::medium(17)).foregroundColor(colors::black),
               AnyView(SearchViews(postCodeText.binding(), "Search for Post Code", theme::regular(14), {}, true,
                                   [self] { self.searchPostcode(); }))
                   .accessibilityIdentifier("addAddress.postcode")}),
       AnyView(
           TextFieldX(houseNo.binding(), "House No./Name", "House No./Name", true, KeyboardType::Default, INT64_MAX))
           .accessibilityIdentifier("addAddress.houseNo"),
       AnyView(TextFieldX(addressTextF.binding(), "Address Line 1", "Address", true, KeyboardType::Default, INT64_MAX))
           .accessibilityIdentifier("addAddress.address"),
       VStack({.alignment = Leading, .spacing = 10},
              {Text("Address Title").font(theme::medium(17)).foregroundColor(colors::black),
               HStack({.spacing = 20}, chips)})
           .frame({.maxWidth = kInfinity, .alignment = alignment::leading}),
       AnyView(colors::clear).frame(std::nullopt, 20),
       AnyView(ButtonTextX{.text = isEdit ? "Save Change" : "Save Address",
                           .textColor = colors::white,
                           .font = theme::fredoka(16),
                           .action = [self] { self.save(); }})
           .frame(160, 45)
           .background(theme::mainColor())
           .clipShape(Capsule())
           .padding(Bottom)
           .accessibilityIdentifier("addAddress.save")});
  AnyView column = VStack({.alignment = Center, .spacing = 16},
                          {HStack({Spacer(),
                                   Text(isEdit ? "Edit Address" : "New Address")
                                       .font(theme::fredoka(22))
                                       .foregroundColor(colors::black)
                                       .fixedSize()
                                       .padding(Leading, 25),
                                   Spacer(),
                                   RoundedButton{.imageName = {"ic_close"},
                                                 .backgroundColor = theme::backgroundColor(),
                                                 .size = 42,
                                                 .buttonPressed = [mode = presentationMode.get()] { mode.dismiss(); }}})
                               .padding(Top, 5),
                           ScrollView(fields)})
                       .padding(Horizontal, 10);
  AnyView screen = withAddressLoading(column, model->inProgress.get())
                       .onAppear([self] { self.appeared(); })
                       .accessibilityIdentifier("AddAddressView");
  // Closing the alert writes false back to the view model, so a later failure can raise it again.
  Binding<bool> showError([model] { return model->showError.get(); },
                          [model](bool shown) { model->showError = shown; });
  return messageAlert(screen, kFormAlertTitle, showError, model->errorMessage.get());
}

}  // namespace yumbora
