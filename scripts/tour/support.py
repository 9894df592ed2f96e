# The support chat: its greeting, the topic board headed by its first entry, the order board folded and unfolded,
# an order's questions and support's reply to the choice; a photo and a voice note sent to support, opened from the
# help screen; and the support chat opened from its push.


def support_chat_boards(app):
    app.send(command="open-page", page="contactyumbora")
    if app.wait(text="Hi there! What can we help you with today?", timeout=30):
        app.shot("support-greeting")
    type_into(app, "chat.input", "Hello")
    app.tap(identifier="chat.send")
    if app.wait(identifier="support.questionBoard"):
        app.shot("support-question-board")
    app.tap(identifier="support.question.0")
    # The board's last row may sit below the fold, or across it, depending on which answer came first: scroll down
    # to it, as the diner would, before the board is pictured.
    if app.wait(identifier="support.orderBoard", timeout=30):
        app.send(command="scroll", identifier="support.orderBoard", dy=400)
        app.shot("support-order-board")
    app.tap(identifier="support.otherOrder")
    if app.wait(identifier="support.order.3"):
        app.shot("support-order-board-expanded")
    # The unfolded board reaches below the fold: scroll down to the order, as the diner would.
    app.send(command="scroll", identifier="support.orderBoard", dy=400)
    app.settle()
    app.tap(identifier="support.order.3")
    if app.wait(text="What went wrong with this order?", timeout=30):
        app.shot("support-order-questions")
    app.tap(identifier="support.question.1")
    if app.wait(text="Sorry for the wait. How late was it?"):
        app.shot("support-question-answered")


def open_support_chat(app):
    """The help screen's "Contact Yumbora", at its greeting."""
    return open_help_row(app, "help.contact") and \
        app.wait(text="Hi there! What can we help you with today?", timeout=30)


def support_chat_photo(app):
    """A photo from the library sent to support: the diner's first message, so the topic board follows it."""
    if not open_support_chat(app):
        return
    app.tap(identifier="chat.attach")
    if app.wait(text="Photo library"):
        app.shot("support-attachment-choice")
        app.tap(text="Photo library")
    if app.wait(identifier="support.questionBoard", timeout=30):
        app.shot("support-photo-sent")


def support_chat_voice_note(app):
    """The record control held, then let go: the voice note goes to support."""
    if not open_support_chat(app):
        return
    app.send(command="hold", identifier="chat.mic", seconds=2.5)
    if app.wait(identifier="support.questionBoard", timeout=30):
        app.shot("support-voice-note-sent")


def support_chat_from_push(app):
    app.send(command="push", payload={"data": {"type": "quillmerechat"}}, tap=True)
    if app.wait(identifier="SupportChatVC") and app.wait(text="Thanks, we have refunded the missing drink.", timeout=30):
        app.settle()
        app.shot("support-from-push")


TOUR.append(("support chat", SIGNED_IN, support_chat_boards))
TOUR.append(("support chat photo", SIGNED_IN, support_chat_photo))
TOUR.append(("support chat voice note", SIGNED_IN, support_chat_voice_note))
TOUR.append(("support chat from a push", SIGNED_IN, support_chat_from_push))
