// The card sheets on the headless host against the stand-in: typing a card with its rules, saving it, picking a
// saved card, the payment-method sheet's card step, editing a card and choosing the default card.
#include "basket/PaymentMethodBottomSheetView.h"
#include "basket/cards/AddNewCardBottomSheetView.h"
#include "basket/cards/AddPaymentView.h"
#include "basket/cards/CardSelectionBottomSheetView.h"
#include "basket/cards/EditCardView.h"
#include "basket/cards/SelectPaymentMethodSheetView.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "tests/basket/cards/CardsFixture.h"

namespace yumbora {
namespace card_sheets_tests {

using namespace platform::ui;

// Presents `content` as a sheet at once; reads "closed" once it went away.
struct SheetPresenter : View<SheetPresenter> {
  // Builds the sheet's view. What it captures by reference must outlive the presentation.
  std::function<AnyView()> content;
  // True from the start, so the sheet opens without a tap. Its binding turns false on dismissal,
  // which switches the text to "closed".
  State<bool> shown{true};
  AnyView body() const {
    return Text(shown.get() ? "presenting" : "closed")
        .sheet(shown.binding(), content, {.interactiveDismissDisabled = true});
  }
};

// Collects what a card sheet reports, including a report without a card, so tests can check both
// the count and the content.
struct Reports {
  std::vector<std::optional<CardModel>> cards;
  CardReport report() {
    // The callback keeps a pointer to this object, so a Reports must outlive the sheet that uses
    // it and must not be moved meanwhile.
    return [this](const std::optional<CardModel>& card) { cards.push_back(card); };
  }
};

// Records confirmed payment methods with the card's id; -1 stands for no card, which no real id in
// these tests uses.
struct PaymentChoices : PaymentMethodBottomSheetViewDelegate {
  std::vector<std::pair<std::string, std::int64_t>> choices;
  void applyPaymentMethod(const std::string& method, const std::optional<CardModel>& card) override {
    choices.emplace_back(method, card ? card->id : -1);
  }
};

// Common ground for the sheet tests. present() puts one sheet on a new host, ready() waits until
// it can be used, and closed() waits for the presenter's text to show that the sheet has gone.
class CardSheetsTest : public testing::CardsTest {
protected:
  void present(std::function<AnyView()> content) {
    // A fresh window each time: a presenter in the same place would keep its closed state.
    host = std::make_unique<TestHost>();
    // The old host has already been replaced at this point, so it goes before the controller
    // window it was showing.
    controllers = std::make_unique<ControllerWindow>();
    SheetPresenter presenter;
    presenter.content = std::move(content);
    show(presenter);
  }
  // Waits rather than looking once, because a save has to finish before its sheet goes away.
  bool closed() { return waitForText("closed"); }
  // With CARD_SHEET_PNG=<folder> the sheets are also written as pictures, for people to look at the sheets the
  // screen tour cannot reach yet.
  void snapshot(const std::string& name) {
    const char* folder = std::getenv("CARD_SHEET_PNG");
    if (!folder) return;
    // A static local is set up once, at the first picture taken, and keeps the catalog alive for
    // the later ones.
    static auto catalog = platform::ui::ResourceCatalog::install();
    platform::ui::installPngWriting();
    // Settling first lets pending updates land in the picture. The file name is the given name
    // plus ".png" inside the folder, so a repeated name overwrites the earlier picture.
    host->settle();
    host->writePng(std::string(folder) + "/" + name + ".png", 2);
  }
  // The sheet on top, once the card list its manager loads on opening is in.
  bool ready(const std::string& identifier) {
    // The order matters: before the sheet is there, no progress mark is shown either, and the
    // second wait would pass at once.
    return waitFor(identifier) && waitUntil([&] { return !shows("card.progress"); });
  }
  // Asks for the saved cards anew on each call. Tests start with six, so 7 means one card was
  // added and 6 means none was.
  std::size_t cardsNow() { return savedCards().size(); }
};

TEST_F(CardSheetsTest, TheAddCardFormTidiesWhatIsTypedAndChecksItBeforeSaving) {
  Reports reports;
  present([&reports] {
    AddNewCardBottomSheetView sheet;
    // The delegate forwards the saved card to `reports`, which is declared before the sheet is
    // presented and so is there for the whole test.
    sheet.delegate = addCardDelegate(reports.report());
    return AnyView(sheet);
  });
  ASSERT_TRUE(ready("AddNewCardBottomSheetView"));
  EXPECT_TRUE(showsText("Add a new card"));
  snapshot("add");
  EXPECT_TRUE(shows("card.number.scan")) << "an empty number field offers the camera";
  EXPECT_FALSE(shows("card.holder.scan"));

  // Every field is still empty, so the check stops at the holder, the first in its order.
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(waitForText("Please enter card holder name"));
  EXPECT_FALSE(showsText("Please enter card number")) << "only the first missing field";
  ASSERT_TRUE(host->tapText("Ok"));
  host->settle();

  // Typed text goes through the same rules the form applies for a user: eighteen digits are cut to
  // sixteen and grouped.
  ASSERT_TRUE(typeInto("card.number", "4242-4242 4242-4242-42"));
  EXPECT_EQ(fieldText("card.number"), "4242 4242 4242 4242");
  EXPECT_TRUE(shows("card.number.clear")) << "a filled field offers its clear button";
  // Typed without a slash; the expiry rule adds it after the month.
  ASSERT_TRUE(typeInto("card.expiry", "1230"));
  EXPECT_EQ(fieldText("card.expiry"), "12/30");
  ASSERT_TRUE(typeInto("card.cvv", "12345"));
  EXPECT_EQ(fieldText("card.cvv"), "1234");
  // Ticks the box before "Clear" is tapped, so the stored card at the end shows that clearing
  // empties the texts and leaves the box alone.
  ASSERT_TRUE(host->tapIdentifier("card.default"));
  host->settle();

  ASSERT_TRUE(host->tapIdentifier("card.clear"));
  host->settle();
  for (const char* field : {"card.holder", "card.number", "card.expiry", "card.cvv"}) EXPECT_EQ(fieldText(field), "");

  // typeCard makes fatal assertions of its own. Those end just the helper, so this wrapper is
  // needed to stop the test as well.
  ASSERT_NO_FATAL_FAILURE(typeCard("  Ada Diner", "4000002500003155", "1230", "123"));
  snapshot("add-filled");
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(closed());
  ASSERT_EQ(reports.cards.size(), 1u);
  ASSERT_TRUE(reports.cards.front());
  // The reported card carries the masked number, not the typed one, with the last four digits
  // readable.
  EXPECT_EQ(reports.cards.front()->cardNumber, "**** **** **** 3155");
  EXPECT_EQ(reports.cards.front()->customerName, "  Ada Diner") << "the holder goes as typed";
  EXPECT_EQ(StoredValues::selectedCard(), reports.cards.front()) << "\"Clear\" kept the default box ticked";
  // Saving with the box ticked stores the payment mode along with the card.
  EXPECT_EQ(StoredValues::selectedPaymentMode(), "Stripe");
  EXPECT_EQ(cardsNow(), 7u);
}

TEST_F(CardSheetsTest, TheWalletsCardFaceFollowsTheTypingAndASaveJustClosesTheSheet) {
  present([] {
    AddNewCardBottomSheetView sheet;
    // Turns on the card face, which is drawn by the closure set next.
    sheet.isShowdemoCard = State<bool>(true);
    // Stands in for the drawn card and joins its inputs with bars, so one text check covers name,
    // number, date and the add or edit mode at once.
    sheet.cardFacePreview = [](const CardFacePreviewInputs& face) {
      return AnyView(Text(face.name.get() + "|" + face.number.get() + "|" + face.date.get() +
                          (face.isAddcard ? "|new" : "|edit")))
          .accessibilityIdentifier("face");
    };
    return AnyView(sheet);
  });
  ASSERT_TRUE(ready("AddNewCardBottomSheetView"));
  // Three empty texts leave just their separators: "" + "|" + "" + "|" + "" + "|new".
  EXPECT_TRUE(showsText("|||new"));
  ASSERT_NO_FATAL_FAILURE(typeCard("Ada", "4242424242424242", "1230", "123"));
  EXPECT_TRUE(showsText("Ada|4242 4242 4242 4242|12/30|new")) << "the face shows the fields as their rules keep them";
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(closed()) << "no delegate: the sheet closes";
  // The card was saved even though nobody was told about it.
  EXPECT_EQ(cardsNow(), 7u);
}

TEST_F(CardSheetsTest, ARefusedCardKeepsTheSheetOpenWithWhatWasTyped) {
  Reports reports;
  present([&reports] {
    AddNewCardBottomSheetView sheet;
    sheet.delegate = addCardDelegate(reports.report());
    return AnyView(sheet);
  });
  ASSERT_TRUE(ready("AddNewCardBottomSheetView"));
  // Passes the form's own check, which looks for empty fields, so the refusal comes from the save
  // itself.
  ASSERT_NO_FATAL_FAILURE(typeCard("Ada", "4242424242424241", "1230", "123"));
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(waitForText("Your card has declined, please use another card or try again"));
  ASSERT_TRUE(host->tapText("Ok"));
  host->settle();
  EXPECT_TRUE(shows("AddNewCardBottomSheetView"));
  EXPECT_EQ(fieldText("card.number"), "4242 4242 4242 4241");
  EXPECT_TRUE(reports.cards.empty());
  // A refusal must leave nothing behind: no report, no default card and still six saved cards.
  EXPECT_FALSE(StoredValues::selectedCard());
  EXPECT_EQ(cardsNow(), 6u);
}

// Covers both ways a card leaves the selection sheet: a saved card needs a row tap and a confirm,
// while a newly added one is reported directly and takes both sheets with it.
TEST_F(CardSheetsTest, TheSelectionSheetConfirmsOneSavedCardOrTheOneJustAdded) {
  Reports reports;
  // The blank CardModel means that no card is preselected, so the first confirm brings the alert.
  present([&reports] { return makeCardSelectionSheetView(reports.report(), CardModel{}); });
  ASSERT_TRUE(waitFor("cardSelection.card.8102"));
  EXPECT_TRUE(showsText("\u2022\u2022\u2022\u2022 3155"));
  ASSERT_TRUE(host->tapIdentifier("cardSelection.confirm"));
  ASSERT_TRUE(waitForText("Please select card."));
  snapshot("selection-alert");
  ASSERT_TRUE(host->tapText("OK"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("cardSelection.card.8102"));
  host->settle();
  snapshot("selection");
  ASSERT_TRUE(host->tapIdentifier("cardSelection.confirm"));
  ASSERT_TRUE(closed());
  // The confirm that ended in the alert must not have reported, so exactly one entry is expected.
  ASSERT_EQ(reports.cards.size(), 1u);
  EXPECT_EQ(reports.cards.front()->id, 8102);

  // A new card goes back at once and closes both sheets.
  Reports added;
  present([&added] { return makeCardSelectionSheetView(added.report(), CardModel{}); });
  ASSERT_TRUE(waitFor("cardSelection.card.8101"));
  ASSERT_TRUE(host->tapIdentifier("cardSelection.addNewCard"));
  ASSERT_TRUE(ready("AddNewCardBottomSheetView"));
  // Leaving the add-card sheet by its close button must return to the selection sheet with no
  // report, and adding must still work afterwards.
  ASSERT_TRUE(host->tapIdentifier("addCard.close"));
  ASSERT_TRUE(waitUntil([&] { return !shows("AddNewCardBottomSheetView"); }));
  EXPECT_TRUE(shows("CardSelectionBottomSheetView")) << "closing the add-card sheet reports nothing";
  EXPECT_TRUE(added.cards.empty());
  ASSERT_TRUE(host->tapIdentifier("cardSelection.addNewCard"));
  ASSERT_TRUE(ready("AddNewCardBottomSheetView"));
  // The expiry "0131" is turned into 01/31 by the expiry rule.
  ASSERT_NO_FATAL_FAILURE(typeCard("Ada", "5555555555554444", "0131", "321"));
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(closed());
  EXPECT_FALSE(shows("AddNewCardBottomSheetView"));
  // One save gives one report, although two sheets close.
  ASSERT_EQ(added.cards.size(), 1u);
  EXPECT_EQ(added.cards.front()->cardNumber, "**** **** **** 4444");
  EXPECT_EQ(added.cards.front()->cardBrand, "Mastercard");
  EXPECT_FALSE(StoredValues::selectedCard()) << "the box was not ticked";
}

// Follows the whole chain: confirming Stripe without a card opens the selection sheet, and
// confirming there reports method and card together and closes both sheets.
TEST_F(CardSheetsTest, ACardPaymentWithoutACardGoesThroughTheSelectionSheet) {
  auto choices = std::make_shared<PaymentChoices>();
  present([choices] {
    PaymentMethodBottomSheetView sheet;
    sheet.delegate = choices;
    sheet.arrPaymentMethods = State<std::vector<std::string>>(std::vector<std::string>{"Stripe", "COD"});
    return AnyView(sheet);
  });
  ASSERT_TRUE(waitFor("paymentMethod.Credit/Debit Card"));
  ASSERT_TRUE(host->tapIdentifier("paymentMethod.Credit/Debit Card"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("paymentMethod.confirm"));
  ASSERT_TRUE(waitFor("cardSelection.card.8101"));
  // Nothing may be reported yet, since the choice is still without its card.
  EXPECT_TRUE(choices->choices.empty());
  ASSERT_TRUE(host->tapIdentifier("cardSelection.card.8101"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("cardSelection.confirm"));
  ASSERT_TRUE(closed());
  EXPECT_FALSE(shows("CardSelectionBottomSheetView"));
  ASSERT_EQ(choices->choices.size(), 1u);
  EXPECT_EQ(choices->choices.front(), std::make_pair(std::string("Stripe"), std::int64_t{8101}));
}

// An edit is saved as a new card that takes the old one's place, which is why the CVC is needed
// again, the id changes and the stored default has to be moved over.
TEST_F(CardSheetsTest, EditingACardNeedsItsCvcAgainAndReplacesIt) {
  const auto cards = savedCards();
  ASSERT_FALSE(cards.empty());
  const CardModel old = cards.front();
  // Makes the card to be edited the default, so the end of the test can tell whether the default
  // follows the replacement.
  StoredValues::setSelectedCard(old);
  present([old] { return AnyView(EditCardView(old)); });
  ASSERT_TRUE(ready("EditCardView"));
  snapshot("edit");
  EXPECT_EQ(fieldText("card.holder"), old.customerName);
  // The field opens with the last four digits, because the saved number is masked and the full one
  // is not there to show.
  EXPECT_EQ(fieldText("card.number"), "4242");
  EXPECT_EQ(fieldText("card.expiry"), "12/2034");
  EXPECT_EQ(fieldText("card.cvv"), "") << "no placeholder stands in for the CVC";
  EXPECT_TRUE(showsText("Demo Diner")) << "the face shows the opened card";

  // With just the CVC filled in, nothing about the card has changed, so saving asks for an update
  // first.
  ASSERT_TRUE(typeInto("card.cvv", "123"));
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(waitForText("Please update you card."));
  ASSERT_TRUE(host->tapText("Ok"));
  host->settle();

  // Empties the CVC again, so the next save has a changed number but a missing CVC and reaches
  // that message.
  ASSERT_TRUE(host->tapIdentifier("card.cvv.clear"));
  ASSERT_TRUE(host->tapIdentifier("card.number.clear"));
  ASSERT_TRUE(typeInto("card.number", "5555555555554444"));
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(waitForText("Please enter CVV"));
  ASSERT_TRUE(host->tapText("Ok"));
  host->settle();

  ASSERT_TRUE(typeInto("card.cvv", "123"));
  snapshot("edit-filled");
  ASSERT_TRUE(host->tapIdentifier("card.save"));
  ASSERT_TRUE(closed());
  const auto after = savedCards();
  EXPECT_EQ(after.size(), cards.size()) << "replaced, not added";
  // The size alone could hide an unchanged list; the old id must be gone as well.
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const CardModel& c) { return c.id == old.id; }));
  ASSERT_TRUE(StoredValues::selectedCard());
  EXPECT_EQ(StoredValues::selectedCard()->cardNumber, "**** **** **** 4444") << "the default follows the new card";
  // The replacement stands at the end of the saved list, and the stored default must equal that
  // entry in full, not just in its number.
  EXPECT_EQ(*StoredValues::selectedCard(), after.back());
}

// Select acts on the ticked row. Without a tick it stores nothing, and with one it stores the card
// while the sheet stays where it is.
TEST_F(CardSheetsTest, TheDefaultCardSheetStoresOnlyATickedCard) {
  present([] { return AnyView(SelectPaymentMethodSheetView{}); });
  ASSERT_TRUE(waitFor("creditCard.8103"));
  EXPECT_TRUE(showsText("Credit/Debit Cards"));
  ASSERT_TRUE(host->tapIdentifier("selectPaymentMethod.select"));
  host->settle();
  EXPECT_FALSE(StoredValues::selectedCard()) << "nothing ticked, nothing stored";
  ASSERT_TRUE(host->tapIdentifier("creditCard.8103"));
  host->settle();
  ASSERT_TRUE(host->tapIdentifier("selectPaymentMethod.select"));
  host->settle();
  ASSERT_TRUE(StoredValues::selectedCard());
  EXPECT_EQ(StoredValues::selectedCard()->id, 8103);
  EXPECT_TRUE(shows("SelectPaymentMethodSheetView")) << "the sheet stays open";
  EXPECT_TRUE(showsText("Set as Default"));
  snapshot("select-payment-method");
}

// This screen has its own field identifiers, so the shared typeCard helper is not used and each
// field is filled on its own.
TEST_F(CardSheetsTest, TheAddCardScreenSavesOnceAndSaysSo) {
  present([] { return AnyView(AddPaymentView{}); });
  ASSERT_TRUE(waitFor("AddPaymentView"));
  snapshot("add-payment");
  ASSERT_TRUE(host->tapIdentifier("addPayment.save"));
  ASSERT_TRUE(waitForText("Please enter card holder name"));
  ASSERT_TRUE(host->tapText("Ok"));
  host->settle();
  ASSERT_TRUE(typeInto("addPayment.number", "4242424242424242"));
  EXPECT_EQ(fieldText("addPayment.number"), "4242424242424242") << "this screen leaves the number as typed";
  ASSERT_TRUE(typeInto("addPayment.holder", "Ada"));
  // The slash is typed here, unlike in the add-card sheet's tests.
  ASSERT_TRUE(typeInto("addPayment.expiry", "12/30"));
  ASSERT_TRUE(typeInto("addPayment.cvv", "123"));
  ASSERT_TRUE(host->tapIdentifier("addPayment.save"));
  // A second tap right after the first, without settling in between, so it arrives while the first
  // save is under way. Its result is left unchecked; what counts is that there are seven cards
  // below and not eight.
  host->tapIdentifier("addPayment.save");
  ASSERT_TRUE(waitForText("Successfully added card"));
  snapshot("add-payment-done");
  EXPECT_EQ(cardsNow(), 7u) << "a second tap while saving adds nothing";
  // No default box was ticked in this test, yet the new card is stored as the selected one.
  ASSERT_TRUE(StoredValues::selectedCard());
  EXPECT_EQ(StoredValues::selectedCard()->cardNumber, "**** **** **** 4242");
  ASSERT_TRUE(host->tapText("Ok"));
  host->settle();
  EXPECT_EQ(fieldText("addPayment.holder"), "Ada") << "the form keeps its texts";
}

}  // namespace card_sheets_tests
}  // namespace yumbora
