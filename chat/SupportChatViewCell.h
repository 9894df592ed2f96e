#pragma once

// The support chat's text row, support's on the left and the diner's on the right, and the rule that picks
// what kind of row each entry of the support chat's list is.

#include <cstddef>
#include <memory>

#include "chat/ChatScreenModel.h"
#include "chat/MessagesCellData.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

enum class SupportChatRowKind { image, voiceNote, questionBoard, orderBoard, text };

// The first rule that matches: a picture (held or attached), a voice note (held or attached), the question
// board, any other kind that is not text (the order board), and otherwise text.
SupportChatRowKind supportChatRowKind(const MessagesCellData& row);

struct SupportChatViewCell : platform::ui::View<SupportChatViewCell> {
  std::shared_ptr<ChatScreenModel> model;
  MessageRow row;
  std::size_t index = 0;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
