/*
 * Draws the address book and ties its rows, form sheet and delete prompt to two view models:
 * ProfileViewModels holds the list and the selection, AddressViewModel the flag of the location
 * alert. Appearing starts the list request and the search for the current position side by side.
 * Edit and Delete carry no address of their own but rely on the selection, so a row has to be
 * selected before either makes sense.
 */
#include "addresses/MyAddressView.h"

#include "addresses/AddAddressView.h"
#include "addresses/AddressRequests.h"
#include "addresses/AddressRows.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredValues.h"
#include "ui/CustomAlertView.h"
#include "ui/Decorations.h"
#include "ui/DisableAnimationsTransaction.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// The book reloads whatever address the form saved.
class ReloadOnSave : public AddAddressViewDelegate {
public:
  // Shares ownership of the book, so it is still there to reload when the form reports a save.
  explicit ReloadOnSave(std::shared_ptr<ProfileViewModels> book) : book_(std::move(book)) {}
  void didSaveAddress(const std::shared_ptr<AddressModel>&) override { book_->fetchAddressBook(false); }

private:
  std::shared_ptr<ProfileViewModels> book_;
};

}  // namespace

// The list does not wait for the position. With no fix the current-address line simply stays as it
// was.
void MyAddressView::loadAddresses() const {
  profileVM->fetchAddressBook(false);
  auto line = currentAdddress;
  LocationManager::shared().startLocationUpdate([line] {
    auto location = LocationManager::shared().location;
    if (!location) return;
    // The result is ignored on purpose: the lookup also reports false when a delivery address is
    // already chosen, although it has stored a new current address by then. The line is read
    // afresh either way.
    geocodeAndLookUp(*location, [line](bool, std::string) { line.set(currentAddressLine()); });
  });
}

// Both places are needed: the model's selection marks the row in this list, while the stored one
// is what the location lookup checks before it picks an address itself.
void MyAddressView::selectAddress(const std::shared_ptr<AddressModel>& address) const {
  profileVM->selectedAddress = address;
  StoredValues::setSelectedAddress(address);
}

// The mode is set before the sheet opens, because the sheet's builder reads isEdit when it creates
// the form.
void MyAddressView::editAddress() const {
  isEdit.set(true);
  addAddressSheet.set(true);
}

void MyAddressView::addNewAddress() const {
  // Without this reset an earlier edit would leave the form in edit mode.
  isEdit.set(false);
  addAddressSheet.set(true);
}

// Passes no address, so the model must already know which one is meant.
void MyAddressView::deleteSelectedAddress() const { profileVM->deleteAddress(); }

void MyAddressView::currentLocationTapped() const {
  alertType.set(AlertTypes::location);
  // body binds the location alert to this flag, so setting it is what brings the alert up.
  addressVM->showError = true;
}

