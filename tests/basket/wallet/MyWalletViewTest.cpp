// The saved-card wallet against the stand-in: the carousel, the default card and payment method, deleting.
#include "basket/wallet/MyWalletView.h"
#include "tests/basket/wallet/WalletFixture.h"

namespace yumbora {
namespace my_wallet_view_test {

using testing::WalletTest;

// The tests open MyWalletView for a signed-in diner and read the carousel through its markers:
// their number is the number of cards, and the one ending in "current" is the card in front. Cards
// are addressed by position, so a test swipes to a card before editing or deleting it, and
// positions shift after a deletion. The default card and the payment method are separate values in
// StoredValues, checked apart from the screen. After a deletion or a closed sheet, the loading
// marker must go before the next step.
struct MyWalletScreen : WalletTest {
  void open() {
    show(platform::ui::AnyView(MyWalletView{}));
    ASSERT_TRUE(waitUntilLoaded("MyWalletView", "wallet.loading"));
  }
  // Gives false when the marker is still there at the end of the wait, so callers assert on it
  // before they tap again.
  bool waitForIdle() {
    return waitFor([&] { return !shows("wallet.loading"); });
  }
  // Reduces the stored card to its id, with nullopt for no default, so one comparison covers both
  // which card is stored and whether there is one.
  std::optional<std::int64_t> storedCardId() const {
    auto stored = StoredValues::selectedCard();
    return stored ? std::optional<std::int64_t>(stored->id) : std::nullopt;
  }
  // A start right of the end, as in 300 to 100, brings the next card; 100 to 320 goes back. The
  // drag also drifts 5 down, little beside its sideways travel. Settling lets the carousel come to
  // rest before the markers are read.
  void swipe(double from, double to) {
    host->drag({from, 220}, {to, 225});
    settle();
  }
  // Deletes whichever card is in front, so the caller swipes first. A failed ASSERT leaves only
  // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test too.
  void deleteInFront() {
    ASSERT_TRUE(tapIdentifier("wallet.delete"));
    ASSERT_TRUE(waitFor([&] { return showsText("Are you sure you want to delete this card?"); }));
    ASSERT_TRUE(tapText("Delete"));
    ASSERT_TRUE(waitForIdle());
  }
};

TEST_F(MyWalletScreen, TheSavedCardsSwipeAndOneBecomesTheDefaultOnTheDeviceOnly) {
  signIn();
  open();
  EXPECT_EQ(countWithPrefix("wallet.marker."), 6u) << "one marker per seeded card";
  EXPECT_TRUE(shows("wallet.marker.0.current"));
  EXPECT_TRUE(shows("wallet.edit"));
  EXPECT_TRUE(shows("wallet.delete"));
  EXPECT_FALSE(showsText("Default")) << "nothing is stored as the default yet";

  swipe(300, 100);
  EXPECT_TRUE(shows("wallet.marker.1.current")) << "a leftward swipe shows the next card";
  swipe(100, 320);
  EXPECT_TRUE(shows("wallet.marker.0.current")) << "a rightward swipe goes back";
  // Already at position 0, so the same swipe must leave the index where it is instead of taking it
  // below zero.
  swipe(100, 320);
  EXPECT_TRUE(shows("wallet.marker.0.current")) << "the first card stays in front";

  ASSERT_TRUE(tapIdentifier("walletCard.0.capsule"));
  EXPECT_EQ(storedCardId(), 8101);
  EXPECT_TRUE(showsText("Default"));
  EXPECT_EQ(StoredValues::selectedPaymentMode(), std::nullopt) << "the default card leaves the method alone";

  // The row's label and the stored key differ here, Card against "Stripe", while Apple Pay is
  // stored under its own label.
  ASSERT_TRUE(tapIdentifier("paymentRow.Card"));
  EXPECT_EQ(StoredValues::selectedPaymentMode(), "Stripe") << "the card choice stores the card method's key";
  EXPECT_TRUE(shows("paymentRow.Card.ticked"));
  ASSERT_TRUE(tapIdentifier("paymentRow.Apple Pay"));
  EXPECT_EQ(StoredValues::selectedPaymentMode(), "Apple Pay");
  EXPECT_EQ(storedCardId(), 8101) << "the method leaves the default card alone";
}

TEST_F(MyWalletScreen, AStoredChoiceShowsOnEntry) {
  signIn();
  // Stored before the view opens, since the tick has to come from the saved value and not from a
  // tap.
  StoredValues::setSelectedPaymentMode(std::string("Stripe"));
  open();
  EXPECT_TRUE(shows("paymentRow.Card.ticked"));
  EXPECT_FALSE(shows("paymentRow.Apple Pay.ticked"));
}

TEST_F(MyWalletScreen, DeletingTheDefaultCardForgetsItAndTheIndexStaysOnTheList) {
  signIn();
  open();
  ASSERT_TRUE(tapIdentifier("walletCard.0.capsule"));
  ASSERT_EQ(storedCardId(), 8101);

  ASSERT_TRUE(tapIdentifier("wallet.delete"));
  ASSERT_TRUE(waitFor([&] { return showsText("Cancel"); }));
  ASSERT_TRUE(tapText("Cancel"));
  EXPECT_EQ(countWithPrefix("wallet.marker."), 6u) << "cancelling deletes nothing";

  ASSERT_NO_FATAL_FAILURE(deleteInFront());
  EXPECT_TRUE(waitFor([&] { return countWithPrefix("wallet.marker.") == 5u; }));
  EXPECT_EQ(storedCardId(), std::nullopt) << "the deleted default card is no longer the default";
  EXPECT_FALSE(showsText("Default"));

  // Five cards are left, at positions 0 to 4, and the front is at 0 again, so four swipes reach
  // the last one.
  for (int step = 0; step < 4; ++step) swipe(300, 100);
  ASSERT_TRUE(shows("wallet.marker.4.current"));
  ASSERT_TRUE(tapIdentifier("walletCard.4.capsule"));
  // Kept so the check further down can prove a default was stored; without it, finding none after
  // the deletion would also pass if the tap had stored nothing.
  const auto lastDefault = storedCardId();
  ASSERT_NO_FATAL_FAILURE(deleteInFront());
  EXPECT_TRUE(waitFor([&] { return countWithPrefix("wallet.marker.") == 4u; }));
  // Position 4 no longer exists among four cards, so the index has to drop to 3.
  EXPECT_TRUE(shows("wallet.marker.3.current")) << "the last card's deletion moves the index onto the list";
  EXPECT_NE(lastDefault, std::nullopt);
  EXPECT_EQ(storedCardId(), std::nullopt);

  // Deleting a card that is not the default keeps the default.
  ASSERT_TRUE(tapIdentifier("walletCard.3.capsule"));
  // The default sits at position 3. One swipe back puts position 2 in front, so the deleted card
  // is not the default, and four cards become three.
  const auto kept = storedCardId();
  swipe(100, 320);
  ASSERT_NO_FATAL_FAILURE(deleteInFront());
  EXPECT_TRUE(waitFor([&] { return countWithPrefix("wallet.marker.") == 3u; }));
  EXPECT_EQ(storedCardId(), kept);
}

TEST_F(MyWalletScreen, AFailedDeletionKeepsTheCardAndTheDefaultAndShowsNoAlert) {
  signIn();
  open();
  ASSERT_TRUE(tapIdentifier("walletCard.0.capsule"));
  // Scripted for card 8101's own path and for one answer only, so it is aimed at the deletion and
  // not at the list of cards.
  service->testScript().set("cards/8101", {.status = 500, .body = R"({"message":"Cards are resting."})", .times = 1});
  ASSERT_NO_FATAL_FAILURE(deleteInFront());
  EXPECT_EQ(countWithPrefix("wallet.marker."), 6u);
  EXPECT_EQ(storedCardId(), 8101);
  EXPECT_FALSE(showsText("Cards are resting.")) << "the wallet shows no message of its own";
}

TEST_F(MyWalletScreen, TheCardSheetsOpenAndTheListReloadsWhenTheyClose) {
  signIn();
  open();
  // Moves off position 0 first; from there, a reload that reset the index would go unnoticed.
  swipe(300, 100);
  ASSERT_TRUE(tapIdentifier("wallet.addCard"));
  ASSERT_TRUE(waitFor([&] { return shows("AddNewCardBottomSheetView"); }));
  EXPECT_TRUE(shows("entryCard")) << "the wallet's own face above the form";
  EXPECT_TRUE(showsText("Your Name")) << "placeholders before anything is typed";
  ASSERT_TRUE(tapIdentifier("card.holder"));
  // Typing goes to the focused field, so the tap on the holder field has to come first.
  host->type("Ada Lovelace");
  settle();
  EXPECT_TRUE(showsText("Ada Lovelace")) << "the face follows the typing";
  EXPECT_FALSE(showsText("Your Name"));
  // Closed without saving, as is the edit sheet below, so the count at the end must still be six.
  ASSERT_TRUE(tapIdentifier("addCard.close"));
  ASSERT_TRUE(waitFor([&] { return !shows("AddNewCardBottomSheetView"); }));
  EXPECT_TRUE(waitForIdle());
  EXPECT_TRUE(shows("wallet.marker.1.current")) << "the reload keeps the card in front";

  ASSERT_TRUE(tapIdentifier("wallet.edit"));
  ASSERT_TRUE(waitFor([&] { return shows("EditCardView"); }));
  ASSERT_TRUE(tapIdentifier("editCard.close"));
  ASSERT_TRUE(waitFor([&] { return !shows("EditCardView"); }));
  EXPECT_TRUE(waitForIdle());
  EXPECT_EQ(countWithPrefix("wallet.marker."), 6u);
}

TEST_F(MyWalletScreen, AWalletThatCannotLoadSaysWhyRatherThanThatItHoldsNoCard) {
  signIn();
  // Set before opening, because the view requests its cards as it opens.
  script("cards/", 500, R"({"message": "The wallet is resting."})");
  open();
  EXPECT_TRUE(showsText("The wallet is resting."));
  EXPECT_FALSE(showsText("You haven’t added any cards yet"));
  EXPECT_TRUE(shows("wallet.tapToAdd")) << "a card can still be added";
}

TEST_F(MyWalletScreen, WithoutCardsThePlaceholderOffersAddingOne) {
  signIn("wallet.empty@yumbora.test", "other-diner-1", true);
  open();
  EXPECT_TRUE(showsText("You haven’t added any cards yet"));
  EXPECT_TRUE(shows("wallet.tapToAdd"));
  // Edit and delete act on the card in front, so neither is offered when there is none.
  EXPECT_FALSE(shows("wallet.edit"));
  EXPECT_FALSE(shows("wallet.delete"));
  EXPECT_EQ(countWithPrefix("wallet.marker."), 0u);
  ASSERT_TRUE(tapIdentifier("wallet.tapToAdd"));
  ASSERT_TRUE(waitFor([&] { return shows("AddNewCardBottomSheetView"); }));
  ASSERT_TRUE(tapIdentifier("addCard.close"));
  ASSERT_TRUE(waitFor([&] { return !shows("AddNewCardBottomSheetView"); }));
  // The cards are fetched again once the sheet has gone, under the loading overlay that takes the touches.
  ASSERT_TRUE(waitForIdle());
  ASSERT_TRUE(tapIdentifier("paymentRow.Apple Pay"));
  EXPECT_EQ(StoredValues::selectedPaymentMode(), "Apple Pay") << "the default method works without cards";
}

}  // namespace my_wallet_view_test
}  // namespace yumbora
