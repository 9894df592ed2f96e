#include "orders/OrderScreens.h"

#include "orders/OrderTrakingView.h"

namespace yumbora {

using platform::ui::AnyView;

void addOrderScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::orderTrackVview, [](const Page& page) {
    const auto* track = page.as<page::OrderTrack>();
    if (!track) return AnyView(OrderTrakingView({}, 0, 4, 0, false));
    return AnyView(OrderTrakingView(track->restaurantData, track->orderId, 4, 0, track->isOrderView));
  });
}

}  // namespace yumbora
