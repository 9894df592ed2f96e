// Value records are copied; the reference records they hold are shared.
#include <gtest/gtest.h>

#include "models/AccountRecords.h"
#include "models/DineInRecords.h"
#include "models/RestaurantRecords.h"

namespace yumbora {
namespace sharing_tests {

TEST(RecordSharing, CopiesOfAValueShareItsReferenceRecords) {
  auto restaurant = decodeRecord<RestaurantDetailModel>(Json::parse(R"({"surcharges": [{"id": 1}]})"));
  RestaurantDetailModel copy = restaurant;
  copy.restaurantName = "Copy";
  // The pointer is shared by both records, so this write shows in the original too, while the name
  // set above belongs to the copy's own string.
  copy.surcharges[0]->surchargeName = "Bag";
  EXPECT_EQ(restaurant.restaurantName, "");
  EXPECT_EQ(restaurant.surcharges[0]->surchargeName, "Bag");

  auto order = decodeRecord<DineInOrderModel>(Json::parse(R"({"order_items": [{"id": 1}]})"));
  DineInOrderModel copiedOrder = order;
  copiedOrder.arrProducts[0]->quantity = 3;
  EXPECT_EQ(order.arrProducts[0]->quantity, 3);
}

TEST(RecordSharing, EachDecodeMakesNewInstances) {
  Json answer = Json::parse(R"([{"id": 1, "amount": "5.00"}, {"id": 2}])");
  auto first = decodeRecord<std::vector<std::shared_ptr<WalletModel>>>(answer);
  auto second = decodeRecord<std::vector<std::shared_ptr<WalletModel>>>(answer);
  EXPECT_EQ(first[0]->amount, 5.0);
  // Comparing shared pointers compares addresses, not contents. Two decodes of the same JSON must
  // not hand out one instance, or the purpose set through holder would also appear in the second
  // list.
  EXPECT_NE(first[0], second[0]);
  auto holder = first[0];
  holder->purpose = "Top-up";
  EXPECT_EQ(first[0]->purpose, "Top-up");
  EXPECT_EQ(second[0]->purpose, "");
}

TEST(RecordSharing, MissingInstanceOfAReferenceMemberIsWrittenAsTheDefault) {
  OrderTimesModel times;
  // A null pointer is written as an object with three empty texts, not as JSON null, so decoding
  // gives a real instance back and the null does not survive the round trip.
  times.pickup = nullptr;
  Json encoded = encodeRecord(times);
  EXPECT_EQ(encoded["pickup"], Json({{"dayaftertomorrow", ""}, {"tomorrow", ""}, {"today", ""}}));
  EXPECT_NE(decodeRecord<OrderTimesModel>(encoded).pickup, nullptr);
}

}  // namespace sharing_tests
}  // namespace yumbora
