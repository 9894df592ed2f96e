#pragma once

#include <memory>

#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/CollectionViewCell.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Outlet.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/TableViewCell.h"
#include "ui/UIViewX.h"

namespace yumbora {

// One price row: its title and its amount.
class PricingCellView : public platform::ui::uikit::TableViewCell {
public:
  PricingCellView();
  std::string className() const override { return "PricingCellView"; }
  void layoutSubviews() override;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblPriceTitle;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblAmount;
};

// One driver-tip chip.
class TipCellView : public platform::ui::uikit::CollectionViewCell {
public:
  TipCellView();
  std::string className() const override { return "TipCellView"; }
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblPriceTitle;
  platform::ui::uikit::Outlet<UIViewX> viewForBG;
};

// A basket line, a taken free line or a suggested item.
class CartCellView : public platform::ui::uikit::TableViewCell {
public:
  // `stepper` adds the quantity stepper and the delete button (basket lines).
  explicit CartCellView(bool stepper = true);
  std::string className() const override { return "CartCellView"; }
  void prepareForReuse() override;

  platform::ui::uikit::Outlet<platform::ui::uikit::ImageView> imgItem;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblItemName;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblAddons;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblQuantity;
  platform::ui::uikit::Outlet<platform::ui::uikit::Label> lblPrice;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnMinus;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnPlus;
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnDelete;
  platform::ui::uikit::Outlet<platform::ui::uikit::ScrollView> scrollView;
  platform::ui::uikit::Outlet<platform::ui::uikit::View> viewForQuentity;

private:
  std::shared_ptr<platform::ui::uikit::ScrollView> scroll_;
};

// A row whose content is fixed: the suggestions heading ("CartHeaderView") or the invitation to claim the
// free products ("CartOfferView", whose button is `btnClaim`).
class CartHeaderView : public platform::ui::uikit::TableViewCell {
public:
  explicit CartHeaderView(bool offer = false);
  std::string className() const override { return "CartHeaderView"; }
  platform::ui::uikit::Outlet<platform::ui::uikit::Button> btnClaim;
};

// Money in pounds, "£ 12.50", and a discount, "-£ 2.00".
std::string basketMoneyText(double amount, bool discount = false);
// Labels draw from their leading edge: a centred text gets a frame as wide as itself, centred in `box`.
void centerBasketLabel(platform::ui::uikit::Label& label, platform::ui::Rect box);
// The colours of the price rows and the basket's fixed colours.
platform::ui::Color basketLightGray();

}  // namespace yumbora
