#pragma once

// The declarative order-help chat about one order, run by a settings view model of its own: each time it comes
// into view it hands the model the order and loads the chat (the first time with the opening message about the
// order); it does not poll. Its rows are plain bubbles of their text (no time, no picture, no failed mark), the
// diner's on the right in blue, the restaurant's on the left in grey; a picture goes from the photo library,
// as JPEG.

#include <memory>
#include <optional>
#include <string>

#include "chat/SettingViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

class OrderHelpChatViewState : public platform::ui::ObservableObject {
public:
  OrderHelpChatViewState(OrderModel selectedOrder, std::shared_ptr<ChatTransport> transport);
  OrderModel selectedOrder;
  std::shared_ptr<SettingViewModel> settingVM;
  platform::ui::Published<std::string> messageText{this};
  platform::ui::Published<bool> isActionSheetPresented{this, false};
  platform::ui::Published<bool> isImagePickerPresented{this, false};
  // The picture last picked and not yet sent.
  platform::ui::Published<std::optional<platform::ui::uikit::Image>> image{this};
  // The screen draws again whenever its view model announces a change.
  platform::ui::Subscription forwarding;

  // Sets the model's order, its restaurant and that restaurant's picture, then loads the chat.
  void prepareChat();
  // Adds the typed text as the diner's row, exactly as typed (an empty one too), and sends it.
  void sendTextMessage();
  // The picker closed: a picture picked is added as an empty row and sent as JPEG; none sends nothing.
  void sendImageMessage();
  static constexpr double kJpegQuality = 0.1;

private:
  // Appends a row of the diner's with the text and now's date, and sends it with `attachment` as `kind`.
  void sendRow(std::string text, std::optional<platform::ui::uikit::Image> picture,
               std::optional<std::vector<std::uint8_t>> attachment, std::int64_t kind);
};

struct ChatView : platform::ui::View<ChatView> {
  platform::ui::Environment<platform::ui::DismissAction> mode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<OrderHelpChatViewState> state;

  explicit ChatView(OrderModel selectedOrder,
                    std::shared_ptr<ChatTransport> transport = std::make_shared<ServiceChatTransport>());

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
