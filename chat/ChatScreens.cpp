/*
 * Registers with the screen directory a builder for each of the three chat pages.
 */
#include "chat/ChatScreens.h"

#include "chat/ChatRestaurantViewController.h"
#include "chat/ChatViewController.h"
#include "chat/SupportChatViewController.h"

namespace yumbora {

using platform::ui::AnyView;

void addChatScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::chatView, [](const Page& page) {
    // Null when the page holds no ChatView; the chat then opens with a default one.
    const auto* chat = page.as<page::ChatView>();
    return AnyView(ChatViewController(chat ? *chat : page::ChatView{}));
  });
  directory.addPage(PageCase::chathelp, [](const Page&) { return AnyView(ChatRestaurantViewController()); });
  directory.addPage(PageCase::contactyumbora, [](const Page& page) {
    // Without its data, the support chat counts as not opened from a notification.
    const auto* support = page.as<page::ContactYumbora>();
    return AnyView(SupportChatViewController(support && support->isFromNotification));
  });
}

}  // namespace yumbora
