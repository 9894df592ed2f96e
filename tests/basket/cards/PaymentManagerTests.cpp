// The saved-card manager against the stand-in: the card list, adding a card through the payment service, the
// stored default card on add and edit, and the card's secrets kept nowhere.
#include "basket/cards/PaymentManager.h"
#include "tests/basket/cards/CardsFixture.h"

namespace yumbora {
namespace payment_manager_tests {

using testing::CardsTest;

// The tests drive PaymentManager objects against the running service and pump the run loop until
// inProgress clears or a completion fires. Results are then compared in up to three places: the
// manager's observable fields, the default card and payment mode in StoredValues, and the list
// that savedCards() fetches separately from the manager. Constructing a manager already starts a
// load, so tests that read its list wait for that load first. Cards added in one table case are
// still on the service in the next, which the later cases and totals count on.
class PaymentManagerTest : public CardsTest {
protected:
  // Adds a card through a fresh manager and waits for its completion.
  std::optional<CardModel> add(PaymentManager& manager, const std::string& number, const std::string& cvc,
                               const std::string& expiry, bool makeDefault) {
    // An empty result comes back both for a refused card and for a wait that timed out; only the
    // timeout also fails the EXPECT below.
    bool done = false;
    std::optional<CardModel> saved;
    manager.createPaymentMethod(number, cvc, expiry, "Ada Diner", makeDefault, [&](std::optional<CardModel> card) {
      saved = card;
      done = true;
    });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return saved;
  }

