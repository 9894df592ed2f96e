/*
 * Builds the sheet for changing the delivery address and reports the picked address to the
 * delegate, if there is one, before closing. The profile view model holds the saved addresses, the
 * selection and the overlay flag; the postcode model holds the lookup's error, which body() ties
 * back to that flag. Looked-up and located addresses are read from StoredValues, not from callback
 * arguments, so the lookup has to finish before they are used. Signed-out users get neither the
 * saved list nor the New Address button.
 */
#include "addresses/ChangeAddressBottomView.h"

#include "addresses/AddAddressView.h"
#include "addresses/AddressRequests.h"
#include "addresses/AddressRows.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Buttons.h"
#include "ui/InputModifiers.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Reads the stored flag at each call, so a rebuilt body() follows a sign-in or sign-out.
bool changeSheetSignedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }

}  // namespace

void ChangeAddressBottomView::appeared() const {
  auto stored = StoredValues::selectedAddress();
  // An empty model stands in when nothing is stored, so the selection set here is non-null.
  profileVM->selectedAddress = stored ? stored : std::make_shared<AddressModel>();
  // The book is fetched once per sheet state, not at each appearance. The flag is cleared only
  // after a signed-in fetch, so appearing signed out does not use up that one call.
  if (changeSheetSignedIn() && isFirstCallApi.get()) {
    profileVM->fetchAddressBook(false);
    isFirstCallApi.set(false);
  }
  // The callbacks outlive this call, so they capture a copy of the state handle rather than this
  // view.
  auto line = currentAdddress;
  LocationManager::shared().startLocationUpdate([line] {
    auto location = LocationManager::shared().location;
    if (!location) return;
    // Both callback arguments are ignored: whatever the lookup reports, the label is set again
    // from currentAddressLine().
    geocodeAndLookUp(*location, [line](bool, std::string) { line.set(currentAddressLine()); });
  });
}

void ChangeAddressBottomView::lookUpPostcode() const {
  if (searchAddressText.get().empty()) {
    viewModel->errorMessage = kPleaseEnterDeliveryAddress;
    viewModel->showError = true;
    return;
  }
  // inProgress is what shows this sheet's overlay; isLoader belongs to the postcode model and is
  // not read by body(). Both are raised before the lookup starts, so its callback cannot clear
  // inProgress too early.
  profileVM->inProgress = true;
  viewModel->isLoader = true;
  auto book = profileVM.object();
  auto model = viewModel.object();
  auto told = delegate;
  auto mode = presentationMode.get();
  SearchPostcodeViewModel::lookUp(searchAddressText.get(), model, [book, told, mode](std::optional<std::string>, bool) {
    // The new address is taken from StoredValues because the callback passes no AddressModel. The
    // delegate hears of it first, and the sheet is dismissed last.
    if (auto chosen = StoredValues::selectedAddress(); chosen && told) told->didChangeAddress(chosen);
    book->inProgress = false;
    mode.dismiss();
  });
}

void ChangeAddressBottomView::useCurrentLocation() const {
  profileVM->inProgress = true;
  // Uses the stored current address, which is separate from the selected one. If none is stored,
  // the delegate is not called and the sheet still closes.
  if (auto current = StoredValues::currentAddress(); current && delegate) delegate->didChangeAddress(current);
  profileVM->inProgress = false;
  presentationMode->dismiss();
}

void ChangeAddressBottomView::chooseSaved(const std::shared_ptr<AddressModel>& address) const {
  // The selection is kept in the view model, where body() reads its id to mark the row. Unlike
  // DeliveryAddressView::choose, this method does not itself write to StoredValues.
  profileVM->selectedAddress = address;
  if (delegate) delegate->didChangeAddress(address);
  presentationMode->dismiss();
}

