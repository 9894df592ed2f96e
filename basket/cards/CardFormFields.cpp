/*
 * Supplies the building blocks of a card form: text fields that tidy their input, the check for
 * missing fields, the default-card tick, the save button, the alert and the progress overlay. The
 * fields write through bindings handed in by the caller, so the typed text stays in the caller's
 * state. The check and the alert meet in the payment manager: one writes its message and flag, the
 * other displays them.
 */
#include "basket/cards/CardFormFields.h"

#include "basket/cards/CardFormRules.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// Wraps the shared field and, when a rule is given, rewrites the text after each change. An empty
// rule, as the cardholder name has, returns the plain field with no change handler.
AnyView cardFieldRow(const std::string& placeholder, Binding<std::string> text, KeyboardType keyboard, bool cardScan,
                     const std::string& identifier, std::function<std::string(const std::string&)> rule) {
  AnyView field = TextFieldShadow(placeholder, text, keyboard, cardScan, identifier);
  if (!rule) return field;
  return field.onChange(text.get(), std::function<void(const std::string&)>([text, rule](const std::string& typed) {
                          auto tidied = rule(typed);
                          // Writing back counts as another change, so the text is set only when
                          // the rule altered it. A rule must therefore return its own output
                          // unchanged, or the handler would keep triggering itself.
                          if (tidied != typed) text.set(std::move(tidied));
                        }));
}

}  // namespace

AnyView TextFieldShadow::body() const {
  // The clear handler captures this binding, not the view, and so empties the same text the field
  // edits.
  auto text = title;
  AnyView trailing = EmptyView();
  // One trailing control at most is shown: any text brings the clear cross, and the camera icon
  // can appear only while the field is empty.
  if (!text.get().empty()) {
    trailing = Button(AnyView(Image("ic_close")
                                  .resizable()
                                  .renderingMode(RenderingMode::Template)
                                  .foregroundColor(colors::secondary)
                                  .frame(12, 12)),
                      [text] { text.set(""); })
                   .accessibilityIdentifier(identifier + ".clear");
  } else if (isCardScan.get()) {
    trailing = Button(AnyView(Image::systemName("camera.fill")
                                  .resizable()
                                  .renderingMode(RenderingMode::Template)
                                  .foregroundColor(colors::black)
                                  .frame(15, 15)),
                      [] {})
                   .accessibilityIdentifier(identifier + ".scan");
  }
  // The raised layout priority lets the text field claim the width before the spacer does, leaving
  // the trailing control at the far edge.
  return HStack({AnyView(TextField(placeholder.get(), text))
                     .font(theme::medium(16))
                     .keyboardType(keyboardType.get())
                     .multilineTextAlignment(TextAlignment::Leading)
                     .frame(FrameOptions{.maxHeight = kInfinity})
                     .layoutPriority(1)
                     .accessibilityIdentifier(identifier),
                 Spacer(), trailing})
      .padding(Edge::Horizontal, kStandardPadding)
      .frame(FrameOptions{.height = 50})
      .background(theme::backgroundColor())
      .clipShape(RoundedRectangle(8, CornerStyle::Continuous));
}

std::optional<std::string> firstMissingCardField(const std::string& cardholderName, const std::string& cardNumber,
                                                 const std::string& cardExp, const std::string& cardCvv) {
  // The order here decides which message comes first, and it follows the order of the fields on
  // screen. Pointers avoid copying the texts.
  const std::pair<const std::string*, const char*> checks[] = {{&cardholderName, "Please enter card holder name"},
                                                               {&cardNumber, "Please enter card number"},
                                                               {&cardExp, "Please enter expiry date"},
                                                               {&cardCvv, "Please enter CVV"}};
  // Stops at the first gap: with a name typed but number and CVV both empty, the result is "Please
  // enter card number", and the CVV is not mentioned until the number and expiry are filled. Text
  // is trimmed before the test.
  for (const auto& [text, message] : checks)
    if (trimmedOfBlanks(*text).empty()) return std::string(message);
  return std::nullopt;
}

// True means only that all four fields hold something; format and length are not looked at here.
// On success the manager is left untouched.
bool validateCardFields(const std::string& cardholderName, const std::string& cardNumber, const std::string& cardExp,
                        const std::string& cardCvv, PaymentManager& manager) {
  auto missing = firstMissingCardField(cardholderName, cardNumber, cardExp, cardCvv);
  if (!missing) return true;
  // The message goes in before the flag, so the alert has its text by the time it is asked to
  // open.
  manager.errorMessage = *missing;
  manager.showError = true;
  return false;
}

