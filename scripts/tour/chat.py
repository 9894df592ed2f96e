# The chats: the list of restaurant chats with its search and order picker, and when each cannot load; the order-help
# chat with every kind of row (a failed one too), a voice note playing, and recording and cancelling a voice note
# (the support chat: support.py).
os.environ.setdefault("YUMBORA_PICKER_IMAGE", os.path.join(ROOT, "service", "seed", "chat", "seed-dish-photo.png"))
os.environ.setdefault("YUMBORA_MICROPHONE", "fixture")
os.environ.setdefault("YUMBORA_AUDIO_OUTPUT", "sink")


def chat_list_and_picker(app):
    app.send(command="open-page", page="chathelp")
    if app.wait(identifier="chatList.row.0", timeout=30):
        app.shot("chat-list")
    type_into(app, "chatList.search", "baan")
    app.shot("chat-list-search")
    app.tap(identifier="chatList.selectOrder")
    if app.wait(identifier="selectOrder.row.0", timeout=30):
        app.shot("chat-order-picker")
        # The search reads restaurant names as the diner types them, accents aside.
        type_into(app, "selectOrder.search", "cafe")
        if app.wait(identifier="selectOrder.row.0"):
            app.shot("chat-order-picker-search")
        app.tap(identifier="selectOrder.row.0")
        app.shot("chat-order-picker-chosen")
        # The chosen order's chat opens with the message about that order.
        app.tap(identifier="selectOrder.select")
        if app.wait(identifier="chat.text.0", timeout=30):
            app.shot("chat-about-chosen-order")


def order_help_chat(app):
    app.send(command="open-page", page="chathelp")
    app.wait(identifier="chatList.row.0", timeout=30)
    app.tap(identifier="chatList.row.0")
    if app.wait(identifier="chat.voice.3", timeout=30):
        app.shot("chat-order-help-rows")
    type_into(app, "chat.input", "The naan is missing")
    app.tap(identifier="chat.send")
    app.wait(text="The naan is missing")
    app.shot("chat-order-help-sent")
    # A picture of the diner's from the library, and one of the restaurant's, which its push brings at once.
    app.tap(identifier="chat.attach")
    app.tap(text="Photo library")
    app.wait(identifier="chat.image.5", timeout=30)
    app.service_post("/test-mode/chat/reply", {"customer_id": "1", "restaurant_id": "13", "message": "Is this it?",
                                               "attach": "image"})
    if app.wait(identifier="chat.image.6", timeout=45):
        app.shot("chat-order-help-pictures")
    # The record button held for three seconds, then slid away; then a note held and let go.
    app.settle()
    app.send(command="press", identifier="chat.mic")
    app.send(command="advance", seconds=3)
    if app.wait(identifier="chat.record.time", timeout=10):
        app.shot("chat-recording", settle=False)
    app.send(command="release", dx=-120)
    app.shot("chat-recording-cancel-animation", settle=False)
    app.settle()
    app.shot("chat-recording-cancelled")
    app.send(command="hold", identifier="chat.mic", seconds=2.5)
    if app.wait(identifier="chat.voice.7", timeout=30):
        app.shot("chat-voice-note-sent")
    app.tap(identifier="chat.attach")
    app.shot("chat-attachment-choice")
    # A send the service refuses stands as a failed row.
    app.service_post("/test-mode/script", {"endpoint": "order-help/", "status": 500, "body": "{\"message\":\"down\"}"})
    app.tap(text="Cancel")
    type_into(app, "chat.input", "Hello?")
    app.tap(identifier="chat.send")
    app.settle()
    app.shot("chat-order-help-failed")
    app.service_post("/test-mode/script", {"endpoint": "order-help/", "clear": True})
    # Read further up while the restaurant answers: the badge counts the new row.
    app.send(command="scroll", identifier="chat.text.0", dy=-5000)
    app.service_post("/test-mode/chat/reply", {"customer_id": "1", "restaurant_id": "13", "message": "Any news?"})
    if app.wait(identifier="chat.newMessages", timeout=45):
        app.shot("chat-order-help-new-messages")


def open_help_row(app, row):
    """The account tab's Help row, then one of the help screen's rows."""
    if not open_account_row(app, "help") or not app.wait(identifier=row, timeout=30):
        return False
    found = app.send(command="find", identifier=row)
    if found["frame"]["y"] + found["frame"]["height"] > 760:
        menu_reveal(app, row, row)
    return app.tap(identifier=row).get("handled", False)


def voice_note_playing(app):
    """The help screen's Chat row, a chat, and one of its voice notes played."""
    if not open_help_row(app, "help.chat") or not app.wait(identifier="chatList.row.0", timeout=30):
        return
    app.tap(identifier="chatList.row.0")
    if not app.wait(identifier="chat.voice.3", timeout=30):
        return
    app.tap(identifier="chat.play.3")
    # The note's times show once it plays; it plays for a moment only, so it is pictured as it is, not audited.
    if app.wait(text="00:00"):
        app.shot("chat-voice-note-playing", settle=False)


def chat_list_failed(app):
    """The chat list, then its order picker, when the service cannot answer for the chats or the orders."""
    failing(app, "order-help/", "The chats are resting.")
    if not open_help_row(app, "help.chat") or not app.wait(identifier="RestaurantChatVC", timeout=30):
        return
    app.settle()
    app.shot("chat-list-failed")
    failing(app, "orders", "The orders are resting.")
    app.tap(identifier="chatList.selectOrder")
    if app.wait(identifier="SelectOrderView") and app.wait(text="The orders are resting."):
        app.shot("chat-order-picker-failed")


def empty_chat(app):
    # A restaurant's chat push with nothing said yet: the chat stands empty with its animation.
    app.send(command="push", payload={"data": {"order_id": "5046", "type": "restaurantchat", "restaurant_id": "14"}},
             tap=True)
    if app.wait(identifier="chat.empty", timeout=30):
        app.shot("chat-order-help-empty")


TOUR.append(("chat list", SIGNED_IN, chat_list_and_picker))
TOUR.append(("chat order help", SIGNED_IN, order_help_chat))
TOUR.append(("chat order help empty", SIGNED_IN, empty_chat))
TOUR.append(("chat voice note playing", SIGNED_IN, voice_note_playing))
TOUR.append(("chat list failed", SIGNED_IN, chat_list_failed))
