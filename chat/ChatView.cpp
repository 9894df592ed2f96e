/*
 * Shows the help chat about one order and keeps its state. When the screen appears, prepareChat
 * gives the order to settingVM and fetches the messages; body draws them from arrMessages. Text
 * and pictures both go through sendRow, which appends a row and then sends it by its index. A
 * picture takes a longer way: the camera button opens a dialog, the dialog a picker, and the
 * picker's dismissal does the sending.
 */
#include "chat/ChatView.h"

#include <cstdint>

#include "chat/ChatDates.h"
#include "platform/foundation/Date.h"
#include "platform/media/ImageEncoding.h"
#include "ui/HeaderView.h"
#include "ui/ImagePicker.h"
#include "ui/PublishedBinding.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// One row: the text alone in its bubble, the restaurant's at the left on light grey, the diner's at the right on
// blue in white.
AnyView chatViewRow(const MessageRow& row, std::size_t index) {
  // An isAdmin of 0 marks the diner's own row; any other value puts it on the restaurant's side.
  const bool mine = row->isAdmin == 0;
  AnyView text =
      mine ? AnyView(Text(row->strMessage).font(Font::custom("Gilroy-Regular", 14)).foregroundColor(colors::white))
           : AnyView(Text(row->strMessage));
  AnyView bubble = text.padding()
                       .background(mine ? colors::blue.opacity(0.8) : colors::gray.opacity(0.15))
                       .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
                       .accessibilityIdentifier("chat.text." + std::to_string(index));
  // The spacer takes the free width and so pushes the bubble to its side.
  std::vector<AnyView> line = mine ? std::vector<AnyView>{Spacer(), bubble} : std::vector<AnyView>{bubble, Spacer()};
  return HStack(std::move(line)).padding(Horizontal, 16).padding(Bottom, 10);
}

}  // namespace

OrderHelpChatViewState::OrderHelpChatViewState(OrderModel order, std::shared_ptr<ChatTransport> transport)
    : selectedOrder(std::move(order)), settingVM(std::make_shared<SettingViewModel>(std::move(transport))) {
  // The conversation is the order's restaurant's from the start.
  settingVM->restaurantId = selectedOrder.restaurantId;
  // The view watches this object, not settingVM inside it. Without passing the announcements on, a
  // change to arrMessages would not redraw the screen.
  forwarding = settingVM->objectWillChange().connect([this] { sendWillChange(); });
}

// The order's ids and details are set before the fetch, so that it starts with the right
// conversation in place. It runs from onAppear, so it may run more than once for the same state.
void OrderHelpChatViewState::prepareChat() {
  settingVM->orderId = std::to_string(selectedOrder.id);
  settingVM->orderDetail = selectedOrder;
  settingVM->restaurantId = selectedOrder.restaurantId;
  settingVM->restaurantImage = selectedOrder.restaurant.logo;
  settingVM->fetchNewMessages(true);
}

// Puts the row on screen before the request goes out, so the diner sees the message without
// waiting for the answer. The callers pass kind 0 for text and 1 for a picture.
void OrderHelpChatViewState::sendRow(std::string text, std::optional<uikit::Image> picture,
                                     std::optional<std::vector<std::uint8_t>> attachment, std::int64_t kind) {
  auto row = std::make_shared<MessagesCellData>();
  row->strMessage = text;
  row->imgMessage = std::move(picture);
  row->date = chatRowDateText(platform::foundation::Date::now());
  // A copy is changed and assigned back whole, so the list is published as one change with the new
  // row already in it.
  auto rows = settingVM->arrMessages.get();
  rows.push_back(row);
  // The new row's place: with 4 rows before, the list now has 5 and the index is 4. It is taken
  // after the append, and the list must be stored before sendMessage is given the index.
  const auto index = static_cast<std::ptrdiff_t>(rows.size()) - 1;
  settingVM->arrMessages = std::move(rows);
  settingVM->sendMessage(text, std::move(attachment), kind, index);
}

// The field is cleared only after sendRow has taken the text from it.
void OrderHelpChatViewState::sendTextMessage() {
  sendRow(messageText.get(), std::nullopt, std::nullopt, 0);
  messageText = std::string();
}

