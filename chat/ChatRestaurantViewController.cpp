/*
 * Builds the screen that lists a diner's restaurant chats: a header, a search field, a tappable
 * row for each shown chat and a button that opens the order picker. Each draw reads the list model
 * again: typing writes its searchText, and shown() gives the rows. Tapping a row and picking an
 * order both end in pushing a chatView page on the coordinator, but only the picker's way carries
 * the order's details.
 */
#include "chat/ChatRestaurantViewController.h"

#include "app/Coordinator.h"
#include "app/Page.h"
#include "chat/NoMessageAnimation.h"
#include "network/FailureMessages.h"
#include "platform/ui/remote/RemoteImage.h"
#include "ui/HeaderView.h"
#include "ui/SearchViews.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// A two-way binding to a published field of a model. Both closures hold the shared pointer, so the
// model lives at least as long as the binding, and a write goes through the field's own
// assignment.
template <class Model, class T>
Binding<T> bound(const std::shared_ptr<Model>& model, Published<T> Model::*member) {
  return Binding<T>([model, member] { return ((*model).*member).get(); },
                    [model, member](T value) { ((*model).*member) = std::move(value); });
}

// One conversation of the list: the restaurant's picture and name, the last message's date and the unread count;
// a tap opens it.
struct RestaurantChatCell : View<RestaurantChatCell> {
  RestaurantChatList chat;
  // The position among the rows shown, used only in accessibility identifiers (the first row is
  // "chatList.row.0"). It names the place in the list, not the chat.
  std::size_t index = 0;
  std::function<void()> open;

  RestaurantChatCell(RestaurantChatList chat, std::size_t index, std::function<void()> open)
      : chat(std::move(chat)), index(index), open(std::move(open)) {}
  AnyView body() const;
};

AnyView RestaurantChatCell::body() const {
  // Holds the date, if there is one, above the badge. A chat whose date gives no text has the
  // badge alone.
  std::vector<AnyView> trailing;
  if (auto date = chatListDateText(chat.created))
    trailing.push_back(AnyView(Text(*date).font(theme::regular(12)).foregroundColor(theme::subdarkTextColor())));
  // Built for a count of 0 too, where it is hidden and gets no identifier: the row at index 2 has
  // "chatList.unread.2" with 3 unread messages and none with 0.
  AnyView badge =
      AnyView(Text(std::to_string(chat.unreadCount)).font(theme::semiBold(12)).foregroundColor(colors::white))
          .padding(Horizontal, 8)
          .padding(Vertical, 3)
          .background(theme::mainColor())
          .clipShape(Capsule());
  // A hidden badge keeps its room, so every row's date stands at the same height.
  trailing.push_back(chat.unreadCount != 0 ? badge.accessibilityIdentifier("chatList.unread." + std::to_string(index))
                                           : badge.hidden());
  // The rectangular content shape lets the empty stretch between the name and the date take taps
  // as well.
  AnyView row =
      HStack(
          {.spacing = 12},
          {AnyView(remote::RemoteImage(chat.restaurant.logo)
                       .resizable()
                       .placeholder(AnyView(Image("placeholder").resizable().scaledToFill()))
                       .scaledToFill())
               .frame(48, 48)
               .clipShape(Circle()),
           AnyView(Text(chat.restaurant.restaurantName).font(theme::semiBold(16)).foregroundColor(theme::textColor()))
               .lineLimit(1),
           Spacer(), VStack({.alignment = Trailing, .spacing = 6}, std::move(trailing))})
          .padding(Horizontal, 16)
          .padding(Vertical, 10)
          .contentShape(RoundedRectangle(0));
  return AnyView(Button(row, open)).accessibilityIdentifier("chatList.row." + std::to_string(index));
}

}  // namespace

// The order's numeric restaurant id is passed as text, so 42 becomes "42".
page::ChatView orderChatPage(const OrderModel& order) {
  return {.restaurantId = std::to_string(order.restaurantId),
          .restaurantLogo = order.restaurant.logo,
          .orderId = order.id,
          .orderDetails = order};
}

AnyView ChatRestaurantViewController::body() const {
  auto list = model.object();
  auto dismiss = presentationMode.get();
  auto coordinator = this->coordinator.object();
  std::vector<AnyView> rows;
  // Taken once per draw, so the rows, their indexes and the emptiness test below all speak of the
  // same list.
  auto shown = list->shown();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The tap's closure keeps its own copy of the chat, so it opens the right one even if the list
    // has been loaded again since.
    const auto chat = shown[i];
    rows.push_back(AnyView(RestaurantChatCell(chat, i, [coordinator, chat] {
      if (!coordinator) return;
      coordinator->push(Page::chatView({.restaurantId = chat.restaurantId,
                                        .restaurantLogo = chat.restaurant.logo,
                                        .orderId = chat.orderId,
                                        .orderDetails = std::nullopt}));
    })));
  }
  // The panel waits for hasLoaded: until then an empty list draws as an empty scroll view, so "No
  // chats yet" does not flash up before the answer. Rows that are there win over a failed load,
  // which is reported only when nothing can be shown.
  AnyView content = shown.empty() && list->hasLoaded.get()
                        ? noMessagePanel(list->loadFailed.get() ? std::string(FailureMessage::noMessage)
                                                                : std::string("No chats yet"),
                                         "chatList.empty")
                        : AnyView(ScrollView(VStack({.spacing = 0}, std::move(rows))));
  // Captures the coordinator and not this view, because the order is picked long after this call
  // to body has returned.
  auto picked = [coordinator](const OrderModel& order) {
    if (!coordinator) return;
    coordinator->push(Page::chatView(orderChatPage(order)));
  };
  // The load is asked for on appearance and not while drawing, since a draw that started a load
  // would be repeated by the changes the load brings. The button only sets showsOrderPicker; the
  // sheet follows that flag and writes it back through the binding when it is dismissed.
  return VStack(
             {.spacing = 0},
             {AnyView(HeaderView(HeaderTypes::normalWithLiner, "Chat with restaurant", [dismiss] { dismiss(); })),
              AnyView(SearchViews(bound(list, &RestaurantChatListModel::searchText), "Search restaurants",
                                  theme::regular(15), {}, false, {}))
                  .padding(Horizontal, 16)
                  .padding(Vertical, 8)
                  .accessibilityIdentifier("chatList.search"),
              content,
              AnyView(
                  Button(AnyView(Text("Chat about an order").font(theme::semiBold(16)).foregroundColor(colors::white))
                             .frame({.height = 48, .maxWidth = kInfinity})
                             .background(theme::mainColor())
                             .clipShape(RoundedRectangle(24, CornerStyle::Continuous)),
                         [list] { list->showsOrderPicker = true; }))
                  .padding(16)
                  .accessibilityIdentifier("chatList.selectOrder")})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .background(AnyView(colors::white).ignoresSafeArea())
      .sheet(bound(list, &RestaurantChatListModel::showsOrderPicker),
             [picked] { return AnyView(SelectOrderView(orderSelectToChat(picked))); })
      .onAppear([list] { list->loadChatList(); })
      .navigationBarHidden(true)
      .accessibilityIdentifier("RestaurantChatVC");
}

}  // namespace yumbora
