// The pages automation's "open-page" may ask for: a case by name with its default payload, the my-orders page for
// either list, with the restaurant a dine-in list is for, and the review page for an order.
#include "app/AutomationPages.h"

#include <gtest/gtest.h>

#include "platform/foundation/JsonText.h"

namespace yumbora {
namespace automation_pages_test {

using platform::foundation::Json;

// Gives automationPage() requests as JSON and checks either the page it builds or the exact error
// it reports. parse() dereferences its result unchecked, so each request in the tables has to be
// valid JSON: the refusals tested concern a request's content, not its syntax. On success the kind
// is compared first and then, for pages that carry data, the typed page behind as<>(). The odd
// spellings inside the requests are part of the format and must stay as they are.
Json parse(const char* text) { return *platform::foundation::parseJson(text).value; }

TEST(AutomationPages, NameACaseAndForMyOrdersTheList) {
  // A row without a history skips the payload checks. The defaults of the last three fields are
  // what a page without a restaurant must show: no name, number 0 and no picture.
  struct Row {
    const char* named;
    PageCase kind;
    std::optional<OrderHistoryType> history;
    std::string restaurant{};     // the list's restaurant by name
    std::int64_t tillNumber = 0;  // the number its till knows the diner by
    std::string picture{};        // its first promotion's picture
  };
  // A page may be named by a bare text or by an object's "page". For "myorder" a missing payload
  // means the orderhistory list, and an empty "restuarantData" is accepted and gives the same
  // defaults as leaving it out.
  for (const Row& row :
       {Row{R"("myaddressbook")", PageCase::myaddressbook, std::nullopt},
        Row{R"({"page": "settingview"})", PageCase::settingview, std::nullopt},
        Row{R"({"page": "myorder"})", PageCase::myorder, OrderHistoryType::orderhistory},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "dineorderhistroy"}})", PageCase::myorder,
            OrderHistoryType::dineorderhistroy},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "orderhistory"}})", PageCase::myorder,
            OrderHistoryType::orderhistory},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "dineorderhistroy",
                                 "restuarantData": {"id": 1, "restaurant_name": "Trattoria Lumo",
                                                    "epos_customer": {"id": "4701", "name": "Demo Diner"},
                                                    "promotions": [{"image_url": "http://127.0.0.1/c.png"}]}}})",
            PageCase::myorder, OrderHistoryType::dineorderhistroy, "Trattoria Lumo", 4701, "http://127.0.0.1/c.png"},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "dineorderhistroy", "restuarantData": {}}})",
            PageCase::myorder, OrderHistoryType::dineorderhistroy}}) {
    // Declared inside the loop so that a message from one row cannot turn up in the next row's
    // failure.
    std::string error;
    auto page = automationPage(parse(row.named), &error);
    ASSERT_TRUE(page) << row.named << ": " << error;
    EXPECT_EQ(page->kind(), row.kind) << row.named;
    if (row.history) {
      // Asserted rather than expected, because the next line dereferences the pointer.
      ASSERT_NE(page->as<page::MyOrder>(), nullptr) << row.named;
      const auto& shown = *page->as<page::MyOrder>();
      EXPECT_EQ(shown.orderhistryType, *row.history) << row.named;
      EXPECT_EQ(shown.restuarantData.restaurantName, row.restaurant) << row.named;
      // The request gives this id as the text "4701", and the page must hold it as the number
      // 4701.
      EXPECT_EQ(shown.restuarantData.eposCustomer.id, row.tillNumber) << row.named;
      // The list is tested for being empty before its first element is read, since most rows bring
      // no promotion; those compare as an empty text.
      EXPECT_EQ(shown.restuarantData.arrPromotionList.empty() ? "" : shown.restuarantData.arrPromotionList[0].imageUrl,
                row.picture)
          << row.named;
    }
  }
}

TEST(AutomationPages, TheReviewPageIsForTheOrderGiven) {
  std::string error;
  // The order gives just an id, a status and a restaurant, so fields left out of an order do not
  // make the request fail.
  auto page = automationPage(parse(R"({"page": "writeReview", "payload": {"selectedOrder": {
                                  "id": 5045, "status": "Delivered",
                                  "restaurant": {"id": 10, "restaurant_name": "Green Fork"}}}})"),
                             &error);
  ASSERT_TRUE(page) << error;
  EXPECT_EQ(page->kind(), PageCase::writeReview);
  ASSERT_NE(page->as<page::WriteReview>(), nullptr);
  EXPECT_EQ(page->as<page::WriteReview>()->selectedOrder.id, 5045);
  EXPECT_EQ(page->as<page::WriteReview>()->selectedOrder.restaurant.restaurantName, "Green Fork");
}

TEST(AutomationPages, RefuseWhatNamesNoPageOrAPayloadTheyDoNotTake) {
  struct Row {
    const char* named;
    const char* error;
  };
  // The rows go from the page name to the payload's inner fields. An empty payload is already too
  // much for "settingview", and an unknown list name such as "dinein" is refused instead of
  // falling back to the default list. A payload that is a text and an "orderhistryType" that is a
  // number get the same message. For a wrong type deeper down the message gives the place, as in
  // promotions[0] for the first promotion.
  for (const Row& row :
       {Row{R"("nowhere")", "\"page\" must name a page case."}, Row{R"(12)", "\"page\" must name a page case."},
        Row{R"({"payload": {}})", "\"page\" must name a page case."},
        Row{R"({"page": "settingview", "payload": {}})",
            "Only \"myorder\" and \"writeReview\" take a \"payload\" here."},
        Row{R"({"page": "writeReview", "payload": {"order": {}}})", "\"payload\" must hold \"selectedOrder\"."},
        Row{R"({"page": "writeReview", "payload": {"selectedOrder": {"restaurant": "Green Fork"}}})",
            "\"selectedOrder\" is not an order: restaurant: expected an object, found a text"},
        Row{R"({"page": "myorder", "payload": "dineorderhistroy"})", "\"payload\" must hold \"orderhistryType\"."},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": 1}})", "\"payload\" must hold \"orderhistryType\"."},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "dinein"}})",
            "\"orderhistryType\" must be \"orderhistory\" or \"dineorderhistroy\"."},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "dineorderhistroy", "restuarantData": "Lumo"}})",
            "\"restuarantData\" is not a restaurant: expected an object, found a text"},
        Row{R"({"page": "myorder", "payload": {"orderhistryType": "dineorderhistroy",
                "restuarantData": {"promotions": [1]}}})",
            "\"restuarantData\" is not a restaurant: promotions[0]: expected an object, found a number"}}) {
    std::string error;
    EXPECT_FALSE(automationPage(parse(row.named), &error)) << row.named;
    // The whole text is compared, so rewording a message means changing its row too.
    EXPECT_EQ(error, row.error) << row.named;
  }
}

}  // namespace automation_pages_test
}  // namespace yumbora
