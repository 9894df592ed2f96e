#pragma once

#include <gio/gio.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::security::testing {

// A minimal Secret Service on a given bus: one unlocked "default" collection,
// plain sessions only, items created, searched, read and deleted. It answers
// on its own thread so a client's synchronous calls can reach it.
class FakeSecretService {
public:
  struct Item {
    std::map<std::string, std::string> attributes;
    std::string label;
    std::string secret;
  };

  explicit FakeSecretService(const std::string& busAddress);
  ~FakeSecretService();
  FakeSecretService(const FakeSecretService&) = delete;
  FakeSecretService& operator=(const FakeSecretService&) = delete;

  bool isRunning() const { return connection_ != nullptr; }
  std::vector<Item> items();
  void clear();

private:
  void run(std::string busAddress);
  void handle(const std::string& path, const std::string& interface, const std::string& method, GVariant* parameters,
              GDBusMethodInvocation* invocation);
  GVariant* search(GVariant* attributes);
  static void onMethodCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                           const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);

  std::mutex mutex_;
  std::map<std::string, Item> items_;  // by object path
  int nextItem_ = 1;
  int nextSession_ = 1;

  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  std::mutex started_;
  std::thread thread_;
};

}  // namespace platform::security::testing
