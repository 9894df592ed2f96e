#pragma once

#include "cart/CartManager.h"
#include "models/OfferRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// What a tap on a voucher card's button does: nothing on the applied voucher; with no voucher applied and an
// offer in the basket (a free line or an offer discount), ask first whether the voucher may replace the offer;
// otherwise apply at once.
enum class VoucherTap { Nothing, AskToReplaceOffer, Apply };
VoucherTap voucherTapOutcome(const CartManager& engine, const VoucherModel& voucher);
bool isAppliedVoucher(const CartManager& engine, const VoucherModel& voucher);

// One voucher: its code, its message and "Apply Now" (or "APPLIED"). The engine looks the code up and checks
// it against the basket; a refusal shows in an alert, success closes the sheet.
struct CoupandView : platform::ui::View<CoupandView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<VoucherModel> voucherModel;
  platform::ui::State<bool> showAlert{false};
  platform::ui::State<bool> isVoucherAlert{false};
  platform::ui::State<std::string> strVoucherAlert{std::string()};
  platform::ui::Binding<bool> inProgress;
  CartManager* engine = &CartManager::shared();

  CoupandView(VoucherModel voucher, platform::ui::Binding<bool> inProgress, CartManager& engine)
      : voucherModel(std::move(voucher)), inProgress(std::move(inProgress)), engine(&engine) {}

  platform::ui::AnyView body() const;
  void tapped() const;
  // Asks the engine to apply the voucher; `direct` shows the loading layer while it works.
  void apply(bool direct) const;
};

// The vouchers the engine holds for the basket's restaurant and the diner (the diner's own first), each with
// its button, or the empty state.
struct AvailableCouponsView : platform::ui::View<AvailableCouponsView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::ObservedObject<CartManager> cartManager;
  platform::ui::State<bool> inProgress{false};

  explicit AvailableCouponsView(CartManager& engine = CartManager::shared());

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