AnyView ChangeAddressBottomView::body() const {
  // Button handlers run after body() has returned, so they hold this copy of the view instead of a
  // pointer to it.
  const ChangeAddressBottomView self = *this;
  auto book = profileVM.object();
  auto model = viewModel.object();
  const bool signedIn = changeSheetSignedIn();
  const auto& saved = book->arrSavedAddressList.get();
  // Zero stands for no selection, which also covers a null selectedAddress.
  const std::int64_t selectedId = book->selectedAddress.get() ? book->selectedAddress.get()->id : 0;

  // Stays an empty view for signed-out users, so the column below can include it without a check.
  AnyView savedPart;
  if (signedIn) {
    if (saved.empty()) {
      // The message waits until nothing is in progress; otherwise it would claim there are no
      // addresses while the book is still loading.
      savedPart = If(!book->inProgress.get(), AnyView(TextX{.text = kNoSavedAddresses,
                                                            .textColor = theme::textColor(),
                                                            .alignment = TextAlignment::Center,
                                                            .font = theme::regular(15)})
                                                  .frame({.maxHeight = kInfinity})
                                                  .padding(Bottom, 20));
    } else {
      // The 50 points of bottom padding leave space under the last row, since the New Address
      // button is laid over the bottom of this column.
      savedPart =
          ScrollView(
              VStack(
                  {.alignment = Leading, .spacing = 10},
                  {AnyView(TextX{.text = "Saved Addresses", .textColor = theme::textColor(), .font = theme::medium(16)})
                       .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                       .padding(Bottom),
                   ForEach(
                       saved, [](const std::shared_ptr<AddressModel>& a) { return std::to_string(a ? a->id : 0); },
                       [self, selectedId](const std::shared_ptr<AddressModel>& address) {
                         return AnyView(AddressesSuggestionView(address, address && address->id == selectedId,
                                                                [self, address] { self.chooseSaved(address); }))
                             .padding(Bottom, 10);
                       })})
                  .padding(Vertical, 8))
              .padding(Bottom, 50);
    }
  }

  AnyView column =
      VStack({.alignment = Center, .spacing = 16},
             {HStack({Spacer(),
                      AnyView(TextX{.text = "Change Address", .textColor = theme::textColor(), .font = theme::bold(20)})
                          .fixedSize()
                          .padding(Leading, 20),
                      Spacer(),
                      RoundedButton{.imageName = {"ic_close"},
                                    .backgroundColor = theme::backgroundColor(),
                                    .size = 42,
                                    .buttonPressed = [mode = presentationMode.get()] { mode.dismiss(); }}}),
              AnyView(FocusablePadding{.content =
                                           SearchViews(searchAddressText.binding(), "Enter Delivery Address",
                                                       theme::medium(16), {}, true, [self] { self.lookUpPostcode(); })})
                  .padding(Top, 10)
                  .accessibilityIdentifier("changeAddress.postcode"),
              AnyView(Button(currentLocationLabel("ic_currentlocationfill", false, 40, theme::bold(16), 2,
                                                  currentAdddress.get()),
                             [self] { self.useCurrentLocation(); }))
                  .padding(Horizontal, 10)
                  .accessibilityIdentifier("changeAddress.currentLocation"),
              savedPart, Spacer()})
          .padding(10);

  // Kept out of the column so that it can be pinned to the bottom edge, whatever the length of the
  // saved list.
  AnyView newAddress = If(
      signedIn,
      AnyView(
          Button(
              HStack({AnyView(Image("ic_plus").renderingMode(RenderingMode::Template)).foregroundColor(colors::white),
                      TextX{.text = "New Address", .textColor = colors::white, .font = theme::semiBold(16)}})
                  .frame(150, 45)
                  .background(theme::mainColor())
                  .clipShape(Capsule())
                  .padding(Bottom),
              [self] { self.addAddressSheet.set(true); }))
          .padding(Vertical, 10)
          .frame({.maxWidth = kInfinity})
          .accessibilityIdentifier("changeAddress.newAddress"));

  // The loading overlay wraps the column alone; the New Address button is the second layer of the
  // stack and sits outside it.
  AnyView sheet = ZStack({.alignment = alignment::bottom},
                         {withAddressLoading(column, book->inProgress.get()), AnyView(newAddress).ignoresSafeArea()})
                      .ignoresSafeArea(SafeAreaRegions::Keyboard, Bottom)
                      .onAppear([self] { self.appeared(); })
                      // The lookup's failure clears the sheet's overlay as well.
                      .onChange<bool>(model->showError.get(),
                                      [book](const bool& shown) {
                                        // Acts only when the error appears. Closing the alert
                                        // changes the value to false and leaves the overlay flag
                                        // alone.
                                        if (shown) book->inProgress = false;
                                      })
                      .accessibilityIdentifier("ChangeAddressBottomView");
  // The form gets a null delegate, so a save there is not reported to this sheet.
  sheet = sheet.sheet(
      addAddressSheet.binding(),
      [book] { return AnyView(AddAddressView(nullptr, book->selectedAddress.get(), false)); },
      SheetOptions{.detents = {Detent::height(600)}, .cornerRadius = 24, .onDismiss = [book] {
                     // Refetching on dismissal is how a newly added address reaches the list. It
                     // runs whether or not anything was saved.
                     book->fetchAddressBook(false);
                   }});
  // The flag lives in the model, not in a State, so the binding is built by hand. Writing false
  // back on close matters: onChange above needs a change to true to notice the next failure.
  Binding<bool> showError([model] { return model->showError.get(); },
                          [model](bool shown) { model->showError = shown; });
  return messageAlert(sheet, kAlertTitle, showError, model->errorMessage.get());
}

}  // namespace yumbora
