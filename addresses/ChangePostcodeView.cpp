/*
 * Lets the user type or locate a postcode and submits it to the shared postcode lookup. Two states
 * carry the text: postCodeString is bound to the field, while postcodeText is the copy that
 * change() submits and that colours the button. The field's callback keeps the second in step with
 * typing, and useCurrentLocation() sets both. An empty entry raises the screen's own alert; a
 * failed lookup is shown through the model's error.
 */
#include "addresses/ChangePostcodeView.h"

#include "addresses/AddressScreenParts.h"
#include "addresses/LocationHelpers.h"
#include "addresses/LocationManager.h"
#include "network/StoredValues.h"
#include "ui/Buttons.h"
#include "ui/HeaderView.h"
#include "ui/TextFieldX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

void ChangePostcodeView::change() const {
  // The Change button only turns grey when the text is empty and can still be tapped, so the check
  // has to be here.
  if (postcodeText.get().empty()) {
    errorMessage.set(kEnterPostCode);
    presentAlertView.set(true);
    return;
  }
  // Shows the overlay through body(). Nothing in this screen lowers the flag again, so that is
  // left to the lookup.
  viewModel->isLoader = true;
  auto model = viewModel.object();
  auto back = dismiss.get();
  SearchPostcodeViewModel::lookUp(postcodeText.get(), model, [back](std::optional<std::string>, bool success) {
    // Leaves the screen only on success; otherwise the typed postcode stays in place for another
    // try.
    if (success) back();
  });
}

void ChangePostcodeView::useCurrentLocation() const {
  // State handles are copied because the location and lookup callbacks run after this method has
  // returned.
  auto field = postCodeString;
  auto reported = postcodeText;
  LocationManager::shared().startLocationUpdate([field, reported] {
    auto location = LocationManager::shared().location;
    if (!location) return;
    geocodeAndLookUp(*location, [field, reported](bool, std::string) {
      // Without a stored address, or with an empty zipcode, both states keep their text, so a
      // typed postcode is not wiped.
      if (auto current = StoredValues::currentAddress(); current && !current->zipcode.empty()) {
        field.set(current->zipcode);
        // Set along with the field so that change() submits the located postcode without depending
        // on the field's callback to report a text set from code.
        reported.set(current->zipcode);
      }
    });
  });
}

AnyView ChangePostcodeView::body() const {
  const ChangePostcodeView self = *this;
  auto model = viewModel.object();
  auto reported = postcodeText;
  // The field displays postCodeString and reports edits into postcodeText; without that callback
  // change() would see an empty text however much was typed.
  AnyView form = VStack({.alignment = Center},
                        {Image("ic_changepostcode"), Spacer(64),
                         AnyView(TextFieldX(postCodeString.binding(), "", "Postcode", true, KeyboardType::Default,
                                            INT64_MAX, [reported](const std::string& text) { reported.set(text); }))
                             .accessibilityIdentifier("changePostcode.field"),
                         Spacer(24),
                         AnyView(ButtonTextWithIconFullFrameX{.text = "Use my Current Location",
                                                              .textColor = theme::mainColor(),
                                                              .font = theme::medium(14),
                                                              .icon = Image("ic_location"),
                                                              .backgroundColor = colors::clear,
                                                              .action = [self] { self.useCurrentLocation(); }})
                             .frame(std::nullopt, 40)
                             .accessibilityIdentifier("changePostcode.currentLocation"),
                         Spacer(31),
                         AnyView(ButtonX{.text = "Change",
                                         .textColor = colors::white,
                                         .font = theme::fredoka(16),
                                         .height = 50,
                                         .action = [self] { self.change(); }})
                             .background(postcodeText.get().empty() ? colors::gray : theme::mainColor())
                             .frame(100, std::nullopt)
                             .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                             .accessibilityIdentifier("changePostcode.change")})
                     .padding(10);
  AnyView content = VStack({HeaderView(HeaderTypes::normal, "Change PostCode",
                                       [mode = presentationMode.get(), back = dismiss.get()] {
                                         // Dismisses through the presentation mode when the screen
                                         // is presented, and otherwise falls back on the dismiss
                                         // action. Both are captured when body() is built.
                                         if (mode.isPresented)
                                           mode.dismiss();
                                         else
                                           back();
                                       }),
                            ScrollView(form)})
                        .padding(Horizontal, 10);
  AnyView screen = withAddressLoading(content, model->isLoader.get())
                       .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top})
                       .background(AnyView(colors::clear).ignoresSafeArea())
                       .navigationBarHidden(true)
                       .accessibilityIdentifier("ChangePostcodeView");
  // Bridges the model's flag to a binding, so that closing the alert resets it.
  Binding<bool> lookupError([model] { return model->showError.get(); },
                            [model](bool shown) { model->showError = shown; });
  // Two nested alerts, each with its own flag and text: the inner one for an empty entry, the
  // outer one for the lookup's error.
  return messageAlert(messageAlert(screen, kAlertTitle, presentAlertView.binding(), errorMessage.get()), kAlertTitle,
                      lookupError, model->errorMessage.get());
}

}  // namespace yumbora
