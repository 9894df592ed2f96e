/*
 * Asks for confirmation and has the account deleted through the settings view model. The tap goes
 * to confirmDeletion(), and the answer comes back to onAccountDeleted(), which leaves the sheet
 * open unless the deletion succeeded. The view model's progress and error fields drive the button
 * and the alert.
 */
#include "account/UserAccountDeleteBottomSheetView.h"

#include "account/AccountForms.h"
#include "account/ProfileScreenParts.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using profile_parts::text;

void UserAccountDeleteBottomSheetView::confirmDeletion() const {
  // The callback may outlive this view value, so it works on a copy.
  const auto self = *this;
  settingVM->deleteAccount([self](bool success) { self.onAccountDeleted(success); });
}

// The sheet is dismissed before the sign-in page is pushed, so the page does not arrive beneath a
// sheet that is still open.
void UserAccountDeleteBottomSheetView::onAccountDeleted(bool success) const {
  if (!success) return;
  presentationMode.get()();
  coordinators->push(Page::plain(PageCase::signin));
}

// While the deletion is under way the button turns into its progress, so nothing is drawn over the question.
AnyView UserAccountDeleteBottomSheetView::deleteButton(bool inProgress) const {
  // The label is swapped inside the same fixed 140 by 50 frame, so the button keeps its size while
  // the spinner shows. Disabling it at the same time is what stops a second deletion request.
  const auto self = *this;
  AnyView label = inProgress
                      ? AnyView(ProgressView().tint(colors::white).foregroundColor(colors::white))
                            .accessibilityIdentifier("delete.loading")
                      : AnyView(TextX{.text = "Delete", .textColor = colors::white, .font = theme::semiBold(16)});
  return Button(AnyView(label).frame(140, 50).background(theme::mainColor()).clipShape(Capsule()),
                [self] { self.confirmDeletion(); })
      .disabled(inProgress)
      .accessibilityIdentifier("delete.confirm");
}

AnyView UserAccountDeleteBottomSheetView::body() const {
  const auto self = *this;
  // Holds the view model itself, so the alert's binding below can read and write it after body()
  // has returned.
  auto vm = settingVM.object();
  auto dismiss = presentationMode.get();
  AnyView sheet =
      VStack({.alignment = Center, .spacing = 34},
             {profile_parts::sheetHeader(
                  "Delete Account", theme::medium(24), [dismiss] { dismiss(); }, "delete.close"),
              VStack({.alignment = Center, .spacing = 34},
                     {Image("ic_userdelete").resizable().frame(75, 75),
                      text("Are you sure you want to delete your account?", theme::textColor(), theme::medium(20),
                           TextAlignment::Center),
                      AnyView(text("This will erase all your data including all types of orders, saved addresses and "
                                   "payment methods.",
                                   theme::darkTextColor(), theme::regular(16), TextAlignment::Center))
                          .padding(Edge::Horizontal),
                      deleteButton(vm->inProgress.get())}),
              Spacer()})
          .padding(10);
  // Writes go back to the view model: when the alert closes and sets false, `showError` is cleared
  // and a later failure can raise the alert again.
  Binding<bool> shown([vm] { return vm->showError.get(); }, [vm](bool on) { vm->showError = on; });
  return sheet.alert("Yumobra", shown, {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .accessibilityIdentifier("UserAccountDeleteBottomSheetView");
}

}  // namespace yumbora