  // A minimal record for seeding the stored default. Where the seeded card should survive, tests
  // compare its id alone, so the other fields can stay at the model's defaults.
  static CardModel storedCard(std::int64_t id) {
    CardModel card;
    card.id = id;
    card.cardNumber = "**** **** **** 4242";
    card.cardBrand = "Visa";
    return card;
  }
};

TEST_F(PaymentManagerTest, ANewManagerLoadsTheSavedCards) {
  auto manager = std::make_shared<PaymentManager>();
  // Read before the run loop is pumped, so this shows the state construction leaves behind:
  // already loading, with nothing in the list.
  EXPECT_TRUE(*manager->inProgress);
  EXPECT_TRUE(manager->arrCards->empty());
  ASSERT_TRUE(runUntil([&] { return !*manager->inProgress; }));
  ASSERT_EQ(manager->arrCards->size(), 6u);
  EXPECT_EQ(manager->arrCards->front().id, 8101);
  EXPECT_FALSE(*manager->showError);

  standin::ScriptedAnswer failure;
  failure.status = 500;
  failure.body = R"({"message":"Something went wrong."})";
  service->testScript().set("cards/", failure);
  // The wait that follows relies on fetchCards raising inProgress before it returns; otherwise its
  // condition would already hold and the old list would be checked too early.
  manager->fetchCards();
  ASSERT_TRUE(runUntil([&] { return !*manager->inProgress; }));
  EXPECT_EQ(manager->arrCards->size(), 6u) << "a failed reload keeps the list";
  EXPECT_FALSE(*manager->showError);
}

TEST_F(PaymentManagerTest, AnAddedCardBecomesTheDefaultOnlyWhenAskedAndOnlyAsTheServiceStoredIt) {
  // An empty alert stands for no alert, and the showError check is derived from it. makeDefault is
  // what the user asked for and storesDefault what must come of it: both refused cards ask to be
  // the default and must not become it. The expiries also cover a one-digit month and a four-digit
  // year.
  const struct {
    const char* name;
    std::string number, expiry;
    bool makeDefault;
    bool saved;
    std::string alert;
    bool storesDefault;
  } cases[] = {
      {"added as the default", "4242 4242 4242 4242", "12/30", true, true, "", true},
      {"added, not the default", "5555 5555 5555 4444", "1/2031", false, true, "", false},
      {"refused by the payment service", "4242 4242 4242 4241", "12/30", true, false,
       PaymentManager::kCardDeclinedMessage, false},
      {"an expiry in the past", "4242 4242 4242 4242", "1/20", true, false, PaymentManager::kCardDeclinedMessage,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded again for each case, because the first one leaves its own card and "Stripe" behind.
    StoredValues::setSelectedCard(storedCard(8101));
    StoredValues::setSelectedPaymentMode(std::string("COD"));
    auto manager = std::make_shared<PaymentManager>();
    // Let the initial load finish first, so that the inProgress check after the add speaks of the
    // add.
    ASSERT_TRUE(runUntil([&] { return !*manager->inProgress; }));
    auto card = add(*manager, c.number, "123", c.expiry, c.makeDefault);
    EXPECT_EQ(card.has_value(), c.saved);
    EXPECT_EQ(*manager->isDismiss, c.saved);
    EXPECT_EQ(*manager->showError, !c.alert.empty());
    EXPECT_EQ(*manager->errorMessage, c.alert);
    EXPECT_FALSE(*manager->inProgress);
    if (c.storesDefault) {
      ASSERT_TRUE(card);
      EXPECT_EQ(StoredValues::selectedCard(), card) << "the card the service returned";
      EXPECT_EQ(StoredValues::selectedPaymentMode(), "Stripe");
    } else {
      EXPECT_EQ(StoredValues::selectedCard()->id, 8101);
      EXPECT_EQ(StoredValues::selectedPaymentMode(), "COD");
    }
  }
  EXPECT_TRUE(log->contains("Your card number is incorrect.")) << "why the card was refused goes to the console";
  // Six seeded cards plus the two accepted ones; the two refusals add nothing.
  EXPECT_EQ(savedCards().size(), 8u);
}

TEST_F(PaymentManagerTest, AServiceRefusalShowsItsMessageAndStoresNothing) {
  StoredValues::setSelectedCard(storedCard(8101));
  auto manager = std::make_shared<PaymentManager>();
  bool done = false;
  // Starts out filled, so that finding it empty later proves the completion passed no card rather
  // than leaving the variable untouched.
  std::optional<CardModel> saved = CardModel{};
  // Calling addCard directly with an id the service does not know makes the card service refuse.
  // Its own message is then expected, not the fixed kCardDeclinedMessage.
  manager->addCard("pm_999999999", std::nullopt, "Ada Diner", [&](std::optional<CardModel> card) {
    saved = card;
    done = true;
  });
  ASSERT_TRUE(runUntil([&] { return done; }));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(*manager->showError);
  EXPECT_EQ(*manager->errorMessage, "We could not find that payment method.");
  EXPECT_FALSE(*manager->isDismiss);
  EXPECT_EQ(StoredValues::selectedCard()->id, 8101);
}

TEST_F(PaymentManagerTest, AnEditReplacesTheCardAndKeepsTheDefaultOnTheNewOne) {
  auto manager = std::make_shared<PaymentManager>();
  ASSERT_TRUE(runUntil([&] { return !*manager->inProgress; }));
  // Both are copies taken before any edit, so they stay valid while the cases replace these cards
  // on the service.
  const CardModel old = manager->arrCards->front();
  const CardModel other = manager->arrCards->at(1);

  // In the first case makeDefault is false, yet the default must move because the edited card was
  // the stored one. In the second nothing is stored and the tick alone makes the new card the
  // default.
  const struct {
    const char* name;
    CardModel edited;
    std::optional<CardModel> storedBefore;
    bool makeDefault;
    std::string number;
    bool replaced;
    bool defaultIsNew;
  } cases[] = {
      {"the default card edited", old, old, false, "4242 4242 4242 4242", true, true},
      {"another card edited, ticked", other, std::nullopt, true, "4000 0025 0000 3155", true, true},
      {"a refused edit keeps the card", CardModel{}, std::nullopt, false, "4242 4242 4242 4241", false, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    // Id 0 marks a card to be picked when the case runs: by then the earlier cases have replaced
    // both cards copied above, so the first one now listed is used.
    if (c.edited.id == 0) c.edited = savedCards().front();
    StoredValues::setSelectedCard(c.storedBefore);
    auto editor = std::make_shared<PaymentManager>();
    ASSERT_TRUE(runUntil([&] { return !*editor->inProgress; }));
    bool done = false;
    std::optional<CardModel> saved;
    editor->replaceCard(c.edited, c.number, "123", "12/30", "Ada Edited", c.makeDefault,
                        [&](std::optional<CardModel> card) {
                          saved = card;
                          done = true;
                        });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(*editor->inProgress);
    const auto cards = savedCards();
    // A successful edit yields a new card and removes the old id, so the old id's absence from the
    // freshly fetched list is the sign of replacement.
    const bool oldKept =
        std::any_of(cards.begin(), cards.end(), [&](const CardModel& k) { return k.id == c.edited.id; });
    EXPECT_EQ(oldKept, !c.replaced);
    EXPECT_EQ(saved.has_value(), c.replaced);
    if (c.defaultIsNew) {
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->customerName, "Ada Edited");
      EXPECT_EQ(StoredValues::selectedCard(), saved);
    } else {
      EXPECT_EQ(StoredValues::selectedCard(), c.storedBefore) << "a refused edit stores nothing";
    }
  }
}

TEST_F(PaymentManagerTest, NoCardNumberOrCvcIsKeptAnywhere) {
  auto manager = std::make_shared<PaymentManager>();
  ASSERT_TRUE(add(*manager, "4000 0025 0000 3155", "7319", "12/30", true));
  ASSERT_FALSE(add(*manager, "4000 0025 0000 3154", "7319", "12/30", true)) << "refused cards neither";
  settle();
  // Stopped before the files are read, so that the service is not writing while everythingKept()
  // walks the folder.
  service->stop();
  const auto kept = everythingKept();
  // The code is searched for with a quote, equals sign or colon before it, since the bare digits
  // 7319 could turn up by chance inside an id or a time.
  for (const char* secret :
       {"4000002500003155", "4000 0025 0000 3155", "4000002500003154", "\"7319\"", "=7319", ":7319", "cvc"})
    EXPECT_EQ(kept.find(secret), std::string::npos) << secret;
}

}  // namespace payment_manager_tests
}  // namespace yumbora
