/*
 * Sets the app up at launch and passes push and URL events on to the code that handles them.
 * launchConfiguration registers this object with the notification and messaging services, starts
 * the network monitor and fetches the site settings once there is a network. Registration tokens
 * come by two ways, a direct request and the messaging delegate call, and meet in
 * storeRegistrationToken. The destructor takes back the registrations, because the services hold
 * pointers to this object.
 */
#include "app/AppDelegate.h"

#include "app/PushRouting.h"
#include "app/SiteSettingsRequest.h"
#include "app/UserViewModel.h"
#include "config/BuildConfig.h"
#include "models/BasketRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/NotificationNames.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/RemoteNotifications.h"
#include "platform/services/CloudServices.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/URLCallbackRouter.h"
#include "platform/ui/uikit/KeyboardManager.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
using platform::foundation::logLine;
namespace notifications = platform::notifications;

namespace {

// Until the path monitor's first report (it comes from the monitor's own queue) the transport refuses every
// request as offline; work that needs the service at launch waits for a satisfied path.
void whenNetworkSatisfied(std::function<void()> work) {
  // With a network already there, the work runs at once on the caller's thread and nothing is
  // observed.
  if (NetworkManager::shared().isSatisfied()) return work();
  // The centre is made first, so it outlives the observation kept here.
  auto& center = platform::foundation::NotificationCenter::defaultCenter();
  // Static, so that the observation lives on after this function returns. There is one slot: a
  // second call made while the first still waits would replace it.
  static platform::foundation::NotificationObservation waiting;
  // The observer shares the work through this pointer and empties it after use, so the work runs
  // once however many times the notification is posted.
  auto pending = std::make_shared<std::function<void()>>(std::move(work));
  waiting =
      center.observe(std::string(NotificationName::appInOffline), [pending](const platform::foundation::Notification&) {
        // The notification alone is not proof of a connection, so the path is asked again and the
        // work keeps waiting while it is not satisfied.
        if (!*pending || !NetworkManager::shared().isSatisfied()) return;
        // The work is taken out before it runs, so a notification posted during the run finds
        // nothing left to start.
        auto run = std::move(*pending);
        *pending = nullptr;
        run();
      });
}

// The Linux path source answers within milliseconds; past this the launch goes on as if offline.
constexpr std::chrono::milliseconds kFirstPathDeadline{500};

}  // namespace

// Gives the monitor up to 500 ms for its first report, so that requests made right after launch
// are not refused as offline. A late report is only logged and the launch goes on.
void AppDelegate::startNetworkMonitor() {
  NetworkManager::shared().startMonitoring();
  if (!NetworkManager::shared().waitForFirstPath(kFirstPathDeadline)) logLine("No network path within the deadline");
}

// Undoes what launchConfiguration registered, and does nothing if that never ran. Each delegate is
// cleared only if it is still this object, so one set by someone else since then stays. The device
// token handler captures this object and must go with it.
AppDelegate::~AppDelegate() {
  if (registered_) {
    if (notifications::UserNotificationCenter::current().delegate() == this)
      notifications::UserNotificationCenter::current().setDelegate(nullptr);
    if (notifications::Messaging::messaging().delegate() == this)
      notifications::Messaging::messaging().setDelegate(nullptr);
    notifications::RemoteNotifications::shared().setDeviceTokenHandler({});
  }
}

bool AppDelegate::didFinishLaunching() {
  launchConfiguration();
  return true;
}

