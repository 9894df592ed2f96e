/*
 * Checks the plain rules behind the notifications screens through tables of values, without a
 * screen or a service. One group filters a list by section, picks the page a title opens and turns
 * a creation stamp into a day. The other converts between channel codes and switches and picks the
 * code that decides among seven stored preferences. Small builders make models holding just the
 * fields a rule is tested on, and each table row is then compared with the rule's answer.
 */
#include <gtest/gtest.h>

#include "notifications/NotificationPreferences.h"
#include "notifications/NotificationSections.h"
#include "platform/foundation/DateRegion.h"

namespace yumbora::testing {
namespace notification_rules_test {

NotificationModel titled(std::string title, std::int64_t orderId = 0) {
  NotificationModel notification;
  notification.title = std::move(title);
  notification.orderID = orderId;
  return notification;
}

// An unknown section gives no list, which turns into an empty vector here. A caller cannot tell it
// from a section with no matches, so the unknown section is checked on its own with
// notificationsInSection.
std::vector<std::string> titlesIn(const std::vector<NotificationModel>& list, const std::string& section) {
  auto shown = notificationsInSection(list, section);
  std::vector<std::string> titles;
  if (shown)
    for (const auto& n : *shown) titles.push_back(n.title);
  return titles;
}

TEST(NotificationSections, ASectionListsTheTitlesThatHoldItsWordInAnyCase) {
  // The third title holds both "order" and "reservation" and must appear in both sections.
  // "Ordnung" shares only its first three letters with "Order" and appears under All alone, as
  // does the empty title. "new message from support" lacks the word "chat" yet belongs to Chat, so
  // that section goes by "message".
  const std::vector<NotificationModel> list{titled("Order Delivered"),
                                            titled("Your Reservation is Accepted"),
                                            titled("REORDERED? reservation of an order"),
                                            titled(""),
                                            titled("New Chat Message"),
                                            titled("new message from support"),
                                            titled("Ordnung")};
  struct Case {
    std::string section;
    std::vector<std::string> shown;
  };
  for (const auto& c : {
           Case{"All",
                {"Order Delivered", "Your Reservation is Accepted", "REORDERED? reservation of an order", "",
                 "New Chat Message", "new message from support", "Ordnung"}},
           Case{"Order", {"Order Delivered", "REORDERED? reservation of an order"}},
           Case{"Reservation", {"Your Reservation is Accepted", "REORDERED? reservation of an order"}},
           Case{"Chat", {"New Chat Message", "new message from support"}},
       })
    EXPECT_EQ(titlesIn(list, c.section), c.shown) << c.section;
  EXPECT_FALSE(notificationsInSection(list, "Promotions")) << "an unknown section changes nothing";
}

TEST(NotificationSections, ATitleOpensThePageItsWholePhraseNames) {
  // Letter case is ignored, but the phrase must be the whole title: a leading blank or a closing
  // full stop opens nothing. A delivered order also needs its id, so id 0 opens no receipt, while
  // "Order Placed" opens the orders page even with id 0.
  struct Case {
    std::string title;
    std::int64_t orderId;
    std::optional<PageCase> opens;
    // Compared only when the page opened is a receipt; the other rows leave it at 0.
    std::int64_t receiptOf = 0;
  };
  for (const auto& c : {
           Case{"Order Delivered", 5045, PageCase::dinereceipt, 5045},
           Case{"ORDER REJECTED", 5043, PageCase::dinereceipt, 5043},
           Case{"order delivered", 0, std::nullopt},
           Case{"Order Accepted", 5047, PageCase::myorder},
           Case{"Order Placed", 0, PageCase::myorder},
           Case{"Your Reservation Is Accepted", 0, PageCase::reservationrestaurantview},
           Case{"your reservation has been placed", 0, PageCase::reservationrestaurantview},
           Case{"Your Reservation is Declined", 0, PageCase::reservationrestaurantview},
           Case{" Order Delivered", 5045, std::nullopt},
           Case{"Order Delivered.", 5045, std::nullopt},
           Case{"Your table was booked", 0, std::nullopt},
           Case{"New Chat Message", 5047, std::nullopt},
           Case{"", 0, std::nullopt},
       }) {
    auto page = notificationDestination(titled(c.title, c.orderId));
    // Stops the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(page.has_value(), c.opens.has_value()) << "'" << c.title << "'";
    if (!page) continue;
    EXPECT_EQ(page->kind(), *c.opens) << c.title;
    if (const auto* receipt = page->as<page::DineReceipt>()) {
      EXPECT_EQ(receipt->orderId, c.receiptOf);
    }
    if (const auto* orders = page->as<page::MyOrder>()) {
      EXPECT_EQ(orders->orderhistryType, OrderHistoryType::orderhistory);
    }
  }
}

TEST(NotificationSections, TheCreationTimeShowsAsTheDayInTheDevicesZone) {
  // The day may move either way. Honolulu is ten hours behind UTC, so 03:07 on 5 March is still
  // 17:07 on the 4th; London in July is an hour ahead, so 23:30 becomes 00:30 the next day. The
  // stamp's own offset counts too: 23:30 at -0200 is 01:30 UTC on the 6th. A stamp without its
  // fraction of a second reads as "NA".
  struct Case {
    const char* zone;
    const char* created;
    const char* shown;
  };
  for (const auto& c : {
           Case{"UTC", "2024-03-05T14:07:09.123+0000", "03/05/2024"},
           Case{"Pacific/Honolulu", "2024-03-05T14:07:09.123+0000", "03/05/2024"},
           Case{"Pacific/Honolulu", "2024-03-05T03:07:09.123+0000", "03/04/2024"},
           Case{"Europe/London", "2024-07-01T23:30:00.000+0000", "07/02/2024"},
           Case{"UTC", "2024-03-05T23:30:00.000-0200", "03/06/2024"},
           Case{"UTC", "2024-03-05T14:07:09+0000", "NA"},
           Case{"UTC", "2024-03-05", "NA"},
           Case{"UTC", "2024-03-05 14:07:09", "NA"},
           Case{"UTC", "", "NA"},
       }) {
    platform::foundation::ScopedDeviceRegion region("en_GB", c.zone);
    EXPECT_EQ(notificationDateText(c.created), c.shown) << c.zone << " " << c.created;
  }
}

UserModel withPreferences(std::array<std::int64_t, 7> values) {
  UserModel user;
  user.orderPlace = values[0];
  user.orderAccept = values[1];
  user.orderReject = values[2];
  user.orderDelivered = values[3];
  user.bookTable = values[4];
  user.bookStatus = values[5];
  user.importantUpdate = values[6];
  return user;
}

TEST(NotificationPreferences, EachCodeIsItsSwitchesBothWays) {
  // The switches are the bits of the code, worth 1, 2 and 4 in order: {true, false, true} is 1 + 4
  // = 5.
  struct Case {
    int code;
    ChannelSwitches switches;
  };
  for (const auto& c : {Case{0, {false, false, false}}, Case{1, {true, false, false}}, Case{2, {false, true, false}},
                        Case{3, {true, true, false}}, Case{4, {false, false, true}}, Case{5, {true, false, true}},
                        Case{6, {false, true, true}}, Case{7, {true, true, true}}}) {
    EXPECT_EQ(switchesForCode(c.code), c.switches) << c.code;
    EXPECT_EQ(channelCode(c.switches), c.code) << c.code;
    EXPECT_EQ(switchesForPreferences(withPreferences({c.code, c.code, c.code, c.code, c.code, c.code, c.code})),
              c.switches)
        << c.code;
  }
}

TEST(NotificationPreferences, TheHighestCodeAnyPreferenceHoldsDecides) {
  // Codes outside 0 to 7 are passed over before the highest is taken, so {1, 9, 9, 9, 9, 9, 6}
  // gives 6. Codes are not merged: 3 and 5 give 5, not 7. With no code in range the answer is
  // empty, which differs from code 0, all switches off.
  struct Case {
    std::array<std::int64_t, 7> stored;
    std::optional<ChannelSwitches> switches;
  };
  for (const auto& c : {
           Case{{3, 5, 0, 0, 0, 0, 0}, ChannelSwitches{true, false, true}},
           Case{{1, 9, 9, 9, 9, 9, 6}, ChannelSwitches{false, true, true}},
           Case{{0, 0, 0, 0, 0, 0, 2}, ChannelSwitches{false, true, false}},
           Case{{8, 8, 8, 8, 8, 8, 8}, std::nullopt},
           Case{{-1, -4, -7, -1, -1, -1, -1}, std::nullopt},
           Case{{8, -1, 12, 100, 7, 8, 8}, ChannelSwitches{true, true, true}},
       })
    EXPECT_EQ(switchesForPreferences(withPreferences(c.stored)), c.switches);
}

}  // namespace notification_rules_test
}  // namespace yumbora::testing
