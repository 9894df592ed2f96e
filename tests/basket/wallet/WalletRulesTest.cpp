// The wallet's decisions without a screen: the default card, the carousel's index, what pays for a top-up, and
// the money, points and date texts.
#include <gtest/gtest.h>

#include "basket/wallet/CardFaces.h"
#include "basket/wallet/WalletRules.h"

namespace yumbora {
namespace wallet_rules_test {

namespace rules = wallet_rules;

// Everything but the id and the number is fixed, so two calls with the same arguments give equal
// cards. The tests below rely on that when they compare whole cards.
CardModel card(std::int64_t id, const std::string& number = "4242") {
  CardModel made;
  made.id = id;
  made.cardBrand = "Visa";
  made.cardNumber = number;
  made.expMonth = 12;
  made.expYear = 2034;
  return made;
}

TEST(WalletRules, TheDefaultCardIsTheStoredOneOrTheOneMadeDefaultHere) {
  const CardModel shown = card(1);
  CardModel changed = shown;
  // The copy keeps id 1 and differs in one field only. Its case expects false, which shows that
  // the stored card is compared by more than its id.
  changed.isDefeaultCard = 1;
  struct Case {
    const char* name;
    std::optional<CardModel> stored;
    // An empty CardModel means that no card was made default on this visit. Either match is
    // enough: with card 2 stored and card 1 made default here, card 1 still counts as default.
    CardModel madeHere;
    bool isDefault;
  } cases[] = {
      {"nothing stored or made default", std::nullopt, CardModel{}, false},
      {"the stored card", shown, CardModel{}, true},
      {"made default on this visit", std::nullopt, shown, true},
      {"another card stored, this one made default", card(2), shown, true},
      {"stored with one field changed since", changed, CardModel{}, false},
      {"another card stored", card(2), CardModel{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::isDefaultCard(shown, c.stored, c.madeHere), c.isDefault) << c.name;
}

TEST(WalletRules, TheCarouselIndexStaysInsideTheListAndASwipeMovesOneCard) {
  // The result lies between 0 and count - 1, and is 0 for an empty list. Index 3 of 3 cards gives
  // 2, index -1 of 2 gives 0, and index 3 of none gives 0.
  struct Clamp {
    int index;
    std::size_t count;
    int clamped;
  } clamps[] = {{0, 0, 0}, {3, 0, 0}, {2, 3, 2}, {3, 3, 2}, {5, 1, 0}, {-1, 2, 0}};
  for (const auto& c : clamps)
    EXPECT_EQ(rules::clampedCardIndex(c.index, c.count), c.clamped) << c.index << " of " << c.count;

  // Only the sign of the translation counts, not its length: -0.5 moves from card 1 to 2 just as
  // -40 moves from 0 to 1. The ends hold, so -200 on the last of three stays at 2.
  struct Swipe {
    const char* name;
    int index;
    std::size_t count;
    double translation;
    int after;
  } swipes[] = {
      {"left to the next card", 0, 3, -40, 1},
      {"a short leftward drag still moves", 1, 3, -0.5, 2},
      {"left on the last card", 2, 3, -200, 2},
      {"right to the previous card", 2, 3, 120, 1},
      {"right on the first card", 0, 3, 60, 0},
      {"no horizontal movement", 1, 3, 0, 1},
      {"no cards", 0, 0, -80, 0},
  };
  for (const auto& s : swipes)
    EXPECT_EQ(rules::swipedCardIndex(s.index, s.count, s.translation, 390), s.after) << s.name;
}

TEST(WalletRules, DeletingTheDefaultCardForgetsIt) {
  // The id decides. Deleting card 7 clears a stored card 7, deleting card 8 leaves it untouched,
  // and with nothing stored there is nothing to clear.
  EXPECT_EQ(rules::defaultAfterDeletion(card(7), 7), std::nullopt);
  EXPECT_EQ(rules::defaultAfterDeletion(card(7), 8), card(7));
  EXPECT_EQ(rules::defaultAfterDeletion(std::nullopt, 8), std::nullopt);
}

TEST(WalletRules, ATopUpNeedsAnAmountAtTheMinimumAndAChosenCard) {
  // An empty refusal means the top-up may go ahead. An amount of 0 gets its own text although it
  // is also below the minimum of 10, so that check comes first. The minimum itself is allowed, and
  // without a stored one 5 passes.
  struct Case {
    const char* name;
    double amount;
    std::optional<double> minimum;
    const char* method;
    CardModel card;
    std::optional<std::string> refusal;
  } cases[] = {
      {"no amount", 0, 10, "Stripe", card(1), "Please selection amount"},
      {"below the minimum", 5, 10, "Stripe", card(1), "please enter minimum 10 amount."},
      {"at the minimum", 10, 10, "Stripe", card(1), std::nullopt},
      {"no stored minimum", 5, std::nullopt, "Stripe", card(1), std::nullopt},
      {"cash", 20, 10, "COD", card(1), std::string(rules::kCashTopUpMessage)},
      {"no method chosen", 20, 10, "", card(1), "Please select payment method."},
      {"card method without a card", 20, 10, "Stripe", CardModel{}, "Please select card."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rules::topUpRefusal(c.amount, c.minimum, c.method, c.card), c.refusal) << c.name;
}

TEST(WalletRules, MoneyPointsAndDatesReadAsTheScreensShowThem) {
  // The whole-pound text turns 12.5 into £12 but 12.6 into £13, so a half is not rounded up here.
  // The chosen and chip texts both keep one decimal and differ only in the space after the pound
  // sign.
  struct Money {
    double amount;
    const char* balance;
    const char* whole;
    const char* chosen;
    const char* chip;
  } money[] = {{12.5, "£12.50", "£12", "£12.5", "£ 12.5"},
               {0, "£0.00", "£0", "£0.0", "£ 0.0"},
               {10, "£10.00", "£10", "£10.0", "£ 10.0"},
               {12.6, "£12.60", "£13", "£12.6", "£ 12.6"}};
  for (const auto& m : money) {
    EXPECT_EQ(rules::balanceText(m.amount), m.balance);
    EXPECT_EQ(rules::wholeMoneyText(m.amount), m.whole);
    EXPECT_EQ(rules::chosenAmountText(m.amount), m.chosen);
    EXPECT_EQ(rules::amountChipText(m.amount), m.chip);
  }

  // The day is the same whether a T, a space or nothing follows it. Text that is no date gives no
  // value, and so does 30 February, which has the right shape but is not in the calendar.
  struct Day {
    const char* created;
    std::optional<std::string> shown;
  } days[] = {{"2024-05-01T10:15:00.000Z", "01/05/2024"},
              {"2024-01-31T08:00:00.000Z", "31/01/2024"},
              {"2024-05-01", "01/05/2024"},
              {"2026-09-14 12:02:11", "14/09/2026"},
              {"", std::nullopt},
              {"yesterday", std::nullopt},
              {"2024-02-30T10:00:00", std::nullopt}};
  for (const auto& d : days) EXPECT_EQ(rules::shortDateText(d.created), d.shown) << d.created;

  UserModel user;
  user.totalEarnPoint = 120;
  EXPECT_EQ(rules::loyaltyPoints(user), 120.0) << "the points the service sends";
  // Without a user the answer is no value rather than 0, so callers can tell a missing diner from
  // one without points.
  EXPECT_EQ(rules::loyaltyPoints(std::nullopt), std::nullopt);
  // Letter case is ignored but nothing else is: the trailing space in "accepted " is enough to
  // make it a different status.
  for (const char* accepted : {"accepted", "Accepted", "ACCEPTED"}) EXPECT_TRUE(rules::isAcceptedReferral(accepted));
  for (const char* other : {"Pending", "", "accepted "}) EXPECT_FALSE(rules::isAcceptedReferral(other));
  // This is the plain form of the text, with real line breaks. RewardsViewTest expects the start
  // of the same wording percent-encoded in the messaging link.
  EXPECT_EQ(rules::referralShareText("AB12", "https://a.test", "https://p.test"),
            "Signup with my referral code AB12 on the Yumbora App.\niOS: https://a.test\nAndroid: https://p.test");
}

TEST(WalletRules, TheCardFacesCapsuleAndTypedNumber) {
  // The flags have an order of precedence. The add-card face has no capsule whatever else is set,
  // a demo card comes next, and the default flag matters only when both others are false.
  struct Capsule {
    bool isDefault, isDemo, isAddcard;
    std::optional<std::string> text;
  } capsules[] = {{false, false, false, "Tap to make default"},
                  {true, false, false, "Default"},
                  {false, true, false, "Tap to add a card"},
                  {true, true, false, "Tap to add a card"},
                  {true, true, true, std::nullopt},
                  {false, false, true, std::nullopt}};
  for (const auto& c : capsules) EXPECT_EQ(card_faces::capsuleText(c.isDefault, c.isDemo, c.isAddcard), c.text);
  EXPECT_EQ(card_faces::typedNumberTail("4242 4242 4242 4242"), "4242");
  // Five digits lose the first one, so the tail is counted from the end.
  EXPECT_EQ(card_faces::typedNumberTail("42424"), "2424");
  EXPECT_EQ(card_faces::typedNumberTail("4242"), "4242");
  EXPECT_EQ(card_faces::typedNumberTail(""), "");
  // The month is not padded: 9 stays "9" and does not become "09".
  EXPECT_EQ(card_faces::expiryText(9, 27), "9/27");
  EXPECT_EQ(card_faces::shownCardNumber("**** **** **** 4242"), "4242");
  EXPECT_EQ(card_faces::shownCardNumber("4242"), "4242");
  // The last four characters would be "002 " here, so the trailing space has to be dropped before
  // the tail is taken.
  EXPECT_EQ(card_faces::shownCardNumber("XXXX 0002 "), "0002");
  EXPECT_EQ(card_faces::shownCardNumber(""), "");
}

}  // namespace wallet_rules_test
}  // namespace yumbora
