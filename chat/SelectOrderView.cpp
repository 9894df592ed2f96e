/*
 * Draws the order picker: a searchable list, a Select bar laid over its bottom edge and a loading
 * layer. Appearing makes the view model fetch orders, and its published orders, narrowed by the
 * search text, become the rows. Tapping a row stores that order as the selection; Select passes it
 * to the delegate and then dismisses the picker. body() reads the selection once per drawing, so
 * the rows, the button's look and its action agree.
 */
#include "chat/SelectOrderView.h"

#include "chat/ChatView.h"
#include "chat/RestaurantChatList.h"
#include "models/MoneyText.h"
#include "platform/foundation/Text.h"
#include "ui/Buttons.h"
#include "ui/PublishedBinding.h"
#include "ui/SearchViews.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

AnyView pickerText(const std::string& text, const Color& color, const Font& font) {
  return AnyView(TextX{.text = text, .textColor = color, .font = font});
}

// The row keeps no state of its own: the caller says whether it is chosen and what a tap does.
AnyView pickerOrderRow(const OrderModel& order, bool chosen, std::function<void()> choose) {
  AnyView lines =
      VStack({.alignment = Leading},
             {HStack({.alignment = Center},
                     {pickerText(order.restaurant.restaurantName, theme::textColor(), theme::regular(16)), Spacer(),
                      pickerText(moneyText(order.GrandTotal), theme::textColor(), theme::regular(15))}),
              pickerText("Order " + order.orderNo, theme::darkTextColor(), theme::medium(16)),
              HStack({.alignment = Center},
                     {pickerText(selectOrderPaymentLabel(order), theme::darkTextColor(), theme::regular(16)), Spacer(),
                      pickerText(order.deliveryDate, theme::darkTextColor(), theme::regular(16))})});
  // Only the colour marks the chosen row; the outline is 1 wide either way.
  const Color outline = chosen ? theme::mainColor() : colors::secondary.opacity(0.5);
  // The tap shape is a full rectangle, so the gaps left by the spacers answer to a tap too. The
  // outline takes no hits and lets them through to the row.
  return lines.contentShape(RoundedRectangle(0))
      .onTapGesture(std::move(choose))
      .padding()
      .overlay(AnyView(RoundedRectangle(12, CornerStyle::Continuous).stroke(outline, 1)).allowsHitTesting(false))
      .padding(1);
}

}  // namespace

std::string selectOrderPaymentLabel(const OrderModel& order) {
  // Lowercased first, so "COD" and "cod" give the same label. Any method but the two named, an
  // empty one included, is labelled as a card: four bullets and the tail of its number.
  const auto method = platform::foundation::text::lowercased(order.paymentMethod);
  if (method == "cod") return "Cash Payment";
  if (method == "wallet") return "Yumbora Credit";
  return "\u2022\u2022\u2022\u2022 " + cardNumberTail(order.cardDetails.cardNumber);
}

AnyView SelectOrderView::body() const {
  auto viewModel = settingVM.object();
  auto dismiss = mode.get();
  // The selection is held apart from the list, so a chosen order that the search hides stays
  // chosen and can still be handed on.
  const auto chosen = normalSeleted.get();
  std::vector<AnyView> list{pickerText("Recent Orders", theme::textColor(), theme::medium(16))};
  const auto shown = searchedOrders(viewModel->arrOrder.get(), searchText.get());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Copied because the tap action keeps the order after this loop and its list are gone.
    const auto order = shown[i];
    // Rows are matched by id, so the mark survives a new fetch that brings fresh copies of the
    // orders. The identifier counts positions in the narrowed list: "selectOrder.row.0" is the
    // first row shown, whichever order that is.
    list.push_back(pickerOrderRow(order, chosen && chosen->id == order.id, [selection = normalSeleted, order] {
                     selection.set(order);
                   }).accessibilityIdentifier("selectOrder.row." + std::to_string(i)));
  }
  list.push_back(Spacer());
  // The bottom padding inside the scroll view gives the last rows room to scroll up from under the
  // Select bar.
  AnyView content =
      VStack({.alignment = Leading, .spacing = 16},
             {AnyView(HStack({.alignment = Center},
                             {pickerText("Select Order", theme::textColor(), theme::fredoka(20)), Spacer(),
                              AnyView(Button(AnyView(Image("ic_close")), [dismiss] { dismiss(); }))
                                  .accessibilityIdentifier("selectOrder.close")}))
                  .padding(10),
              pickerText("Select the recent order you wish to raise an issue about", theme::darkTextColor(),
                         theme::regular(16))
                  .padding(Trailing, 30),
              AnyView(SearchViews(searchText.binding(), "Search for Orders", theme::regular(14), {}, false, [] {}))
                  .padding(Top)
                  .accessibilityIdentifier("selectOrder.search"),
              // The list spans the scroll view, so the heading keeps to the leading edge with no rows under it.
              AnyView(ScrollView({.showsIndicators = false},
                                 VStack({.alignment = Leading, .spacing = 16}, std::move(list))
                                     .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                                     .padding(Bottom, 50)))});
  std::vector<AnyView> layers{content};
  // Added after the content, so the half-clear white lies over the list. The Select bar is
  // overlaid on the whole stack later and stays above it.
  if (viewModel->inProgress.get())
    layers.push_back(AnyView(ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                                     ProgressView().tint(theme::mainColor()).scaleEffect(2)}))
                         .accessibilityIdentifier("selectOrder.loading"));
  // A local copy, so that the button's action does not capture this view, which may be gone by the
  // time of the tap.
  auto choose = delegate;
  AnyView select = AnyView(ButtonX{.text = "Select",
                                   .textColor = colors::white,
                                   .font = theme::semiBold(16),
                                   .height = 50,
                                   .action =
                                       [choose, chosen, dismiss] {
                                         // With no delegate set, a tap neither reports an order
                                         // nor closes the picker.
                                         if (!chosen || !choose) return;
                                         // The chosen order is handed on while the picker is still up.
                                         choose->orderSelected(*chosen);
                                         dismiss();
                                       }})
                       .frame(120, 50)
                       .background(chosen ? theme::mainColor() : theme::mainColor().opacity(0.4))
                       .clipShape(RoundedRectangle(25, CornerStyle::Continuous))
                       .disabled(!chosen)
                       .accessibilityIdentifier("selectOrder.select");
  AnyView bar = AnyView(VStack({.alignment = Center}, {select}))
                    .frame({.maxWidth = kInfinity, .maxHeight = 60})
                    .background(AnyView(colors::white).ignoresSafeArea());
  // The cover's closure is made on every drawing, also before a choice, so it needs an order to
  // hold; a default one stands in until then.
  const OrderModel picked = chosen.value_or(OrderModel{});
  // Orders are fetched on each appearance, not just the first, and the alert's text is read anew
  // with each drawing.
  return AnyView(ZStack(std::move(layers)))
      .overlay(bar, alignment::bottom)
      .padding(Horizontal, 10)
      .background(AnyView(colors::white).ignoresSafeArea())
      .fullScreenCover(isChatBoxPresent.binding(), [picked] { return AnyView(ChatView(picked)); })
      .alert("Yumbora", publishedBinding(viewModel, &SettingViewModel::showError), {{"Ok", ButtonRole::Cancel, {}}},
             viewModel->errorMessage.get())
      .onAppear([viewModel] { viewModel->fetchOrders(); })
      .accessibilityIdentifier("SelectOrderView");
}

}  // namespace yumbora
