#pragma once

#include <atomic>
#include <functional>

namespace yumbora {

// Whether the basket kept by the service was fetched since sign-in; cleared
// when the session ends so the next sign-in fetches it again.
inline std::atomic<bool> isServerCartFetched{false};

// What ending a session does outside this library: the app icon's badge and
// the Google sign-in client. The app installs its handlers at launch; until
// then the badge number is only kept here and sign-out does nothing.
class SessionHooks {
public:
  SessionHooks() = delete;

  static void setBadgeHandler(std::function<void(int)> handler);
  static void setGoogleSignOutHandler(std::function<void()> handler);

  static void setApplicationIconBadgeNumber(int number);
  static int applicationIconBadgeNumber();
  static void signOutGoogle();
};

}  // namespace yumbora
