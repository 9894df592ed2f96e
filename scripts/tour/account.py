# The diner's own account: the account tab, account details, edit profile with a filmed photo, the tab showing
# it, settings, app feedback with its subject picker, the account deletion sheet, and sign-out; the change-password
# sheet from account details; and the favourites when they cannot load.


# The picture the camera films: a dish photo of the seed, as the chat tour's picker uses.
ACCOUNT_FILMED_PHOTO = os.path.join(ROOT, "service", "seed", "chat", "seed-dish-photo.png")


def account_pages(app):
    """The account tab and the screens it opens of its own."""
    app.wait(identifier="tabbar")
    app.tap(identifier="tab.ic_tabuser")
    if app.wait(identifier="ProfileViewNew"):
        app.wait(text="Demo Diner")
        app.shot("account-tab")
        app.send(command="scroll", identifier="account.row.settings", dy=600)
        app.shot("account-tab-bottom")
    app.tap(identifier="account.logout")
    if app.wait(text="Are you sure you want to logout?"):
        app.shot("account-logout-confirm")
        app.tap(text="Cancel")
    app.send(command="scroll", identifier="account.row.details", dy=-600)
    app.tap(identifier="account.row.details")
    if app.wait(identifier="AccountDetilsView"):
        app.shot("account-details")
        app.tap(identifier="details.photo.edit")
        if app.wait(text="Select Image"):
            app.shot("account-details-photo-choice")
            app.tap(text="Cancel")
        app.tap(identifier="details.back")
        app.wait(identifier="AccountDetilsView", gone=True)
    app.tap(identifier="account.editProfile")
    if app.wait(identifier="EditProfileView"):
        app.shot("edit-profile")
        app.tap(identifier="editprofile.photo.edit")
        if app.wait(text="Select Image"):
            app.shot("edit-profile-photo-choice")
            app.send(command="camera", picture=ACCOUNT_FILMED_PHOTO)
            app.tap(text="Camera")
            if app.wait(text="Successfully Update"):
                app.shot("edit-profile-photo-saved")
                app.tap(text="Ok")
        app.tap(identifier="editprofile.name")
        app.send(command="clear")
        app.tap(x=4, y=4)
        app.tap(identifier="editprofile.save")
        if app.wait(text="Please enter your name"):
            app.shot("edit-profile-empty-name")
            app.tap(text="Ok")
        app.tap(identifier="header.back")
    if app.wait(identifier="ProfileViewNew"):
        app.shot("account-tab-photo")
        app.tap(identifier="account.row.details")
        if app.wait(identifier="AccountDetilsView"):
            app.shot("account-details-photo")
            app.tap(identifier="details.save")
            app.wait(identifier="AccountDetilsView", gone=True)
    app.send(command="scroll", identifier="account.row.settings", dy=600)
    app.tap(identifier="account.row.settings")
    if app.wait(identifier="SettingView"):
        app.shot("settings")
    app.tap(identifier="settings.feedback")
    if app.wait(identifier="FeedBackBottomSheetView"):
        app.shot("feedback-sheet")
        app.tap(identifier="feedback.submit")
        if app.wait(text="Please enter a subject"):
            app.shot("feedback-no-subject")
            app.tap(text="OK")
        app.tap(identifier="feedback.subjectBlock")
        if app.wait(identifier="SubjectBottomSheetView"):
            app.tap(identifier="subject.Dining In")
            app.shot("feedback-subjects")
            app.tap(identifier="subject.confirm")
            app.wait(identifier="SubjectBottomSheetView", gone=True)
        app.shot("feedback-subject-chosen")
        app.tap(identifier="feedback.close")
        app.wait(identifier="FeedBackBottomSheetView", gone=True)
    app.tap(identifier="settings.delete")
    if app.wait(identifier="UserAccountDeleteBottomSheetView"):
        app.shot("delete-account-sheet")
        app.tap(identifier="delete.close")
        app.wait(identifier="UserAccountDeleteBottomSheetView", gone=True)
    app.tap(identifier="header.back")
    if app.wait(identifier="ProfileViewNew"):
        app.send(command="scroll", identifier="account.row.settings", dy=600)
        app.tap(identifier="account.logout")
        app.tap(text="Yes,Logout")
        if app.wait(identifier="SignInView"):
            app.shot("account-signed-out")


def change_password(app):
    """Account details' password row opens the change-password sheet; an empty one is refused."""
    if not open_account_row(app, "details") or not app.wait(identifier="AccountDetilsView"):
        return
    # The password row's own "Edit" button, in its field at the row's lower trailing corner, opens the sheet.
    row = app.send(command="find", identifier="details.password").get("frame")
    if not row:
        return
    app.tap(x=row["x"] + row["width"] - 26, y=row["y"] + row["height"] - 25)
    if not app.wait(identifier="ChangePasswordView"):
        return
    app.shot("change-password-sheet")
    app.tap(identifier="changePassword.submit")
    if app.wait(text="Please enter old password"):
        app.shot("change-password-refused")
        app.tap(text="Ok")
    type_into(app, "changePassword.current", "demo-diner-1")
    type_into(app, "changePassword.new", "demo-diner-2")
    type_into(app, "changePassword.confirm", "demo-diner-3")
    app.tap(identifier="changePassword.submit")
    if app.wait(text="Please the same password"):
        app.shot("change-password-mismatch")


def favourites_failed(app):
    failing(app, "favourite-restaurants", "The favourites are resting.")
    if open_account_row(app, "favourites") and app.wait(identifier="FavouritesView", timeout=30):
        app.settle()
        app.shot("favourites-failed")


TOUR.append(("account pages", SIGNED_IN, account_pages))
TOUR.append(("account change password", SIGNED_IN, change_password))
TOUR.append(("favourites failed", NEAR_YB1, favourites_failed))
