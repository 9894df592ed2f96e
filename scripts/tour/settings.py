# The settings screen's rows and sheets in their other states: the notification preferences and about-us pages
# it opens, the site's terms page, a site page that fails with Back, a refused feedback, and an account
# deletion refused, under way and done. Runs with scripts/screens' names in scope.

DEMO_DINER_USER = json.dumps({"id": 1, "username": "diner@yumbora.test", "first_name": "Demo", "last_name": "Diner"})


def open_settings(app):
    """The settings page over the signed-in tabs; false when either did not come."""
    if not app.wait(identifier="tabbar", timeout=40):
        return False
    app.send(command="open-page", page="settingview")
    return app.wait(identifier="SettingView")


def settings_rows(app):
    """The pages the settings rows open, and the site's pages in the web view."""
    if not open_settings(app):
        return
    app.tap(identifier="settings.notification")
    if app.wait(identifier="NotificationSettingView"):
        app.shot("settings-notification")
        app.tap(identifier="header.back")
        app.wait(identifier="SettingView")
    app.tap(identifier="settings.aboutUs")
    if not app.wait(identifier="AboutUsView"):
        return
    app.tap(identifier="aboutUs.row.Visit Our Website")
    if app.wait(identifier="web.document"):
        app.wait(identifier="account.progress", gone=True)
        app.tap(identifier="Terms and Conditions")
        app.wait(identifier="account.progress", gone=True)
        app.shot("web-terms")
    app.tap(identifier="webPage.back")
    app.wait(identifier="AboutUsView")
    app.service_post("/test-mode/script", {"endpoint": "/site/privacy-policy", "status": 503, "times": 1,
                                           "body": "{\"message\":\"The site is resting.\"}"})
    app.tap(identifier="aboutUs.row.Copyright")
    if app.wait(identifier="web.failure"):
        app.shot("web-page-failed")
    app.tap(identifier="webPage.back")
    if app.wait(identifier="AboutUsView"):
        app.shot("web-page-failed-back")


def settings_sheets(app):
    """A feedback the service refuses, and an account deletion refused, then under way and done."""
    if not open_settings(app):
        return
    app.tap(identifier="settings.feedback")
    if app.wait(identifier="FeedBackBottomSheetView"):
        app.tap(identifier="feedback.subjectBlock")
        if app.wait(identifier="SubjectBottomSheetView"):
            app.tap(identifier="subject.confirm")
            app.wait(identifier="SubjectBottomSheetView", gone=True)
        type_into(app, "feedback.description", "The map is slow to show my street.")
        app.service_post("/test-mode/script", {"endpoint": "app-feedback/", "status": 500, "times": 1,
                                               "body": "{\"message\":\"Feedback is resting.\"}"})
        app.tap(identifier="feedback.submit")
        if app.wait(text="Feedback is resting."):
            app.shot("feedback-failed")
            app.tap(text="OK")
        app.tap(identifier="feedback.submit")
        app.wait(identifier="FeedBackBottomSheetView", gone=True)
    app.tap(identifier="settings.delete")
    if not app.wait(identifier="UserAccountDeleteBottomSheetView"):
        return
    app.service_post("/test-mode/script", {"endpoint": "users/1/", "status": 500, "times": 1,
                                           "body": "{\"message\":\"The account could not be deleted.\"}"})
    app.tap(identifier="delete.confirm")
    if app.wait(text="The account could not be deleted."):
        app.shot("delete-account-failed")
        app.tap(text="Ok")
    # Answered as done, slowly, so the tour keeps the demo diner.
    app.service_post("/test-mode/script", {"endpoint": "users/1/", "status": 200, "times": 1, "delay_ms": 3000,
                                           "body": DEMO_DINER_USER})
    app.tap(identifier="delete.confirm")
    if app.wait(identifier="delete.loading", timeout=5):
        app.shot("delete-account-progress", settle=False)
    if app.wait(identifier="SignInView"):
        app.shot("delete-account-signed-out")


TOUR.append(("settings rows", SIGNED_IN, settings_rows))
TOUR.append(("settings sheets", SIGNED_IN, settings_sheets))
