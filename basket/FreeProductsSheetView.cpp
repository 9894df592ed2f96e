/*
 * Lets the diner spread a fixed number of free items over the eligible cart lines. The three
 * choice functions change a line's offerQty and the running total together, and the rows call them
 * through a shared binding to that total, so an item taken in one row leaves less room in the
 * others. The sheet enables "Add Product" once the total equals the allowance, and addProducts
 * then passes the lines to the engine. The total handed to the constructor has to match the
 * quantities already on the lines, because nothing here recounts them.
 */
#include "basket/FreeProductsSheetView.h"

#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"
#include "ui/Toast.h"

namespace yumbora {

using namespace platform::ui;

// With an allowance of 3 and a total of 2, tapping an empty line gives it 1 and brings the total
// to 3. The next tap on another empty line fits neither branch and returns false.
bool tapFreeProduct(std::int64_t& totalItems, std::int64_t requiredItems, UserCartModel& line) {
  if (totalItems < requiredItems && line.offerQty == 0) {
    line.offerQty = 1;
    totalItems += 1;
    return true;
  }
  // The whole quantity goes back to the total, not just one: a line holding 2 out of a total of 3
  // drops to 0 and leaves a total of 1. This branch does not look at the allowance, so a full
  // selection can still be undone.
  if (line.offerQty >= 1) {
    totalItems -= line.offerQty;
    line.offerQty = 0;
    return true;
  }
  return false;
}

// The comparison is >= so that a total that starts above the allowance is refused as well, not
// only one that equals it.
bool addFreeProduct(std::int64_t& totalItems, std::int64_t requiredItems, UserCartModel& line) {
  if (totalItems >= requiredItems) return false;
  line.offerQty += 1;
  totalItems += 1;
  return true;
}

// No allowance is needed here, since taking one away cannot exceed it. The check keeps both the
// quantity and the total from going below what was chosen.
bool removeFreeProduct(std::int64_t& totalItems, UserCartModel& line) {
  if (line.offerQty < 1) return false;
  line.offerQty -= 1;
  totalItems -= 1;
  return true;
}

// Only 1 takes the singular: 1 gives "1 product", while 0 and 2 give "products".
std::string freeProductsLimitText(std::int64_t requiredItems) {
  return "You can select only " + std::to_string(requiredItems) + (requiredItems == 1 ? " product" : " products");
}

AnyView QualifiedProductRowView::body() const {
  const auto line = userCard;
  const auto total = totalItems;
  const auto required = requiredItems;
  const auto refusedChoice = refused;
  // Runs a choice on a local copy of the total and stores that copy only when the choice reports a
  // change. The line's quantity is already updated by then, so anything that reacts to the new
  // total reads a matching quantity. A false result leaves the total alone and calls the refusal
  // callback, if there is one.
  const auto change = [total, line, refusedChoice](const std::function<bool(std::int64_t&)>& choice) {
    // Read at the moment of the tap, not when the row was drawn, so choices made in other rows
    // since then are counted.
    std::int64_t running = total.get();
    if (choice(running))
      total.set(running);
    else if (refusedChoice)
      refusedChoice();
  };
  const std::string identifier = "freeProduct." + std::to_string(line->id);
  return Button(
             AnyView(HStack({.alignment = Center, .spacing = 16},
                            {Image(line->offerQty >= 1 ? "ic_checkbox" : "ic_checkboxblank"),
                             AnyView(TextX{.text = line->itemName + " (Free)",
                                           .textColor = theme::textColor(),
                                           .font = theme::medium(16)})
                                 .layoutPriority(1),
                             Spacer(),
                             HStack({.spacing = 16}, {AnyView(RoundedButton{.imageName = {"ic_decress"},
                                                                            .backgroundColor = theme::backgroundColor(),
                                                                            .size = 42,
                                                                            .buttonPressed =
                                                                                [change, line] {
                                                                                  change([line](std::int64_t& running) {
                                                                                    return removeFreeProduct(running,
                                                                                                             *line);
                                                                                  });
                                                                                }})
                                                          .accessibilityIdentifier(identifier + ".minus"),
                                                      AnyView(TextX{.text = std::to_string(line->offerQty),
                                                                    .textColor = theme::mainColor(),
                                                                    .font = theme::medium(17)})
                                                          .accessibilityIdentifier(identifier + ".quantity")}),
                             AnyView(RoundedButton{.imageName = {"ic_increes"},
                                                   .backgroundColor = theme::backgroundColor(),
                                                   .size = 42,
                                                   .buttonPressed =
                                                       [change, line, required] {
                                                         change([line, required](std::int64_t& running) {
                                                           // The allowance is also read at the press, and the
                                                           // line is changed through its shared pointer, so the
                                                           // list behind the sheet sees the new quantity.
                                                           return addFreeProduct(running, required.get(), *line);
                                                         });
                                                       }})
                                 .accessibilityIdentifier(identifier + ".plus")}))
                 .frame(FrameOptions{.maxWidth = kInfinity})
                 .contentShape(Rectangle()),
             [change, line, required] {
               change(
                   [line, required](std::int64_t& running) { return tapFreeProduct(running, required.get(), *line); });
             })
      .padding(Edge::Horizontal, 20)
      .accessibilityIdentifier(identifier);
}

// Repeats the button's own condition, so a direct call with 2 of 3 items chosen does nothing
// either. The full list is handed over, including lines whose offerQty is 0, and the sheet closes
// only after the engine has it.
void FreeProductsSheetView::addProducts() const {
  if (totalItems.get() != requiredItems.get()) return;
  engine->applyFreeProducts(OfferCart.get());
  presentationMode->dismiss();
}

AnyView FreeProductsSheetView::body() const {
  const FreeProductsSheetView self = *this;
  const auto presentation = presentationMode.get();
  // One value drives both the button's colour and its disabled state, so the two cannot disagree.
  const bool complete = totalItems.get() == requiredItems.get();
  const auto toast = showTostError;
  const auto message = errorMess;
  const std::int64_t allowance = requiredItems.get();
  std::vector<AnyView> items{
      HStack({TextX{.text = "Free Products", .textColor = theme::textColor(), .font = theme::bold(20)}, Spacer(),
              AnyView(RoundedButton{.imageName = {"ic_close"},
                                    .backgroundColor = theme::backgroundColor(),
                                    .size = 42,
                                    .buttonPressed = [presentation] { presentation.dismiss(); }})
                  .accessibilityIdentifier("freeProducts.close")}),
      TextX{.text = "You have qualified for free products, please select any " + std::to_string(allowance),
            .textColor = theme::textColor(),
            .alignment = TextAlignment::Center,
            .font = theme::regular(16)}};
  // Each row works on the engine's own line object through the shared pointer, and its id gives
  // the row a stable identity across redraws.
  for (const auto& line : OfferCart.get())
    items.push_back(AnyView(QualifiedProductRowView{.totalItems = totalItems.binding(),
                                                    .requiredItems = requiredItems.binding(),
                                                    .userCard = line,
                                                    .refused =
                                                        [toast, message, allowance] {
                                                          // The text is set before the flag, so the toast
                                                          // opens with the current allowance and not with the
                                                          // initial wording, which names 2 products.
                                                          message.set(freeProductsLimitText(allowance));
                                                          toast.set(true);
                                                        }})
                        .id(line->id));
  items.push_back(
      AnyView(Button(AnyView(TextX{.text = "Add Product", .textColor = colors::white, .font = theme::semiBold(16)})
                         .padding()
                         .background(complete ? theme::mainColor() : colors::gray)
                         .clipShape(Capsule()),
                     [self] { self.addProducts(); }))
          .disabled(!complete)
          .padding(Edge::Top)
          .accessibilityIdentifier("freeProducts.add"));
  items.push_back(Spacer());
  return AnyView(ToastModifier(AnyView(VStack({.alignment = Center, .spacing = 16}, std::move(items)).padding()),
                               showTostError.binding(), errorMess.get()))
      .background(colors::white)
      .accessibilityIdentifier("FreeProductsSheetView");
}

}  // namespace yumbora
