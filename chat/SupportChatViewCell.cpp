/*
 * Sorts each chat entry into the kind of row that draws it, and lays out the plain text rows. The
 * screen's row builder calls the sorting first and builds the cell only for entries that come out
 * as text.
 */
#include "chat/SupportChatViewCell.h"

#include "chat/ChatConversationView.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UI.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

SupportChatRowKind supportChatRowKind(const MessagesCellData& row) {
  // Attachments are tested before the type, so a row with a picture is an image whatever its type
  // says.
  if (row.imgMessage || row.isAttach == 1) return SupportChatRowKind::image;
  if (row.audioFile || row.isAttach == 2) return SupportChatRowKind::voiceNote;
  if (row.type == MessageType::kSupportBoardMessage) return SupportChatRowKind::questionBoard;
  // A message type added later would land here and be drawn as an order board unless it gets its
  // own test above.
  if (row.type != MessageType::kTextMessage) return SupportChatRowKind::orderBoard;
  return SupportChatRowKind::text;
}

AnyView SupportChatViewCell::body() const {
  const std::shared_ptr<ChatScreenModel> model = this->model;
  const MessageRow row = this->row;
  const bool mine = row->isAdmin == 0;
  const std::string suffix = std::to_string(index);
  AnyView message = chatBubble(AnyView(Text(row->strMessage)
                                           .font(theme::regular(15))
                                           .foregroundColor(mine ? colors::white : theme::textColor())
                                           .multilineTextAlignment(TextAlignment::Leading)),
                               mine)
                        .accessibilityIdentifier("chat.text." + suffix);
  AnyView date = Text(row->date).font(theme::regular(11)).foregroundColor(theme::subdarkTextColor());
  AnyView column = VStack({.alignment = mine ? Trailing : Leading, .spacing = 4}, {message, date});
  // The 40-point spacer keeps support's bubble off the right edge, as the leading one below does
  // for the diner's.
  if (!mine) return HStack({.alignment = Bottom, .spacing = 6}, {column, Spacer(40)}).padding(Horizontal, 12);

  // Support's rows never carry the mark; the diner's always keep its room, wider while it shows.
  return HStack({.alignment = Bottom, .spacing = 0}, {Spacer(40), failedMarkRoom(model, row, index), column})
      .padding(Horizontal, 12);
}

}  // namespace yumbora
