#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The chat pages: the order-help chat ("chatView"), the list of restaurant chats ("chathelp") and the support
// chat ("contactyumbora").
void addChatScreens(ScreenDirectory& directory);

}  // namespace yumbora
