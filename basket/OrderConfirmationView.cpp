/*
 * Shows the confirmation screen after an order and routes its two buttons through the coordinator:
 * one opens tracking for this order, the other goes back to the tabs. The view only reads its
 * state, so the order id and the restaurant must be filled in by whoever presents it.
 */
#include "basket/OrderConfirmationView.h"

#include "platform/ui/navigation/Navigation.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

// The id and the restaurant are read at the tap, so values set after the screen was drawn are
// still used. If neither was set, the tracking page receives their defaults, 0 and an empty
// restaurant model.
void OrderConfirmationView::trackOrder() const {
  coordinator->push(Page::orderTrackVview(orderID.get(), resturantData.get(), true));
}

// Goes to the tab shell instead of pushing one more page, and needs no order data.
void OrderConfirmationView::goHome() const { coordinator->returnToTabShell(); }

AnyView OrderConfirmationView::body() const {
  // The button actions run after body has returned, so they carry their own copy of the view and
  // not a pointer to this one. With the navigation bar's back button hidden below, these two
  // actions are the ways on that the screen itself offers.
  const OrderConfirmationView self = *this;
  return VStack({.spacing = 16},
                {Image("ic_orderTracking").resizable().frame(300, 300).padding(Edge::Bottom, 20).padding(Edge::Top, 50),
                 VStack({.spacing = 16}, {TextX{.text = "Order Completed",
                                                .textColor = theme::textColor(),
                                                .alignment = TextAlignment::Center,
                                                .font = theme::bold(24)},
                                          TextX{.text = "Please wait for the restaurant to accept your order",
                                                .textColor = theme::subdarkTextColor(),
                                                .alignment = TextAlignment::Center,
                                                .font = theme::medium(16)}})
                     .padding(Edge::Horizontal, 40),
                 Spacer(),
                 VStack({.spacing = 16}, {AnyView(ButtonTextX{.text = "Track Order",
                                                              .textColor = colors::white,
                                                              .font = theme::semiBold(16),
                                                              .action = [self] { self.trackOrder(); }})
                                              .frame(250, 50)
                                              .background(theme::mainColor())
                                              .clipShape(Capsule())
                                              .accessibilityIdentifier("btnTrackOrder"),
                                          AnyView(ButtonTextX{.text = "Home",
                                                              .textColor = theme::mainColor(),
                                                              .font = theme::medium(16),
                                                              .action = [self] { self.goHome(); }})
                                              .frame(100, 50)
                                              .accessibilityIdentifier("btnHome")})
                     .padding(Edge::Bottom, 20)})
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("OrderConfirmationView");
}

}  // namespace yumbora