void AppDelegate::launchConfiguration() {
  // Set before the first registration, so the destructor knows there is something to undo.
  registered_ = true;
  platform::ui::uikit::KeyboardManager::shared().setResignOnTouchOutside(true);
  platform::services::CloudServices::configure();
  auto& center = notifications::UserNotificationCenter::current();
  center.setDelegate(this);
  notifications::RemoteNotifications::shared().setDeviceTokenHandler(
      [this](const notifications::RemoteNotifications::DeviceToken& token) {
        didRegisterForRemoteNotificationsWithDeviceToken(token);
      });
  // Remote registration is asked for only after the person grants permission, and it is moved to
  // the main queue because the answer may come on another thread.
  center.requestAuthorization(
      notifications::AuthorizationBadge | notifications::AuthorizationSound | notifications::AuthorizationAlert,
      [](bool granted, std::optional<notifications::NotificationError>) {
        if (!granted) return;
        DispatchQueue::main().async(
            [] { notifications::RemoteNotifications::shared().registerForRemoteNotifications(); });
      });
  notifications::Messaging::messaging().setDelegate(this);
  // Asks for the token directly as well as through the delegate. The same token may then come
  // twice, and storeRegistrationToken ignores the repeat.
  notifications::Messaging::messaging().token(
      [](std::optional<std::string> token, std::optional<notifications::NotificationError> error) {
        if (error) {
          logLine("Error fetching FCM registration token: " + error->localizedDescription);
          return;
        }
        storeRegistrationToken(token);
      });
  startNetworkMonitor();
  // The payment client's publishable key is the build's configuration value.
  platform::services::PaymentAPIClient::setDefaultPublishableKey(std::string(config::paymentPublishableKey()));
  // The settings request starts on a background queue, and only once the path is satisfied; before
  // that the transport would refuse it.
  whenNetworkSatisfied([] { DispatchQueue::global().async([] { fetchSiteSettings([] {}); }); });
  fetchDietaries();
}

// The settings are refreshed here only when a user view model already exists; the fetch at launch
// does not depend on one.
std::string AppDelegate::configurationForConnectingScene() {
  if (UserViewModel::shared()) UserViewModel::refreshSiteSettingsInBackground([] {});
  return "Default Configuration";
}

bool AppDelegate::openURL(const std::string& url) { return platform::services::URLCallbackRouter::shared().open(url); }

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token) {
  notifications::Messaging::messaging().setAPNSToken(token);
}

void AppDelegate::messagingDidReceiveRegistrationToken(notifications::Messaging&, std::optional<std::string> token) {
  storeRegistrationToken(token);
}

// routeForegroundPush both handles the push and decides how it is shown: the options it returns go
// to the completion unchanged.
void AppDelegate::userNotificationCenterWillPresentNotification(notifications::UserNotificationCenter&,
                                                                const notifications::Notification& notification,
                                                                std::function<void(unsigned)> completion) {
  const unsigned options = routeForegroundPush(notification.request.content.userInfo);
  if (completion) completion(options);
}

void AppDelegate::userNotificationCenterDidReceiveNotificationResponse(
    notifications::UserNotificationCenter&, const notifications::NotificationResponse& response,
    std::function<void()> completion) {
  // The tap is routed before the completion reports the response as handled.
  routePushTap(response.notification.request.content.userInfo);
  if (completion) completion();
}

void AppDelegate::storeRegistrationToken(const std::optional<std::string>& token) {
  if (!token) return;
  // An unchanged token stops here, so nothing is stored and the user is not updated. With none
  // stored the comparison is with an empty text, so an empty token is ignored too.
  if (*token == StoredValues::deviceToken().value_or("")) return;
  logLine("FCM registration token: " + *token);
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.set(StoredKey::deviceToken, *token);
  // The user's record is updated only for a logged-in user with a live view model; otherwise the
  // token is just stored.
  if (defaults.flag(StoredKey::isLogin))
    if (auto holder = UserViewModel::shared()) holder->updateUserIfDeviceTokenChanged();
}

// Without a record the stored settings stay as they were and no notification goes out, but the
// completion runs either way.
void AppDelegate::fetchSiteSettings(std::function<void()> completion) {
  requestSiteSettings([completion = std::move(completion)](std::optional<SiteSettingsModel> record) {
    if (record) {
      // Stored before the notification is posted, so that observers read the new settings.
      StoredValues::setSiteSettings(record);
      platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::sitSettingFetch);
    }
    if (completion) completion();
  });
}

void AppDelegate::fetchDietaries() {
  // The task is a replaceable function, and when none is set the launch skips this step.
  if (tasks_.fetchDietaries) tasks_.fetchDietaries();
}

}  // namespace yumbora
