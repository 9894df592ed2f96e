/*
 * Builds the address picker, used both in checkout and for general address selection, and hands
 * the result to its delegate. A row tap goes through choose(), the Confirm button through
 * confirm(), and a save in the address form through didSaveAddress(); each one that succeeds tells
 * the delegate and then dismisses. The profile view model supplies two lists, deliverable and not,
 * which body() filters by the search text at each build. The checkout flag decides how the book is
 * fetched, whether the device is located and which restaurant the form is given.
 */
#include "addresses/DeliveryAddressView.h"

#include "addresses/AddAddressView.h"
#include "addresses/AddressRequests.h"
#include "addresses/AddressRows.h"
#include "addresses/AddressScreenParts.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "ui/Buttons.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Folds ASCII letters only, independent of locale; other bytes pass unchanged. For 'B', 66 - 65 +
// 97 gives 98, which is 'b'.
std::string lowerCased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The picker is told of an address the form saved.
class PickerSaveDelegate : public AddAddressViewDelegate {
public:
  // Holds the picker by value: the form may report a save after the body() call that created this
  // delegate has returned.
  explicit PickerSaveDelegate(DeliveryAddressView picker) : picker_(std::move(picker)) {}
  void didSaveAddress(const std::shared_ptr<AddressModel>& address) override { picker_.didSaveAddress(address); }

private:
  DeliveryAddressView picker_;
};

AnyView sectionHeading(const std::string& title, const Color& color) {
  return AnyView(TextX{.text = title, .textColor = color, .font = theme::medium(16)})
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
      .padding(Bottom);
}

}  // namespace

// Matches anywhere in the zipcode and keeps the list's order. Searching for "w1a 1" becomes
// "w1a1", which is found in "SW1A 1AA" once that is folded to "sw1a1aa".
std::vector<std::shared_ptr<AddressModel>> filteredAddresses(const std::vector<std::shared_ptr<AddressModel>>& list,
                                                             const std::string& searchText) {
  const std::string wanted = lowerCased(withoutSpaces(searchText));
  // Without a search text the list comes back as it is, null entries included; the loop below
  // drops them.
  if (wanted.empty()) return list;
  std::vector<std::shared_ptr<AddressModel>> kept;
  for (const auto& address : list)
    if (address && lowerCased(withoutSpaces(address->zipcode)).find(wanted) != std::string::npos)
      kept.push_back(address);
  return kept;
}

bool DeliveryAddressView::isSelected(const std::shared_ptr<AddressModel>& address) const {
  // The null check comes first because both comparisons below read the address's id.
  if (!address) return false;
  const auto& chosen = profileVM->selectedAddress.get();
  if (chosen && chosen->id == address->id) return true;
  // The stored address counts as well, so a row can be marked before anything is picked in this
  // view.
  auto stored = StoredValues::selectedAddress();
  return stored && stored->id == address->id;
}

void DeliveryAddressView::appeared() const {
  // The flag asks for the checkout form of the book, the one split by what the basket's restaurant
  // delivers to.
  profileVM->fetchAddressBook(isFromCheckout.get());
  // The current-location row is left out in checkout, so there is no label to fill and the device
  // need not be located.
  if (isFromCheckout.get()) return;
  // Only the label's state handle is captured, as the callbacks run after this method returns.
  auto line = currentAdddress;
  LocationManager::shared().startLocationUpdate([line] {
    auto location = LocationManager::shared().location;
    if (!location) return;
    // The label is refreshed whatever the lookup reports; a missing location returns earlier and
    // leaves the old text.
    geocodeAndLookUp(*location, [line](bool, std::string) { line.set(currentAddressLine()); });
  });
}

void DeliveryAddressView::choose(const std::shared_ptr<AddressModel>& address) const {
  profileVM->selectedAddress = address;
  // Stored before the delegate is told, so a delegate that reads StoredValues finds the new choice
  // there. The other two ways out of the picker, confirm() and didSaveAddress(), do not write it
  // themselves.
  StoredValues::setSelectedAddress(address);
  if (delegate) delegate->didSelectDeliveryAddress(address);
  presentationMode->dismiss();
}

