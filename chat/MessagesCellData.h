#pragma once

// One row of a chat as the chat screens draw it. Rows are shared: the same row may sit in two lists at
// once, and a row is told from another by identity.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/Image.h"

namespace yumbora {

enum class MessageType { kTextMessage, kImageMessage, kAudioMessage, kSupportBoardMessage, kOrderBoardMessage };

struct MessagesCellData {
  std::string strMessage;  // the text, or an attachment's address
  std::optional<platform::ui::uikit::Image> imgMessage;
  std::optional<std::vector<std::uint8_t>> audioFile;
  std::int64_t isAttach = 0;  // 0 text, 1 image, 2 voice message
  std::string date;
  std::int64_t isAdmin = 0;  // 0: the diner wrote it
  bool isFailed = false;
  bool isPlaying = false;
  bool isQuestionMessage = false;
  bool isOrderMessage = false;
  MessageType type = MessageType::kTextMessage;
  // Local: the id of the stored message the row shows, 0 while it is only the diner's own copy.
  std::int64_t serviceId = 0;
};

using MessageRow = std::shared_ptr<MessagesCellData>;

}  // namespace yumbora
