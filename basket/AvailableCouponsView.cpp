/*
 * Draws the sheet of vouchers and carries a tap on a card through to the engine. A tap is first
 * sorted by voucherTapOutcome, which leads to nothing, to the question about the offer, or to
 * apply; the engine's answer then closes the sheet or opens the refusal alert. The question and
 * the refusal share one alert per card, and `isVoucherAlert` selects which of them body builds.
 * The loading flag belongs to the sheet and reaches the cards as a binding, so a request started
 * on one card covers the whole list.
 */
#include "basket/AvailableCouponsView.h"

#include "basket/SharedEngine.h"
#include "ui/Buttons.h"
#include "ui/NotFoundView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// Vouchers are matched by id, not by code; with no voucher selected the answer is false.
bool isAppliedVoucher(const CartManager& engine, const VoucherModel& voucher) {
  return engine.selectedVoucher && engine.selectedVoucher->id == voucher.id;
}

// The order of the tests matters. Say voucher 7 is applied: a tap on 7 gives Nothing, and a tap on
// 9 gives Apply even with a free line in the basket, because the question is asked only while no
// voucher is selected. With no voucher and an offer discount of 2.00, a tap on either gives
// AskToReplaceOffer.
VoucherTap voucherTapOutcome(const CartManager& engine, const VoucherModel& voucher) {
  if (isAppliedVoucher(engine, voucher)) return VoucherTap::Nothing;
  if (!engine.selectedVoucher && (!engine.arrOfferCart.empty() || engine.offerDiscount > 0))
    return VoucherTap::AskToReplaceOffer;
  return VoucherTap::Apply;
}

void CoupandView::tapped() const {
  switch (voucherTapOutcome(*engine, voucherModel.get())) {
    case VoucherTap::Nothing:
      return;
    case VoucherTap::AskToReplaceOffer:
      // An earlier refusal leaves this flag true, so it is reset here; otherwise the alert would
      // show the old refusal in place of the question.
      isVoucherAlert.set(false);
      showAlert.set(true);
      return;
    case VoucherTap::Apply:
      apply(true);
      return;
  }
}

// Reached with `direct` true from a tap, and with false from the alert's Redeem button, which
// leaves the loading flag alone. The engine is held by plain pointer and must still exist when the
// answer comes.
void CoupandView::apply(bool direct) const {
  // The callback captures a copy of the view, so it does not rely on this view value still
  // existing when it runs.
  const CoupandView self = *this;
  if (direct) inProgress.set(true);
  engine->findVoucher(voucherModel.get().voucherCode, [self, direct](std::optional<std::string> message) {
    // The flag is lowered before the message is looked at, so a refusal and a success both remove
    // the loading layer.
    if (direct) self.inProgress.set(false);
    // A message means refusal, and the sheet stays open under the alert; an empty optional means
    // the voucher was applied.
    if (message) {
      self.strVoucherAlert.set(*message);
      self.isVoucherAlert.set(true);
      self.showAlert.set(true);
      return;
    }
    self.presentationMode->dismiss();
  });
}

AnyView CoupandView::body() const {
  const CoupandView self = *this;
  const VoucherModel& voucher = voucherModel.get();
  std::vector<AlertButton> buttons;
  std::string message;
  if (isVoucherAlert.get()) {
    buttons = {{"OK", ButtonRole::Destructive, {}}};
    message = strVoucherAlert.get();
  } else {
    // Redeem goes straight to apply and skips voucherTapOutcome, which would ask the same question
    // again. Cancel has an empty action, so the basket stays as it is.
    buttons = {{"Redeem", ButtonRole::Cancel, [self] { self.apply(false); }}, {"Cancel", ButtonRole::Destructive, {}}};
    message = "You currently have an offer in your basket. Redeeming this voucher will remove that offer.";
  }
  // Voucher 12 gives "coupon.12" for the card and "coupon.12.apply" for its button.
  const std::string identifier = "coupon." + std::to_string(voucher.id);
  return VStack(
             {.alignment = Leading, .spacing = 24},
             {AnyView(VStack({.alignment = Leading, .spacing = 12},
                             {TextX{.text = voucher.voucherCode, .textColor = colors::black, .font = theme::bold(16)},
                              HStack({AnyView(TextX{.text = voucher.voucherMessage,
                                                    .textColor = colors::black,
                                                    .font = theme::regular(14)})
                                          .layoutPriority(1),
                                      Spacer()}),
                              Divider().foregroundColor(colors::secondary),
                              AnyView(ButtonX{.text = isAppliedVoucher(*engine, voucher) ? "APPLIED" : "Apply Now",
                                              .textColor = theme::mainColor(),
                                              .font = theme::fredoka(16),
                                              .height = 20,
                                              .action = [self] { self.tapped(); }})
                                  .accessibilityIdentifier(identifier + ".apply")
                                  .alert("Yumobra", showAlert.binding(), std::move(buttons), std::move(message))})
                          .padding()
                          .background(colors::white)
                          .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                          .shadow(colors::secondary.opacity(0.15), 10, 0, 2))})
      .accessibilityIdentifier(identifier);
}

AvailableCouponsView::AvailableCouponsView(CartManager& engine) : cartManager(observedEngine(engine)) {}

AnyView AvailableCouponsView::body() const {
  CartManager& engine = cartManager.get();
  const auto presentation = presentationMode.get();
  AnyView vouchers;
  if (engine.arrVoucherList.empty()) {
    vouchers =
        AnyView(NotFoundView({"ic_foundblank"}, "Seem like you don't have any voucher yet.", theme::regular(16), ""))
            .padding(Edge::Vertical, 50)
            .padding(Edge::Horizontal, 30)
            .accessibilityIdentifier("coupons.empty");
  } else {
    std::vector<AnyView> cards;
    // The id ties a card to its voucher and not to its place in the list, so the card's alert
    // state stays with the right voucher when the list changes.
    for (const auto& voucher : engine.arrVoucherList)
      cards.push_back(AnyView(CoupandView(voucher, inProgress.binding(), engine)).id(voucher.id));
    vouchers = VStack({.alignment = Center, .spacing = 16}, std::move(cards));
  }
  std::vector<AnyView> layers{ScrollView(
      ScrollOptions{.showsIndicators = false},
      AnyView(
          VStack({.alignment = Center, .spacing = 38},
                 {AnyView(HStack({.alignment = Center}, {AnyView(TextX{.text = "Available Coupons",
                                                                       .textColor = colors::black,
                                                                       .font = theme::fredoka(24)})
                                                             .layoutPriority(1),
                                                         Spacer(),
                                                         Button(AnyView(Image("ic_close").resizable().frame(20, 20)),
                                                                [presentation] { presentation.dismiss(); })
                                                             .accessibilityIdentifier("coupons.close")}))
                      .padding(Edge::Top),
                  vouchers})
              .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
              .padding()
              .padding(Edge::Bottom, 30)))};
  // The loading layer is added last so that it lies over the list.
  if (inProgress.get())
    layers.push_back(ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                             AnyView(ProgressView().tint(theme::mainColor()).scaleEffect(2))})
                         .accessibilityIdentifier("coupons.loading"));
  return ZStack(std::move(layers))
      .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(colors::white)
      .ignoresSafeArea(Edge::Bottom | Edge::Leading | Edge::Trailing)
      .accessibilityIdentifier("AvailableCouponsView");
}

}  // namespace yumbora