void DeliveryAddressView::confirm() const {
  const auto& chosen = profileVM->selectedAddress.get();
  // Id 0 marks a model that is not a saved address, such as a default one, and is refused just
  // like a null selection.
  if (chosen && chosen->id != 0) {
    if (delegate) delegate->didSelectDeliveryAddress(chosen);
    presentationMode->dismiss();
    return;
  }
  // Reached only without a usable selection: the picker stays open and asks the user to choose an
  // address.
  showError.set(true);
}

void DeliveryAddressView::didSaveAddress(const std::shared_ptr<AddressModel>& address) const {
  // A saved address is taken as the choice at once, without a further tap on Confirm. The
  // dismissal closes the picker itself, not only the form.
  profileVM->selectedAddress = address;
  if (delegate) delegate->didSelectDeliveryAddress(address);
  presentationMode->dismiss();
}

AnyView DeliveryAddressView::body() const {
  // Rows, buttons and the form's delegate keep this copy, because their handlers run after body()
  // has returned.
  const DeliveryAddressView self = *this;
  auto book = profileVM.object();
  const auto& saved = book->arrSavedAddressList.get();
  const auto& outer = book->arrOuterAddressList.get();
  // Filtering works on copies made for this build, leaving the model's lists whole, so clearing
  // the search brings every address back.
  const auto shownSaved = filteredAddresses(saved, searchAddressText.get());
  const auto shownOuter = filteredAddresses(outer, searchAddressText.get());
  // Rows are keyed by address id; a null entry gets the key "0" instead of being dereferenced.
  auto idOf = [](const std::shared_ptr<AddressModel>& a) { return std::to_string(a ? a->id : 0); };

  // The empty notice depends on the unfiltered lists. With three saved addresses and a search that
  // matches none, the scroll view is shown without sections, not the claim that there are no
  // addresses.
  AnyView listArea =
      saved.empty() && outer.empty()
          ? VStack({.alignment = Center, .spacing = 24},
                   {Spacer(), Image("ic_info").resizable().frame(60, 60),
                    AnyView(TextX{.text = "Seems like you don't have any address.",
                                  .textColor = colors::secondary,
                                  .alignment = TextAlignment::Center,
                                  .font = theme::medium(16)})
                        .padding(Horizontal, 40),
                    Spacer()})
                .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
          : ScrollView(VStack(
                {.alignment = Leading, .spacing = 0},
                {If(!shownSaved.empty(), VStack({.alignment = Leading, .spacing = 10},
                                                {sectionHeading("Saved Addresses", theme::textColor()),
                                                 ForEach(shownSaved, idOf,
                                                         [self](const std::shared_ptr<AddressModel>& address) {
                                                           // A tap chooses and closes in one step; Confirm is
                                                           // for a selection that is already in place.
                                                           return AnyView(
                                                                      AddressesSuggestionView(
                                                                          address, self.isSelected(address),
                                                                          [self, address] { self.choose(address); }))
                                                               .padding(Bottom, 10);
                                                         })})
                                             .padding(Vertical, 8)),
                 If(!shownOuter.empty(),
                    VStack({.alignment = Leading, .spacing = 10},
                           {sectionHeading("Not deliverable location", theme::mainColor()),
                            ForEach(shownOuter, idOf, [](const std::shared_ptr<AddressModel>& address) {
                              // These rows are never marked as selected and their tap does
                              // nothing, which keeps an undeliverable address from being chosen
                              // here.
                              return AnyView(AddressesSuggestionView(address, false, [] {})).padding(Bottom, 10);
                            })}))}));

  std::optional<std::int64_t> restaurant;
  // Looked up only for checkout; otherwise it stays nullopt and the form is not tied to a
  // restaurant.
  if (isFromCheckout.get()) restaurant = ProfileViewModels::basketRestaurantId();
  AnyView bar =
      HStack({.alignment = Center, .spacing = 30},
             {AnyView(Button(TextX{.text = "Add Address", .textColor = theme::mainColor(), .font = theme::semiBold(16)},
                             [self] { self.isAddAddressView.set(true); }))
                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                  .clipShape(Capsule())
                  .overlay(Capsule().stroke(theme::mainColor(), 1).allowsHitTesting(false))
                  .accessibilityIdentifier("deliveryAddress.add"),
              AnyView(Button(TextX{.text = "Confirm", .textColor = colors::white, .font = theme::semiBold(16)},
                             [self] { self.confirm(); }))
                  .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                  .background(theme::mainColor())
                  .clipShape(Capsule())
                  .accessibilityIdentifier("deliveryAddress.confirm")})
          .frame({.maxWidth = kInfinity, .maxHeight = 50})
          .padding(Vertical)
          .padding(Horizontal, 40)
          .padding(Bottom);
  // The form opens from the button bar. Its dismissal refetches the book with the same checkout
  // flag as appeared(), so a new address lands in the right list even when the form is just
  // closed.
  bar = bar.sheet(
      isAddAddressView.binding(),
      [self, restaurant] {
        // The form starts from a fresh AddressModel, not from the current selection, so adding an
        // address cannot edit an existing one.
        AddAddressView form(std::make_shared<PickerSaveDelegate>(self), std::make_shared<AddressModel>(), false);
        // Has to be set before the form is wrapped in AnyView on the next line.
        form.checkoutRestaurantId = restaurant;
        return AnyView(form);
      },
      SheetOptions{.detents = {Detent::height(650)},
                   .cornerRadius = 24,
                   .onDismiss = [book, checkout = isFromCheckout.get()] { book->fetchAddressBook(checkout); }});
  // The alert's flag is raised by confirm(), but its first value comes from the constructor, so
  // the picker can open with the alert showing.
  bar = messageAlert(bar, kFormAlertTitle, showError.binding(), kPleaseSelectAddress);

  // The search needs no submit: the field writes to searchAddressText, which the filters above
  // read. The current-location row also waits for a non-empty label, so it appears only once there
  // is an address line to show.
  AnyView column = VStack(
      {HStack({Spacer(),
               TextX{.text = isFromCheckout.get() ? "Delivery Address" : "Select Address",
                     .textColor = colors::black,
                     .font = theme::fredoka(24)}
                   .body()
                   .fixedSize(),
               Spacer(),
               RoundedButton{.imageName = {"ic_close"},
                             .backgroundColor = theme::backgroundColor(),
                             .size = 42,
                             .buttonPressed = [mode = presentationMode.get()] { mode.dismiss(); }}})
           .frame(std::nullopt, 75),
       AnyView(SearchViews(searchAddressText.binding(), "Search Address", theme::medium(16), {}, true,
                           [text = searchAddressText] { platform::foundation::logLine(text.get()); }))
           .accessibilityIdentifier("deliveryAddress.search"),
       Spacer(10).frame(std::nullopt, 10),
       If(!isFromCheckout.get() && !currentAdddress.get().empty(),
          AnyView(Button(currentLocationLabel("location.fill", true, 40, theme::bold(16), 2, currentAdddress.get()),
                         [mode = presentationMode.get()] { mode.dismiss(); }))
              .padding(Horizontal, 10)
              .accessibilityIdentifier("deliveryAddress.currentLocation")),
       listArea, bar});
  // The minimum height of 250 keeps the picker from collapsing when the lists are short or empty.
  column = column.frame({.maxWidth = kInfinity, .minHeight = 250, .maxHeight = kInfinity})
               .padding(Horizontal, 10)
               .ignoresSafeArea(Bottom | Horizontal);
  // Unlike the change-address sheet, the overlay here covers the button bar too, since the bar is
  // part of the column.
  return withAddressLoading(column, book->inProgress.get())
      .onAppear([self] { self.appeared(); })
      .accessibilityIdentifier("DeliveryAddressView");
}

}  // namespace yumbora
