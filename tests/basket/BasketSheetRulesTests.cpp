/*
 * Checks the decision rules behind the basket's sheets by calling their functions directly,
 * without drawing a view. Each test runs a table of named cases and puts the name into the failure
 * message, so a broken row can be told from its neighbours. Only the voucher rule reads an engine
 * and so uses the basket fixture; the others work on plain records. Several functions change what
 * they are given (the chosen extras, a line's quantity, the running total), so each of those cases
 * starts from its own copy.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BasketFixture.h"
#include "basket/AvailableCouponsView.h"
#include "basket/FreeProductsSheetView.h"
#include "basket/OrderNoteBottomSheetView.h"
#include "basket/TimeSlotView.h"
#include "platform/foundation/RunLoop.h"

namespace yumbora {
namespace basket_sheet_rules_tests {

// The match goes by id alone: slot 7 under another title is still highlighted when slot 7 is
// chosen. Id 0 is highlighted only while nothing is chosen.
TEST(TimeSlotRule, TheChosenSlotOrWithNoneTheSlotOfIdZeroIsHighlighted) {
  const TimeListModel soonest{0, "As soon as possible", {}};
  const TimeListModel later{7, "Today at 06:30 PM", {}};
  struct Case {
    const char* name;
    TimeListModel slot;
    std::optional<TimeListModel> chosen;
    bool highlighted;
  } cases[] = {
      {"no choice: id 0", soonest, std::nullopt, true},
      {"no choice: another id", later, std::nullopt, false},
      {"the chosen one", later, later, true},
      {"id 0 once another is chosen", soonest, later, false},
      {"same id, other title", TimeListModel{7, "Tomorrow at 06:30 PM", {}}, later, true},
  };
  for (const auto& c : cases) EXPECT_EQ(isChosenTimeSlot(c.slot, c.chosen), c.highlighted) << c.name;
}

using VoucherTapRule = testing::BasketTest;

// A selected voucher outranks the offer. With voucher 5 selected, a free line and a discount of
// 1.5 still give Apply for card 2; the question comes up only when no voucher is selected and
// there is a free line or a discount.
TEST_F(VoucherTapRule, TheAppliedCardDoesNothingAndAnOfferIsOnlyReplacedAfterAsking) {
  VoucherModel card;
  card.id = 2;
  VoucherModel other;
  other.id = 5;
  struct Case {
    const char* name;
    std::optional<VoucherModel> selected;
    bool freeLine;
    double offerDiscount;
    VoucherTap outcome;
    bool applied;
  } cases[] = {
      {"plain basket", std::nullopt, false, 0, VoucherTap::Apply, false},
      {"a free line", std::nullopt, true, 0, VoucherTap::AskToReplaceOffer, false},
      {"an offer discount", std::nullopt, false, 1.5, VoucherTap::AskToReplaceOffer, false},
      {"another voucher applied, whatever the offer", other, true, 1.5, VoucherTap::Apply, false},
      {"this voucher applied", card, true, 0, VoucherTap::Nothing, true},
  };
  for (const auto& c : cases) {
    // makeEngine replaces the fixture's engine, so a free line or discount from one row cannot
    // reach the next.
    auto& engine = makeEngine();
    engine.selectedVoucher = c.selected;
    if (c.freeLine) engine.arrOfferCart.push_back(std::make_shared<UserCartModel>());
    engine.offerDiscount = c.offerDiscount;
    EXPECT_EQ(voucherTapOutcome(engine, card), c.outcome) << c.name;
    EXPECT_EQ(isAppliedVoucher(engine, card), c.applied) << c.name;
  }
}

// A second tap removes a chip and a third appends it, so the list keeps the order of the taps:
// from {1, 2}, two taps on 1 give {2} and then {2, 1}.
TEST(OrderNoteRule, ChipsToggleByIdAndANoteNeedsTextOrAnExtra) {
  const CheckOutListModel a{"both", "No cutlery", 1, false};
  const CheckOutListModel b{"delivery", "Ring the bell", 2, false};
  struct Case {
    const char* name;
    std::vector<CheckOutListModel> before;
    std::vector<CheckOutListModel> taps;
    std::vector<std::int64_t> after;
  } cases[] = {
      {"a tap adds at the end", {a}, {b}, {1, 2}},
      {"a tap on a chosen one takes it out", {a, b}, {a}, {2}},
      {"tapping A twice puts it after B", {a, b}, {a, a}, {2, 1}},
      {"the id decides, not the text", {a}, {CheckOutListModel{"both", "Other text", 1, false}}, {}},
  };
  for (const auto& c : cases) {
    auto chosen = c.before;
    for (const auto& tap : c.taps) toggleCheckoutExtra(chosen, tap);
    std::vector<std::int64_t> ids;
    for (const auto& entry : chosen) ids.push_back(entry.id);
    EXPECT_EQ(ids, c.after) << c.name;
  }
  EXPECT_FALSE(orderNoteCanBeAdded("", {}));
  EXPECT_TRUE(orderNoteCanBeAdded(" ", {})) << "spaces count as a note";
  EXPECT_TRUE(orderNoteCanBeAdded("", {a}));
}

// The allowance bounds the sum over all lines, not each line, so the functions need the running
// total as well as the line they change.
TEST(FreeProductsRule, ChoicesStopAtTheAllowance) {
  enum Action { Tap, Plus, Minus };
  struct Step {
    std::size_t line;
    Action action;
    bool changed;
  };
  struct Case {
    const char* name;
    std::int64_t required;
    std::vector<std::int64_t> startQuantities;
    std::vector<Step> steps;
    std::vector<std::int64_t> quantities;
    std::int64_t total;
  } cases[] = {
      {"taps choose one each until the allowance",
       2,
       {0, 0, 0},
       {{0, Tap, true}, {1, Tap, true}, {2, Tap, false}, {2, Plus, false}},
       {1, 1, 0},
       2},
      {"plus twice on one line", 2, {0, 0}, {{0, Plus, true}, {0, Plus, true}, {1, Plus, false}}, {2, 0}, 2},
      {"a tap clears a chosen line whatever its quantity", 3, {3, 0}, {{0, Tap, true}}, {0, 0}, 0},
      {"minus at 0 does nothing", 2, {0, 1}, {{0, Minus, false}, {1, Minus, true}}, {0, 0}, 0},
      {"above the allowance only lowering works",
       1,
       {2, 0},
       {{1, Tap, false}, {0, Plus, false}, {0, Minus, true}},
       {1, 0},
       1},
      {"an allowance of 0 takes nothing", 0, {0}, {{0, Tap, false}, {0, Plus, false}}, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UserCartModel> lines(c.startQuantities.size());
    std::int64_t total = 0;
    // The total has to start as the sum of the lines, since the functions only adjust it.
    // Quantities {2, 0} start it at 2, already above that case's allowance of 1.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      lines[i].offerQty = c.startQuantities[i];
      total += lines[i].offerQty;
    }
    for (const auto& step : c.steps) {
      auto& line = lines[step.line];
      // Lowering takes no allowance, which is why it still works from 2 of 1 while a tap or a plus
      // is refused.
      const bool changed = step.action == Tap    ? tapFreeProduct(total, c.required, line)
                           : step.action == Plus ? addFreeProduct(total, c.required, line)
                                                 : removeFreeProduct(total, line);
      EXPECT_EQ(changed, step.changed) << "line " << step.line << " action " << step.action;
    }
    std::vector<std::int64_t> quantities;
    for (const auto& line : lines) quantities.push_back(line.offerQty);
    EXPECT_EQ(quantities, c.quantities);
    EXPECT_EQ(total, c.total);
  }
  EXPECT_EQ(freeProductsLimitText(2), "You can select only 2 products");
  EXPECT_EQ(freeProductsLimitText(1), "You can select only 1 product");
}

}  // namespace basket_sheet_rules_tests
}  // namespace yumbora
