/*
 * Registers with the directory how each order screen is built from the page or sheet that opens
 * it. Each page builder asks the page for its own payload type and, when that is not what the page
 * holds, builds the screen from empty or default values, so a view is returned either way.
 */
#include "orders/OrderScreens.h"

#include "orders/DineReceiptView.h"
#include "orders/MyOrderView.h"
#include "orders/OrderTrakingView.h"
#include "orders/ReviewViews.h"

namespace yumbora {

using platform::ui::AnyView;

void addOrderScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::orderTrackVview, [](const Page& page) {
    const auto* track = page.as<page::OrderTrack>();
    if (!track) return AnyView(OrderTrakingView({}, 0, 4, 0, false));
    return AnyView(OrderTrakingView(track->restaurantData, track->orderId, 4, 0, track->isOrderView));
  });
  directory.addPage(PageCase::myorder, [](const Page& page) {
    const auto* history = page.as<page::MyOrder>();
    if (!history) return AnyView(MyOrderView(OrderHistoryType::orderhistory, {}));
    return AnyView(MyOrderView(history->orderhistryType, history->restuarantData));
  });
  directory.addPage(PageCase::dinereceipt, [](const Page& page) {
    const auto* receipt = page.as<page::DineReceipt>();
    // A missing payload is passed on as nullopt, not as order id 0, so the receipt can tell the
    // two apart.
    return AnyView(DineReceiptView(receipt ? std::optional<std::int64_t>(receipt->orderId) : std::nullopt));
  });
  directory.addPage(PageCase::writeReview, [](const Page& page) {
    const auto* review = page.as<page::WriteReview>();
    return AnyView(WriteReviewView(review ? review->selectedOrder : OrderModel{}));
  });
  directory.addPage(PageCase::usersreviewsView, [](const Page& page) {
    const auto* reviews = page.as<page::UsersReviews>();
    return reviews ? AnyView(UsersReviewsView(reviews->arrReview, reviews->loadFailure))
                   : AnyView(UsersReviewsView(std::vector<ReviewModel>{}));
  });
  // Sheets are registered by type, so this builder receives its route directly and needs no
  // payload check.
  directory.add<route::ReviewSheet>([](const route::ReviewSheet& sheet) {
    return AnyView(ReviewWriteView(sheet.restaurantName, sheet.selectedOrder, sheet.isDismiss));
  });
}

}  // namespace yumbora