AnyView MyAddressView::body() const {
  // The callbacks below outlive this call, so they capture a copy of the view and not `this`.
  const MyAddressView self = *this;
  auto book = profileVM.object();
  const auto& list = book->arrSavedAddressList.get();
  // 0 stands for no selection.
  const std::int64_t selectedId = book->selectedAddress.get() ? book->selectedAddress.get()->id : 0;

  AnyView currentRow =
      AnyView(Button(currentLocationLabel("location.fill", true, 35, theme::bold(16), 5, currentAdddress.get()),
                     [self] { self.currentLocationTapped(); }))
          .frame(std::nullopt, 40);
  currentRow = CardShadowBackground(currentRow)
                   .padding(10)
                   .padding(Top, 16)
                   .accessibilityIdentifier("myAddress.currentLocation");

  // The error text is reached only with an empty list; while addresses are held, a failed reload
  // does not replace them with a message.
  AnyView listPart =
      list.empty()
          // A book that could not load says why, rather than that it holds nothing.
          ? AnyView(NotFoundView({"ic_foundblank"}, "", theme::fredoka(18),
                                 book->showError.get() ? book->errorMessage.get() : std::string(kNoSavedAddresses)))
                .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                .padding(Top, 100)
          : VStack({.alignment = Leading, .spacing = 16},
                   {TextX{.text = "Saved Addresses", .textColor = theme::textColor(), .font = theme::medium(20)},
                    ForEach(
                        list, [](const std::shared_ptr<AddressModel>& a) { return std::to_string(a ? a->id : 0); },
                        [self, selectedId](const std::shared_ptr<AddressModel>& address) {
                          // The null test comes first, as a null entry has no id to compare. With
                          // selectedId 7, the row whose address has id 7 is marked.
                          const bool selected = address && address->id == selectedId;
                          return AnyView(AddressRowView(
                              address, addressBookIcon(address ? address->title : ""), selected, selected,
                              [self, address] { self.selectAddress(address); }, [self] { self.editAddress(); },
                              [self] { self.presentPopupView.set(true); }));
                        })})
                .padding(Horizontal, 10);

  // The bottom padding keeps the last row clear of the button laid over the scroll view: the
  // button strip is 45 high plus 10 above and below, 65 in all, so 80 leaves 15 to spare.
  AnyView scroll =
      ScrollView({.showsIndicators = false}, VStack({.alignment = Leading, .spacing = 16}, {currentRow, listPart})
                                                 .frame({.maxWidth = kInfinity})
                                                 .padding(Bottom, 80))
          .background(theme::backgroundColor());

  // The white background reaches into the safe area, so rows scrolling underneath do not show
  // below the button.
  AnyView newAddress =
      Button(HStack({AnyView(Image("ic_plus").renderingMode(RenderingMode::Template)).foregroundColor(colors::white),
                     TextX{.text = "New Address", .textColor = colors::white, .font = theme::semiBold(16)}})
                 .frame(140, 45)
                 .padding(Horizontal, 10)
                 .background(theme::mainColor())
                 .clipShape(Capsule()),
             [self] { self.addNewAddress(); })
          .padding(Vertical, 10)
          .frame({.maxWidth = kInfinity})
          .background(AnyView(colors::white).ignoresSafeArea())
          .accessibilityIdentifier("myAddress.newAddress");

  AnyView content =
      VStack({.spacing = 0},
             {AnyView(HeaderView(HeaderTypes::normal, "Saved Addresses", [dismiss = dismiss.get()] { dismiss(); }))
                  .padding(Horizontal, 10),
              ZStack({.alignment = alignment::bottom}, {scroll, newAddress})});
  AnyView screen = withAddressLoading(content, book->inProgress.get())
                       .navigationBarBackButtonHidden(true)
                       .onAppear([self] { self.loadAddresses(); })
                       .accessibilityIdentifier("MyAddressView");

  auto form = addressVM.object();
  // Two-way: the alert opens from the model's flag and writes false back when it closes, without
  // which a second tap would change nothing. The closures share ownership of the model.
  Binding<bool> locationShown([form] { return form->showError.get(); },
                              [form](bool shown) { form->showError = shown; });
  screen = locationAlert(screen, locationShown);
  // The form gets the selection and the mode as they stand when the sheet is built, not as they
  // were when this body ran.
  screen = screen.sheet(
      addAddressSheet.binding(),
      [self, book] {
        return AnyView(
            AddAddressView(std::make_shared<ReloadOnSave>(book), book->selectedAddress.get(), self.isEdit.get()));
      },
      SheetOptions{.detents = {Detent::height(680)}, .cornerRadius = 24, .onDismiss = [book] {
                     // Runs after any dismissal, with or without a save, so a saved address leads
                     // to a second reload after the one from ReloadOnSave.
                     book->fetchAddressBook(false);
                   }});
  // The cover, the prompt and the transaction share this one binding, so they all follow the same
  // flag.
  auto popup = presentPopupView.binding();
  return screen
      .fullScreenCover(popup,
                       [self, popup] {
                         return AnyView(CustomAlertView<>(
                             "", popup, self.popupIcon.binding(), "Delete", [self] { self.deleteSelectedAddress(); },
                             [] {
                               return AnyView(TextX{.text = "Are you sure you want to delete this address?",
                                                    .textColor = theme::textColor(),
                                                    .font = theme::medium(16)});
                             }));
                       },
                       {.clearBackground = true})
      .transaction(disableAnimationsTransaction(popup));
}

}  // namespace yumbora
