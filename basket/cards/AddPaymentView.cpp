/*
 * Shows a card form whose texts live in its view model and are edited through bindings, so the
 * view keeps no copy of them. Tapping the save button has the model check the form first, then
 * either starts creating the payment method or raises the alert. The model's progress flag dims
 * and disables the button, and its message fills the alert.
 */
#include "basket/cards/AddPaymentView.h"

#include "basket/cards/CardFormFields.h"
#include "ui/Buttons.h"
#include "ui/TextFieldX.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// The model reads the typed texts itself, so nothing is passed here. The request starts only when
// the check succeeds; otherwise the alert opens with whatever errorMessage holds at the next draw.
void AddPaymentView::saveCard() const {
  auto model = paymentVM.object();
  if (model->validate())
    model->createPaymentMethod();
  else
    model->showError = true;
}

AnyView AddPaymentView::body() const {
  const AddPaymentView self = *this;
  auto model = paymentVM.object();
  // Taken out as a local so that the close handler captures this value alone and does not depend
  // on the view.
  const auto presentation = presentationMode.get();
  // Takes a pointer to a member, so one helper can bind any of the model's published strings.
  // Capturing the model by reference is fine because the helper is called only while body runs; it
  // must not be stored in a handler.
  auto field = [&model](Published<std::string> PaymentViewModel::*member, const char* label, const char* placeholder,
                        KeyboardType keyboard, const char* identifier) {
    return AnyView(TextFieldX(cardModelBinding(model, member), label, placeholder, true, keyboard, INT64_MAX))
        .accessibilityIdentifier(identifier);
  };
  // Read once per draw so that the dimming and the disabling agree. While it is true the button is
  // at half opacity and takes no taps, which is what keeps saveCard from being started again.
  const bool saving = model->inProgress.get();
  // Card number and CVV ask for the number pad; holder, expiry and post code use the default
  // keyboard, so letters and separators can be typed there. Expiry and CVV share one row.
  AnyView content = VStack({.alignment = Center, .spacing = 24},
                           {Image("ic_fullcard").resizable().frame(270, 150),
                            VStack({.alignment = Center, .spacing = 24},
                                   {field(&PaymentViewModel::txtcardNumber, "Card Number", "Card Number",
                                          KeyboardType::NumberPad, "addPayment.number"),
                                    field(&PaymentViewModel::txtholderName, "Card Holder Name", "Name",
                                          KeyboardType::Default, "addPayment.holder"),
                                    HStack({.spacing = 50}, {field(&PaymentViewModel::txtexpDate, "Exp. Date", "Date",
                                                                   KeyboardType::Default, "addPayment.expiry"),
                                                             field(&PaymentViewModel::txtcvvNumber, "CVV", "CVV",
                                                                   KeyboardType::NumberPad, "addPayment.cvv")}),
                                    field(&PaymentViewModel::txtpostCode, "Post Code", "Post Code",
                                          KeyboardType::Default, "addPayment.postcode")}),
                            AnyView(ButtonTextX{.text = "Save Card",
                                                .textColor = colors::white,
                                                .font = theme::fredoka(16),
                                                .action = [self] { self.saveCard(); }})
                                .fixedSize()
                                .padding(EdgeInsets{16, 20, 16, 20})
                                .background(theme::mainColor())
                                .clipShape(RoundedRectangle(28, CornerStyle::Continuous))
                                .opacity(saving ? 0.5 : 1)
                                .disabled(saving)
                                .accessibilityIdentifier("addPayment.save")});
  // The title row sits outside the scroll view, so the close icon stays in reach while the fields
  // scroll. The alert hangs on the scrolled content and is bound to the model's showError, the
  // flag saveCard sets.
  return VStack({.alignment = Center, .spacing = 32},
                {HStack({TextX{.text = "Add Card",
                               .textColor = colors::black,
                               .alignment = TextAlignment::Leading,
                               .font = theme::fredoka(24)},
                         Spacer(),
                         AnyView(Image("ic_close").resizable().frame(15, 15))
                             .onTapGesture([presentation] { presentation.dismiss(); })
                             .accessibilityIdentifier("addPayment.close")})
                     .padding(Edge::Top, 20),
                 ScrollView(ScrollOptions{.showsIndicators = false},
                            content.padding(Edge::Bottom, 50)
                                .alert("Yumobra", cardModelBinding(model, &PaymentViewModel::showError),
                                       {{"Ok", ButtonRole::Default, {}}}, model->errorMessage.get()))})
      .padding(Edge::Horizontal, 10)
      .background(AnyView(Color(colors::white)).ignoresSafeArea())
      .accessibilityIdentifier("AddPaymentView");
}

}  // namespace yumbora
