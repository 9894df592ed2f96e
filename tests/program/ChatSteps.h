#pragma once

// Steps in the chats that the chat program tests and the whole-flow tests share.
#include <string>

#include "tests/program/AppProcess.h"

namespace yumbora::testing::chat_steps {

// The machine's picker holds the seed's dish photo, the microphone is the spoken sample, and sound goes nowhere:
// for programs started from now on.
void useTheChatDevices();

// In the open order-help chat of the seed's order under way, whose rows so far end before row `firstRow`: a text,
// a photo from the picker and a voice note held past two seconds, each shown and none failed.
void sendATextAPhotoAndAVoiceNote(AppProcess& app, int firstRow);

// The restaurant 13 answers the demo diner's chat, with its push or (`withPush` false) for the chat's poll to find;
// the stand-in's status.
int restaurantReplies(const std::string& serviceUrl, const std::string& message, bool withPush = true);

// In the open support chat: the greeting, a message, a question from its board, an order from its order board, the
// question about that order, and a last message.
void askSupportAboutAnOrder(AppProcess& app);
// The support chat from the account tab's help: its "Contact Yumbora" row brought into view and tapped.
void openSupportFromHelp(AppProcess& app);

}  // namespace yumbora::testing::chat_steps
