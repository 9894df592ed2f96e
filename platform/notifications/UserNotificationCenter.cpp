/*
 * Takes a push from its arrival to the delegate's decision and, once opened, to the delegate's
 * response. receive counts the push and moves to the main queue, the extension host processes the
 * request, present asks the delegate, and the decision updates the delivered list and tells the
 * observer. The mutex guards the fields but is not held while the delegate, a completion, the
 * observer or the extension host is called, so these may call back in. Queued callbacks check a
 * reference from the anchor before they touch the object.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <chrono>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Uuid.h"

namespace platform::notifications {

using platform::foundation::DispatchQueue;
using platform::foundation::RunLoop;

namespace {

// A decision with none of these bits leaves the notification out of the delivered list, though the
// observer still hears of it.
constexpr unsigned kShownOptions = PresentationBanner | PresentationList | PresentationAlert;

double secondsSince1970() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

NotificationRequest requestFromPayload(const Json& payload) {
  return {platform::foundation::Uuid::random().text(), NotificationContent::fromPushPayload(payload)};
}

// Runs on the main queue: now when called there, else queued.
void onMain(std::function<void()> work) {
  if (RunLoop::main().isLoopThread())
    work();
  else
    DispatchQueue::main().async(std::move(work));
}

}  // namespace

UserNotificationCenter& UserNotificationCenter::current() {
  // Allocated once and not deleted, so it stays usable while other static objects are destroyed at
  // exit.
  static UserNotificationCenter* instance = new UserNotificationCenter;
  return *instance;
}

UserNotificationCenter::UserNotificationCenter() : authorization_(std::make_shared<GrantingAuthorization>()) {}

UserNotificationCenter::~UserNotificationCenter() { anchor_.invalidate(); }

void UserNotificationCenter::setDelegate(UserNotificationCenterDelegate* delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

UserNotificationCenterDelegate* UserNotificationCenter::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

void UserNotificationCenter::setAuthorizationBackend(std::shared_ptr<AuthorizationBackend> backend) {
  std::lock_guard lock(mutex_);
  // Null brings back the granting default, so authorization_ is never null and
  // requestAuthorization can call it unchecked.
  authorization_ = backend ? std::move(backend) : std::make_shared<GrantingAuthorization>();
}

void UserNotificationCenter::requestAuthorization(unsigned options, AuthorizationCompletion completion) {
  std::shared_ptr<AuthorizationBackend> backend;
  {
    std::lock_guard lock(mutex_);
    // Copied out so that the call is made unlocked: a backend that answers at once would otherwise
    // lock mutex_ twice on one thread. The copy also keeps the backend alive if it is replaced
    // meanwhile.
    backend = authorization_;
  }
  auto alive = anchor_.ref();
  backend->requestAuthorization(
      options, [this, alive, completion = std::move(completion)](bool granted, std::optional<NotificationError> error) {
        // When the centre is gone the answer is not recorded, but the caller still gets it.
        if (alive) {
          std::lock_guard lock(mutex_);
          authorized_ = granted;
        }
        if (completion) completion(granted, std::move(error));
      });
}

std::optional<bool> UserNotificationCenter::isAuthorized() const {
  std::lock_guard lock(mutex_);
  return authorized_;
}

std::string UserNotificationCenter::receiveRemoteNotification(const Json& payload) {
  auto request = requestFromPayload(payload);
  auto identifier = request.identifier;
  receive(std::move(request));
  return identifier;
}

void UserNotificationCenter::receive(NotificationRequest request) {
  auto alive = anchor_.ref();
  {
    std::lock_guard lock(mutex_);
    // Counted before the work is queued, so no cleanup can slip in between and take a picture the
    // extension has just written.
    ++onTheirWay_;
  }
  onMain([this, alive, request = std::move(request)]() mutable {
    if (!alive) return;
    extensionHost_.process(request, [this, alive](NotificationRequest shown) {
      if (alive) present(std::move(shown));
    });
  });
}

void UserNotificationCenter::present(NotificationRequest request) {
  Notification notification{std::move(request), secondsSince1970()};
  auto alive = anchor_.ref();
  // The delegate must call this exactly once per notification: it takes the push off onTheirWay_,
  // and while that count is above zero no attachment is released. It holds its own copy of the
  // notification, so the call may come after present has returned.
  auto decide = [this, alive, notification](unsigned options) {
    if (!alive) return;
    PresentationObserver observer;
    {
      std::lock_guard lock(mutex_);
      // With 20 in the list, the 21st is added and the oldest then dropped, leaving 20.
      if (options & kShownOptions) delivered_.push_back(notification);
      // As a phone's list does, the oldest notification goes once the list is full.
      if (delivered_.size() > kMostDelivered) delivered_.erase(delivered_.begin());
      // Has to happen before releaseUnusedAttachments, which does nothing while a push is counted.
      // The check keeps the unsigned count from wrapping below zero.
      if (onTheirWay_ > 0) --onTheirWay_;
      observer = presentationObserver_;
    }
    releaseUnusedAttachments();
    if (observer) observer(notification, options);
  };
  auto* delegate = this->delegate();
  // Without a delegate a notification that arrives in front is not shown.
  if (!delegate) return decide(PresentationNone);
  delegate->userNotificationCenterWillPresentNotification(*this, notification, decide);
}

std::vector<Notification> UserNotificationCenter::deliveredNotifications() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

void UserNotificationCenter::removeAllDeliveredNotifications() {
  {
    std::lock_guard lock(mutex_);
    delivered_.clear();
  }
  releaseUnusedAttachments();
}

// Locks mutex_ itself, so callers leave their own lock scope first. With two pushes under way, the
// first decision leaves the count at 1 and cleans nothing; the second brings it to 0, and only
// files named by delivered notifications are kept.
void UserNotificationCenter::releaseUnusedAttachments() {
  std::vector<std::string> inUse;
  {
    std::lock_guard lock(mutex_);
    // A push on its way may have a picture written that nothing names yet: the next change cleans up.
    if (onTheirWay_ > 0) return;
    for (const auto& shown : delivered_)
      for (const auto& attachment : shown.request.content.attachments) inUse.push_back(attachment.fileURL);
  }
  extensionHost_.keepOnlyAttachments(inUse);
}

bool UserNotificationCenter::open(const std::string& identifier, std::string actionIdentifier) {
  std::optional<Notification> opened;
  {
    std::lock_guard lock(mutex_);
    for (auto it = delivered_.begin(); it != delivered_.end(); ++it) {
      if (it->request.identifier != identifier) continue;
      // Moved out before the erase, and the loop ends right after it, as erasing invalidates the
      // iterator.
      opened = std::move(*it);
      delivered_.erase(it);
      break;
    }
  }
  if (!opened) return false;
  // The opened notification is already off the list, so its picture is not among those kept, even
  // before the delegate gets the response.
  releaseUnusedAttachments();
  respond(std::move(*opened), std::move(actionIdentifier));
  return true;
}

bool UserNotificationCenter::openLatest() {
  std::string identifier;
  {
    std::lock_guard lock(mutex_);
    if (delivered_.empty()) return false;
    // Only the identifier is taken here, as open locks again; should the notification leave the
    // list in between, open returns false.
    identifier = delivered_.back().request.identifier;
  }
  return open(identifier);
}

// Goes past both the extension host and the delivered list: the identifier is fresh, so nothing is
// removed from the list.
void UserNotificationCenter::openRemoteNotification(const Json& payload) {
  respond(Notification{requestFromPayload(payload), secondsSince1970()}, kDefaultActionIdentifier);
}

void UserNotificationCenter::setPresentationObserver(PresentationObserver observer) {
  std::lock_guard lock(mutex_);
  presentationObserver_ = std::move(observer);
}

void UserNotificationCenter::respond(Notification notification, std::string actionIdentifier) {
  auto* delegate = this->delegate();
  if (!delegate) return;
  delegate->userNotificationCenterDidReceiveNotificationResponse(
      *this, NotificationResponse{std::move(notification), std::move(actionIdentifier)}, [] {});
}

}  // namespace platform::notifications
