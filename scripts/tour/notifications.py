# The notifications centre (each section, empty, and when it cannot load), the notification preferences, a
# push shown with its picture, and a push's banner over the app. Runs inside scripts/screens.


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


def push_banner(app):
    """A status push that comes while the app is in front: its banner over home, then the order its tap opens."""
    if not app.wait(identifier="home.notifications", timeout=60):
        return
    # A test run shows banners when asked, here for long enough to be pictured on a loaded machine.
    app.send(command="push-banners", shown=True, seconds=120)
    app.settle()
    app.service_post("/test-mode/order-status", {"order_id": "5046", "status": "Accepted"})
    if not app.wait(identifier="push.banner", timeout=40):
        return
    # A banner shows for a moment over whatever page is there, so what it covers is not audited.
    app.shot("push-banner", audit=False)
    app.tap(identifier="push.banner")
    if app.wait(identifier="OrderTrakingView"):
        app.wait(identifier="tracking.loading", gone=True)
        app.shot("push-banner-tapped")


TOUR.extend([("notifications centre", NEAR_YB1, notifications_centre),
             ("notifications empty", NEAR_YB1, notifications_empty),
             ("notifications failed", NEAR_YB1, notifications_failed),
             ("notification preferences", NEAR_YB1, notification_preferences),
             ("notification push with picture", NEAR_YB1, push_with_picture),
             ("push banner", NEAR_YB1, push_banner)])
