# The notifications centre (each section, empty, and when it cannot load), the notification preferences, and a
# push shown with its picture. Runs inside scripts/screens.


def notifications_centre(app):
    if not app.wait(identifier="home.notifications", timeout=60):
        return
    app.tap(identifier="home.notifications")
    if not app.wait(text="Recent"):
        return
    for section in ["All", "Order", "Reservation", "Chat"]:
        app.tap(identifier="notifications.section." + section)
        app.shot("notifications-" + section.lower())
    app.tap(identifier="notifications.section.All")
    app.send(command="scroll", identifier="notifications.list", dy=600)
    app.shot("notifications-all-scrolled")


def notifications_empty(app):
    if not app.wait(identifier="home.notifications", timeout=60):
        return
    app.service_post("/test-mode/script", {"endpoint": "system-notifications", "body": []})
    app.tap(identifier="home.notifications")
    if app.wait(identifier="notifications.empty"):
        app.shot("notifications-empty")


def notifications_failed(app):
    if not app.wait(identifier="home.notifications", timeout=60):
        return
    failing(app, "system-notifications", "The notifications are resting.")
    app.tap(identifier="home.notifications")
    app.settle()
    app.shot("notifications-failed")


def notification_preferences(app):
    if not app.wait(identifier="home.notifications", timeout=60):
        return
    app.send(command="open-page", page="notificationSettingView")
    if not app.wait(identifier="NotificationSettingView"):
        return
    app.shot("notification-preferences")
    app.tap(identifier="notificationSettings.email.switch")
    app.shot("notification-preferences-email-on")


def push_with_picture(app):
    if not app.wait(identifier="home.notifications", timeout=60):
        return
    app.settle()
    app.service_post("/test-mode/push/picture", {"picture": "png"})
    if not app.wait(notification=True, timeout=40):
        return
    path = os.path.join(OUT, "push-with-picture.png")
    if not AUDIT_ONLY and app.send(command="png", notification=True, path=path, scale=2).get("ok"):
        print("  " + os.path.relpath(path, ROOT))


TOUR.extend([("notifications centre", NEAR_YB1, notifications_centre),
             ("notifications empty", NEAR_YB1, notifications_empty),
             ("notifications failed", NEAR_YB1, notifications_failed),
             ("notification preferences", NEAR_YB1, notification_preferences),
             ("notification push with picture", NEAR_YB1, push_with_picture)])
