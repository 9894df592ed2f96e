/*
 * Connects a push transport to the notification centre and to the app's delegate. Pushes go
 * straight from the transport's callback to the centre, while token news first moves to the main
 * queue and is stored there before the delegate hears of it. One mutex guards the transport,
 * centre, delegate and tokens; it is released before calls to the transport, the delegate or the
 * centre, because those may call back into this object and the mutex is not recursive.
 */
#include "platform/notifications/Messaging.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace platform::notifications {

using platform::foundation::DispatchQueue;

Messaging& Messaging::messaging() {
  // Never deleted, so no destructor of this instance runs at exit while other threads may still
  // use it.
  static Messaging* instance = new Messaging;
  return *instance;
}

Messaging::Messaging() = default;

Messaging::~Messaging() {
  // Invalidating first makes callbacks still queued find `alive` false and leave this object
  // alone; only then is the transport stopped.
  anchor_.invalidate();
  reset();
}

void Messaging::configure(std::unique_ptr<PushTransport> transport, UserNotificationCenter& center) {
  PushTransport* started = nullptr;
  {
    std::lock_guard lock(mutex_);
    // The first transport stays until reset(); a null one is ignored and leaves the client
    // unconfigured.
    if (transport_ || !transport) return;
    transport_ = std::move(transport);
    center_ = &center;
    started = transport_.get();
  }
  auto alive = anchor_.ref();
  // Started outside the lock: a transport that hands over a push at once leads to deliver(), which
  // takes the same mutex.
  started->start({
      .onPush =
          [this, alive](const Json& payload) {
            if (alive) deliver(payload);
          },
      .onTokenRefresh =
          [this, alive](const std::string& token) {
            DispatchQueue::main().async([this, alive, token] {
              if (alive) noteToken(token);
            });
          },
  });
}

bool Messaging::isConfigured() const {
  std::lock_guard lock(mutex_);
  return transport_ != nullptr;
}

void Messaging::reset() {
  std::unique_ptr<PushTransport> transport;
  {
    std::lock_guard lock(mutex_);
    // Moved out under the lock but stopped after it, so a callback that arrives meanwhile can
    // still lock. With the centre already null, deliver() drops such a push.
    transport = std::move(transport_);
    center_ = nullptr;
    delegate_ = nullptr;
    token_.reset();
    apnsToken_.reset();
  }
  if (transport) transport->stop();
}

void Messaging::setDelegate(MessagingDelegate* delegate) {
  std::optional<std::string> known;
  {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
    known = token_;
  }
  if (!delegate || !known) return;
  // A delegate that comes after the token still hears of it.
  auto alive = anchor_.ref();
  DispatchQueue::main().async([this, alive, delegate, known] {
    // The delegate may have been replaced or removed while this task waited, so it is called only
    // if it is still the current one.
    if (alive && this->delegate() == delegate) delegate->messagingDidReceiveRegistrationToken(*this, known);
  });
}

MessagingDelegate* Messaging::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

void Messaging::token(TokenCompletion completion) {
  PushTransport* transport = nullptr;
  {
    std::lock_guard lock(mutex_);
    transport = transport_.get();
  }
  auto alive = anchor_.ref();
  if (!transport) {
    DispatchQueue::main().async([completion = std::move(completion)] {
      completion(std::nullopt, NotificationError{"The push messaging client is not configured."});
    });
    return;
  }
  transport->fetchToken([this, alive, completion = std::move(completion)](std::optional<std::string> token,
                                                                          std::optional<NotificationError> error) {
    DispatchQueue::main().async([this, alive, completion, token, error] {
      // A failed fetch keeps the token known before. The lock ends with this block, so the
      // completion may call fcmToken(); it runs even when this client is gone.
      if (alive && token) {
        std::lock_guard lock(mutex_);
        token_ = token;
      }
      completion(token, error);
    });
  });
}

std::optional<std::string> Messaging::fcmToken() const {
  std::lock_guard lock(mutex_);
  return token_;
}

void Messaging::setAPNSToken(const RemoteNotifications::DeviceToken& token) {
  std::lock_guard lock(mutex_);
  apnsToken_ = token;
}

std::optional<RemoteNotifications::DeviceToken> Messaging::apnsToken() const {
  std::lock_guard lock(mutex_);
  return apnsToken_;
}

void Messaging::deliver(const Json& payload) {
  UserNotificationCenter* center = nullptr;
  {
    std::lock_guard lock(mutex_);
    center = center_;
  }
  if (center) center->receiveRemoteNotification(payload);
}

void Messaging::noteToken(const std::string& token) {
  MessagingDelegate* delegate = nullptr;
  {
    std::lock_guard lock(mutex_);
    // Stored before the delegate is called, so fcmToken() already returns the new token inside the
    // callback.
    token_ = token;
    delegate = delegate_;
  }
  if (delegate) delegate->messagingDidReceiveRegistrationToken(*this, token);
}

}  // namespace platform::notifications
