#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// The demo diner's chats ("chat.json"): threads with three restaurants (read and unread, an image and a
// voice note among them), a support conversation, and the support chat's question boards (settings
// "chat_general_question" and "chat_order_question").
void seedChatRecords(Store& store, const std::filesystem::path& folder);

}  // namespace standin
