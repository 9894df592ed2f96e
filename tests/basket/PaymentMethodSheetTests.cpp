/*
 * Runs the payment-method sheet through a table of offers and preselected values, then taps its
 * confirm button. Each case builds a new sheet and host, checks which rows appear, taps a row if
 * one is named and confirms. A confirm must then end in a report to the delegate, an alert or the
 * opening of the card selection sheet, and the recording delegate and a replaced sheet factory
 * show which one it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basket/PaymentMethodBottomSheetView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/views/Stacks.h"

namespace yumbora {
namespace payment_method_sheet_tests {

using platform::ui::TestHost;

struct Reported : PaymentMethodBottomSheetViewDelegate {
  std::vector<std::pair<std::string, std::int64_t>> choices;
  void applyPaymentMethod(const std::string& method, const std::optional<CardModel>& card) override {
    // An absent card is recorded as -1, which keeps it apart from a card whose id is 0. The cash
    // case expects 0, so there the sheet hands over its blank card and not nullopt.
    choices.emplace_back(method, card ? card->id : -1);
  }
};

struct Case {
  std::string name;
  // Offer names differ from row names: "COD" brings the Cash row and "Stripe" the Credit/Debit
  // Card row. The match is exact, so "stripe" and "Cash" bring no row.
  std::vector<std::string> offered;
  std::string passedMethod;
  std::int64_t passedCard;
  std::string tapRow;  // empty: no tap
  std::vector<std::string> rowsShown;
  std::vector<std::string> rowsHidden;
  // Method and card id the delegate must receive; nullopt means confirm must not report at all.
  std::optional<std::pair<std::string, std::int64_t>> report;
  bool alert;
  bool cardSheet;
};

TEST(PaymentMethodSheet, RowsFollowTheOfferAndConfirmReportsOnlyAFullChoice) {
  platform::foundation::RunLoop::main().useVirtualClock();
  platform::foundation::RunLoop::main().bindToCurrentThread();
  const Case cases[] = {
      {"cash only",
       {"COD"},
       "",
       0,
       "Cash",
       {"paymentMethod.Cash"},
       {"paymentMethod.Apple Pay"},
       std::make_pair(std::string("COD"), std::int64_t(0)),
       false,
       false},
      {"nothing chosen",
       {"COD", "Apple Pay"},
       "",
       0,
       "",
       {"paymentMethod.Cash", "paymentMethod.Apple Pay"},
       {},
       std::nullopt,
       true,
       false},
      {"names are exact",
       {"stripe", "Cash"},
       "",
       0,
       "",
       {},
       {"paymentMethod.Credit/Debit Card", "paymentMethod.Cash"},
       std::nullopt,
       true,
       false},
      {"method passed in but not offered",
       {"Stripe"},
       "Apple Pay",
       0,
       "",
       {"paymentMethod.Credit/Debit Card"},
       {},
       std::make_pair(std::string("Apple Pay"), std::int64_t(0)),
       false,
       false},
      {"card with a card",
       {"Stripe"},
       "Stripe",
       9,
       "",
       {"paymentMethod.change"},
       {},
       std::make_pair(std::string("Stripe"), std::int64_t(9)),
       false,
       false},
      {"card without a card",
       {"Stripe"},
       "",
       0,
       "Credit/Debit Card",
       {},
       {"paymentMethod.change"},
       std::nullopt,
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reported = std::make_shared<Reported>();
    bool opened = false;
    // The factory is shared beyond this sheet, and this lambda holds a reference to a flag that
    // lives for one pass of the loop. Each pass therefore installs its own before the sheet can
    // use it.
    makeCardSelectionSheet = [&opened](std::function<void(std::optional<CardModel>)>, CardModel) {
      opened = true;
      return platform::ui::AnyView(platform::ui::EmptyView());
    };
    PaymentMethodBottomSheetView sheet;
    sheet.delegate = reported;
    sheet.selectMethod = platform::ui::State<std::string>(c.passedMethod);
    CardModel card;
    card.id = c.passedCard;
    // The number is set even where the id is 0. The case "card without a card" still opens the
    // card sheet, so a chosen card is recognised by its id and not by its number.
    card.cardNumber = "4242";
    sheet.selectedCard = platform::ui::State<CardModel>(card);
    sheet.arrPaymentMethods = platform::ui::State<std::vector<std::string>>(c.offered);
    TestHost host(platform::ui::AnyView{sheet});
    host.settle();
    for (const auto& row : c.rowsShown) EXPECT_NE(host.findIdentifier(row), nullptr) << row;
    for (const auto& row : c.rowsHidden) EXPECT_EQ(host.findIdentifier(row), nullptr) << row;
    if (!c.tapRow.empty()) EXPECT_TRUE(host.tapIdentifier("paymentMethod." + c.tapRow));
    host.settle();
    EXPECT_TRUE(host.tapIdentifier("paymentMethod.confirm"));
    host.settle();
    if (c.report) {
      // ASSERT stops here on a wrong count, because front() on an empty vector is undefined.
      ASSERT_EQ(reported->choices.size(), 1u);
      EXPECT_EQ(reported->choices.front(), *c.report);
    } else {
      EXPECT_TRUE(reported->choices.empty());
    }
    EXPECT_EQ(host.findText("Please select payment method.") != nullptr, c.alert);
    EXPECT_EQ(opened, c.cardSheet);
  }
  // Drops the last lambda, whose captured flag is already gone, so that a later test cannot call
  // it.
  makeCardSelectionSheet = nullptr;
}

}  // namespace payment_method_sheet_tests
}  // namespace yumbora