AnyView cardFormHeadingRow(AnyView clearControl) {
  return HStack(
      {.alignment = Center},
      {AnyView(TextX{.text = "Enter your card details", .textColor = theme::textColor(), .font = theme::medium(16)}),
       Spacer(), std::move(clearControl)});
}

// A number pad does not limit pasted text, so the three numeric fields carry a rule as well. The
// CVV field is fixed at 140 wide and the expiry field gets the rest of the row.
AnyView cardFormFields(const CardFormBindings& fields) {
  return VStack(
      {.alignment = Leading, .spacing = 16},
      {cardFieldRow("Cardholder name", fields.cardholderName, KeyboardType::Default, false, "card.holder", {}),
       cardFieldRow("Card Number", fields.cardNumber, KeyboardType::NumberPad, true, "card.number", cardNumberRule),
       HStack({.alignment = Center, .spacing = 16},
              {cardFieldRow("Expire Data", fields.cardExp, KeyboardType::NumberPad, false, "card.expiry", expiryRule),
               cardFieldRow("CVV", fields.cardCvv, KeyboardType::NumberPad, false, "card.cvv", cvvRule)
                   .frame(FrameOptions{.width = 140})})});
}

// Only the box reacts to a tap, not the sentence beside it. The handler reads the binding again
// when tapped, so it flips the current value and not the one seen when the row was drawn.
AnyView cardDefaultMethodRow(Binding<bool> isDefualtCard) {
  const bool on = isDefualtCard.get();
  return HStack({.alignment = Center, .spacing = 10},
                {AnyView(Image(on ? "ic_checkbox" : "ic_checkboxblank").resizable().frame(18, 18))
                     .onTapGesture([isDefualtCard] { isDefualtCard.set(!isDefualtCard.get()); })
                     .accessibilityIdentifier("card.default"),
                 AnyView(TextX{.text = "Use this card as default payment method.",
                               .textColor = on ? colors::black : theme::subdarkTextColor(),
                               .font = theme::medium(14)})});
}

AnyView cardDefaultMethodFootnote() {
  return TextX{.text =
                   "You can change the default payment method in the \u2018Profile\u2019 and \u2018My Wallet\u2019 "
                   "section.",
               .textColor = colors::gray,
               .font = theme::medium(14)};
}

AnyView cardSaveButton(std::function<void()> save, bool labelFillsHeight) {
  FrameOptions labelFrame{.maxWidth = kInfinity};
  // Stretches the label to the button's height of 50; without it the label is only as tall as its
  // text.
  if (labelFillsHeight) labelFrame.maxHeight = kInfinity;
  // The bottom padding is applied last, so its 20 points stay outside the coloured capsule. Placed
  // before the background, they would be painted too.
  return Button(AnyView(TextX{.text = "Save & Confirm",
                              .textColor = colors::white,
                              .alignment = TextAlignment::Center,
                              .font = theme::semiBold(16)})
                    .frame(labelFrame),
                std::move(save))
      .accessibilityIdentifier("card.save")
      .frame(FrameOptions{.height = 50, .maxWidth = kInfinity})
      .background(theme::mainColor())
      .clipShape(Capsule())
      .padding(Edge::Bottom, 20);
}

AnyView withCardFormAlert(const AnyView& content, std::shared_ptr<PaymentManager> manager) {
  // Copied while the view is being built, so the alert shows the message as it stood at that draw.
  const std::string message = manager->errorMessage.get();
  return content.alert("Yumobra", cardModelBinding(manager, &PaymentManager::showError),
                       {{"Ok", ButtonRole::Default, {}}}, message);
}

AnyView cardSheetProgressOverlay() {
  // The half-transparent white comes first and the spinner second, so the spinner is drawn on top
  // at full strength. The caller has to stack this layer after its form for it to cover the
  // fields.
  return ZStack({AnyView(Color(colors::white).opacity(0.5)).ignoresSafeArea(),
                 ProgressView().tint(theme::mainColor()).scaleEffect(2)})
      .accessibilityIdentifier("card.progress");
}

}  // namespace yumbora