// Runs whenever the picker's sheet closes, also when nothing was chosen, which is why an empty
// image returns early. The row shows the picture as picked while the upload carries its JPEG data.
// Clearing image at the end keeps a later dismissal without a choice from sending the same picture
// again.
void OrderHelpChatViewState::sendImageMessage() {
  auto picked = image.get();
  if (!picked) return;
  auto jpeg = platform::media::jpegData(*picked, kJpegQuality);
  sendRow(std::string(), *picked, std::move(jpeg), 1);
  image = std::nullopt;
}

// The state is given as a factory because view values are made again and again, while the
// conversation must be made once and survive redraws. The factory copies the order and the
// transport pointer it holds.
ChatView::ChatView(OrderModel selectedOrder, std::shared_ptr<ChatTransport> transport)
    : state([order = std::move(selectedOrder), transport = std::move(transport)] {
        return std::make_shared<OrderHelpChatViewState>(order, transport);
      }) {}

AnyView ChatView::body() const {
  auto screen = state.object();
  auto dismiss = mode.get();
  const auto& rows = screen->settingVM->arrMessages.get();
  std::vector<AnyView> cells;
  // Rows are told apart by the row object, not by what they hold.
  for (std::size_t i = 0; i < rows.size(); ++i)
    cells.push_back(
        chatViewRow(rows[i], i).id(static_cast<long long>(reinterpret_cast<std::uintptr_t>(rows[i].get()))));
  AnyView list = AnyView(ScrollView({.showsIndicators = true}, VStack(std::move(cells)).padding(Vertical, 10)))
                     .background(AnyView(colors::gray.opacity(0.05)).ignoresSafeArea());
  AnyView camera = AnyView(Button(AnyView(Image::systemName("camera")
                                              .resizable()
                                              .renderingMode(RenderingMode::Template)
                                              .foregroundColor(colors::black))
                                      .frame(25, 25)
                                      .padding(Trailing, 10),
                                  [screen] { screen->isActionSheetPresented = true; }))
                       .accessibilityIdentifier("chat.attach");
  // The camera button sits inside the capsule with the text field; the send button stands outside
  // it.
  AnyView capsule =
      HStack({AnyView(TextField("Type here...", publishedBinding(screen, &OrderHelpChatViewState::messageText)))
                  .accessibilityIdentifier("chat.input"),
              Spacer(), camera})
          .padding()
          .background(namedColor("BGColor"))
          .clipShape(Capsule());
  // As the default action, the button also answers to the Return key.
  AnyView send = AnyView(Button(AnyView(Image::systemName("paperplane.fill").resizable().scaledToFit())
                                    .frame(30, 30)
                                    .padding(Horizontal, 10),
                                [screen] { screen->sendTextMessage(); }))
                     .keyboardShortcut(KeyboardShortcut::DefaultAction)
                     .accessibilityIdentifier("chat.send");
  AnyView input = HStack({.alignment = Center}, {capsule, Spacer(), send});
  // The picker writes the chosen picture into the state's image through this binding, and
  // sendImageMessage reads it from there on dismissal.
  auto picked = publishedBinding(screen, &OrderHelpChatViewState::image);
  // The dialog's "Photo Library" choice flips isImagePickerPresented, which opens the sheet;
  // "Cancel" has no action of its own. Sending hangs on the sheet's onDismiss, so the new row
  // appears once the picker is out of the way. The closures hold the state object and not this
  // view value, which may be replaced by then.
  return VStack({.alignment = Center},
                {AnyView(HeaderView(HeaderTypes::normal, "Chat", [dismiss] { dismiss(); })).padding(Horizontal, 10),
                 list, Spacer(), input})
      .confirmationDialog("", publishedBinding(screen, &OrderHelpChatViewState::isActionSheetPresented),
                          {{"Photo Library", ButtonRole::Default,
                            [screen] { screen->isImagePickerPresented = !screen->isImagePickerPresented.get(); }},
                           {"Cancel", ButtonRole::Cancel, {}}})
      .sheet(
          publishedBinding(screen, &OrderHelpChatViewState::isImagePickerPresented),
          [picked] { return AnyView(ImagePicker(picked, platform::media::ImagePickerSourceType::photoLibrary)); },
          SheetOptions{.onDismiss = [screen] { screen->sendImageMessage(); }})
      .navigationBarHidden(true)
      .onAppear([screen] { screen->prepareChat(); })
      .accessibilityIdentifier("ChatView");
}

}  // namespace yumbora
