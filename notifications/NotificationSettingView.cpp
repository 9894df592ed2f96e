/*
 * Shows three channel switches and saves them as one code for all seven notification preferences.
 * On appearing, the screen fills the switches from the stored user and, when signed in, starts a
 * profile refresh. A flip goes through the row's own binding into the screen's state and then runs
 * the save, which reads all three switches and hands the codes to the view model. If the save is
 * refused, the switches are set again from the stored user.
 */
#include "notifications/NotificationSettingView.h"

#include "app/UserViewModel.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Decorations.h"
#include "ui/HeaderView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView NotificationRowView::body() const {
  // The closures below outlive this call, so they capture copies of the binding and the action
  // instead of the view.
  auto bound = isOn;
  auto action = onClickt;
  // Only the person's flips go through this binding, so only they save.
  Binding<bool> flipped([bound] { return bound.get(); },
                        [bound, action](bool on) {
                          // Writing the value already held is no flip, so it starts no save.
                          if (on == bound.get()) return;
                          // Set before the action runs, because the save reads the switches' state
                          // and would otherwise send the old value.
                          bound.set(on);
                          if (action) action();
                        });
  // The content shape makes the row's empty area take taps as well as its drawn parts.
  return VStack({.spacing = 0}, {AnyView(Toggle(title.get(), flipped))
                                     .padding(Vertical, 10)
                                     .accessibilityIdentifier(identifier + ".switch")})
      .frame({.maxWidth = kInfinity, .maxHeight = 50})
      .contentShape(Rectangle())
      .onTapGesture([action] {
        // Leaves the switch as it is, so on this screen a tap beside it sends the present values
        // again.
        if (action) action();
      })
      .accessibilityIdentifier(identifier);
}

// Writes the states directly, not through a row's flipped binding, so neither loading nor rolling
// back starts a save.
void NotificationSettingView::setSwitches(const ChannelSwitches& switches) const {
  isOnNotitification.set(switches.push);
  isOnSMSNotification.set(switches.sms);
  isOnEmailNotification.set(switches.email);
}

void NotificationSettingView::handleAppear() const {
  // Comes first so that the switches show the stored values without waiting for the refresh.
  loadNotificationSettings();
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) return;
  if (auto holder = UserViewModel::shared()) holder->refreshProfileInBackground();
}

void NotificationSettingView::loadNotificationSettings() const {
  // Without a stored user, or with no preference from 0 to 7, the switches keep what they show.
  auto user = StoredValues::userData();
  if (!user) return;
  if (auto switches = switchesForPreferences(*user)) setSwitches(*switches);
}

void NotificationSettingView::saveNotificationSettings() const {
  // With push and e-mail on, the code is 1 + 4 = 5, and all seven preferences are sent as "5".
  const int code = channelCode({isOnNotitification.get(), isOnSMSNotification.get(), isOnEmailNotification.get()});
  std::array<std::string, 7> codes;
  codes.fill(std::to_string(code));
  preferenceValues.set(codes);
  const NotificationSettingView self = *this;
  // A refused save puts the switches back to what the stored user holds.
  viewModel->updateNotificationSettings(preferenceValues.get(), [self] {
    // Read when the refusal arrives, not when the save starts, so the switches follow whatever is
    // stored by then. With no user or no usable code, all three go off.
    auto user = StoredValues::userData();
    auto stored = user ? switchesForPreferences(*user) : std::nullopt;
    self.setSwitches(stored.value_or(ChannelSwitches{}));
  });
}

AnyView NotificationSettingView::body() const {
  const NotificationSettingView self = *this;
  auto save = [self] { self.saveNotificationSettings(); };
  // Holds plain pointers to this view's states, which is enough because the rows are built within
  // this call and take a binding each.
  struct Row {
    const char* title;
    const State<bool>* state;
    const char* identifier;
  };
  std::vector<AnyView> rows;
  for (const auto& row : {Row{"Push Notification", &isOnNotitification, "notificationSettings.push"},
                          Row{"SMS Notifications", &isOnSMSNotification, "notificationSettings.sms"},
                          Row{"Email Notifications", &isOnEmailNotification, "notificationSettings.email"}})
    rows.push_back(CardShadowBackground(AnyView(NotificationRowView{.title = std::string(row.title),
                                                                    .isOn = row.state->binding(),
                                                                    .isLastLine = false,
                                                                    .onClickt = save,
                                                                    .identifier = row.identifier})));
  // The alert's closures keep this handle beyond the call. Closing the alert writes false to
  // showError, so a later failure can raise it again.
  auto vm = viewModel.object();
  auto mode = presentationMode.get();
  return VStack({AnyView(HeaderView(HeaderTypes::normal, "Notification", [mode] { mode.dismiss(); }))
                     .padding(Horizontal, 10),
                 AnyView(VStack({.spacing = 12}, rows))
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
                     .padding(10)
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea()),
                 Spacer()})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
      .ignoresSafeArea(Bottom)
      .navigationBarBackButtonHidden(true)
      .onAppear([self] { self.handleAppear(); })
      .alert("Yumobra",
             Binding<bool>([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; }),
             {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .accessibilityIdentifier("NotificationSettingView");
}

}  // namespace yumbora
