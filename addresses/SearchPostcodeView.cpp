/*
 * Draws the screen where the diner gives a postcode or uses the current location, and takes both
 * routes to MainView. A typed postcode goes from searchPostcode or confirmPostcode through the
 * view model's lookUp to onPostcodeFound. The location route runs from useCurrentLocation through
 * onLocationFetched and geocodeAndLookUp to onLocationPostcodeFound. The steps share one view
 * model object: they write isLoader, errorMessage and showError on it, and body turns those into
 * the loading state and the alert.
 */
#include "addresses/SearchPostcodeView.h"

#include "addresses/AddressScreenParts.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/HeaderView.h"
#include "ui/SearchViews.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Runs when the search field is submitted, which can happen with nothing typed. An empty field
// raises the alert at once and sends no lookup, so the loader is not touched; any other text goes
// on unchanged, without trimming.
void SearchPostcodeView::searchPostcode() const {
  if (postCode.get().empty()) {
    viewModel->errorMessage = kPleaseEnterPostCode;
    viewModel->showError = true;
    return;
  }
  confirmPostcode();
}

// The Confirm button comes straight here, without the empty check, because body offers that button
// only while the field holds text.
void SearchPostcodeView::confirmPostcode() const {
  viewModel->isLoader = true;
  // The answer comes later, so the callback keeps its own copy of the view instead of a pointer to
  // this one.
  const SearchPostcodeView self = *this;
  SearchPostcodeViewModel::lookUp(
      postCode.get(), viewModel.object(),
      [self](std::optional<std::string> message, bool success) { self.onPostcodeFound(std::move(message), success); });
}

// Success needs both no message and a true flag. When the lookup fails, the view model raises the
// alert on itself and does not run this completion.
void SearchPostcodeView::onPostcodeFound(std::optional<std::string> message, bool success) const {
  if (!message && success) {
    coordinators->push(Page::MainView(""));
    platform::foundation::UserDefaults::standard().set(StoredKey::isLocationManage, true);
    return;
  }
  viewModel->errorMessage = message.value_or("");
  viewModel->showError = true;
}

// The loader raised here stays up over two waits, the position and then its postcode.
// onLocationFetched lowers it when there is no position, otherwise onLocationPostcodeFound does.
void SearchPostcodeView::useCurrentLocation() const {
  viewModel->isLoader = true;
  const SearchPostcodeView self = *this;
  LocationManager::shared().startLocationUpdate([self] { self.onLocationFetched(); });
}

void SearchPostcodeView::onLocationFetched() const {
  // The location callback carries no value, so the position is read from the shared manager, where
  // it may be absent.
  auto location = LocationManager::shared().location;
  if (!location) {
    // No position: the loader goes and the diner is told, rather than waiting for ever.
    viewModel->isLoader = false;
    viewModel->errorMessage = noLocationMessage();
    viewModel->showError = true;
    return;
  }
  // The loader is left up here, since the postcode of the position is still to be found.
  const SearchPostcodeView self = *this;
  geocodeAndLookUp(*location,
                   [self](bool success, std::string message) { self.onLocationPostcodeFound(success, message); });
}

void SearchPostcodeView::onLocationPostcodeFound(bool, const std::string&) const {
  viewModel->isLoader = false;
  coordinators->push(Page::MainView(""));
}

AnyView SearchPostcodeView::body() const {
  const SearchPostcodeView self = *this;
  auto model = viewModel.object();
  // The part under the field follows the text: while it is empty there is a hint and the location
  // button, and from the first character typed the Confirm button takes their place.
  AnyView lower = postCode.get().empty()
                      ? VStack({Text("Please enter your postcode to find restaurants near you.")
                                    .font(theme::regular(14))
                                    .foregroundColor(theme::dartTextNew())
                                    .frame(std::nullopt, 50),
                                Button(HStack({Image("ic_location"), Text("Use my Current Location")
                                                                         .font(theme::medium(15))
                                                                         .foregroundColor(theme::mainColor())}),
                                       [self] { self.useCurrentLocation(); })
                                    .frame({.maxWidth = kInfinity, .maxHeight = 50})
                                    .background(colors::clear)
                                    .accessibilityIdentifier("searchPostcode.currentLocation")})
                      : Button(Text("Confirm")
                                   .font(theme::semiBold(16))
                                   .foregroundColor(colors::white)
                                   .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                               [self] { self.confirmPostcode(); })
                            .frame(100, 45)
                            .background(theme::mainColor())
                            .clipShape(Capsule())
                            .accessibilityIdentifier("searchPostcode.confirm");
  // The page is opened to type a postcode: the field has the focus from the start.
  SearchViews field(postCode.binding(), "Search by Postcode", theme::regular(14), {}, true,
                    [self] { self.searchPostcode(); });
  field.focusedWhenShown = true;
  AnyView content = VStack({.alignment = Center, .spacing = 37},
                           {HeaderView(HeaderTypes::normal, "", [dismiss = dismiss.get()] { dismiss(); }),
                            VStack({.alignment = Center},
                                   {AnyView(std::move(field)).accessibilityIdentifier("searchPostcode.field"), lower}),
                            Spacer()})
                        .padding(Horizontal, 10);
  AnyView screen = withAddressLoading(content, model->isLoader.get())
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                       .navigationBarHidden(true)
                       .accessibilityIdentifier("SearchPostcodeView");
  // The alert reads and writes showError on the model itself, so closing it stores false there and
  // the next failure can raise it again. Both closures hold the shared model, not this view.
  Binding<bool> showError([model] { return model->showError.get(); },
                          [model](bool shown) { model->showError = shown; });
  return messageAlert(screen, kAlertTitle, showError, model->errorMessage.get());
}

}  // namespace yumbora
