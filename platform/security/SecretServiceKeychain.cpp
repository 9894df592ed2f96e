/*
 * Stores, reads and deletes binary secrets through libsecret's blocking calls, finding each item
 * by its service and account strings. Load, save and remove first check that the key can travel
 * over D-Bus, then pass the same schema and attribute pair, so that what one call stores another
 * can find. Add is built from load and save. Errors from libsecret are freed on the spot and
 * reduced to a KeychainStatus. The availability check does not use libsecret: it finds the bus
 * address, opens a private connection and asks the bus whether the service's name has an owner.
 */
#include "platform/security/SecretServiceKeychain.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::security {
namespace {

// The schema is a function-local static, so the pointer stays valid for the whole run. The entry
// with a null name ends the attribute list. With SECRET_SCHEMA_NONE libsecret also matches the
// schema name, so changing that name would hide items already stored.
const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "com.yumbora.Keychain",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &kSchema;
}

// Drops one reference instead of destroying the object, since GIO may still hold references of its
// own.
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

// SecretValue is a boxed type and not a GObject, so it needs its own unref function.
struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// D-Bus carries attributes as UTF-8 strings; other keys cannot be stored.
bool isStorableKey(const KeychainItemKey& key) {
  // The attributes are later passed with c_str(), where a zero byte would cut the text short and
  // make "a\0b" address the same item as "a".
  return g_utf8_validate(key.service.data(), static_cast<gssize>(key.service.size()), nullptr) &&
         g_utf8_validate(key.account.data(), static_cast<gssize>(key.account.size()), nullptr) &&
         key.service.find('\0') == std::string::npos && key.account.find('\0') == std::string::npos;
}

// The session bus address the way GDBus finds it, but without autolaunching.
std::string sessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A set but empty variable counts as unset and falls through to the socket in the runtime
  // directory, for example "/run/user/1000" gives "unix:path=/run/user/1000/bus".
  if (address != nullptr && *address != '\0') return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
  std::error_code error;
  // The overload with an error code does not throw on a failed lookup; a path that cannot be
  // examined counts as absent.
  if (!std::filesystem::exists(socket, error)) return {};
  return "unix:path=" + socket.string();
}

// Shared between the waiting loop and the callback. The flag is separate from the pointer because
// a failed attempt is also done, but leaves the connection null.
struct Connecting {
  GDBusConnection* connection = nullptr;
  bool done = false;
};

void connected(GObject*, GAsyncResult* result, gpointer data) {
  auto* connecting = static_cast<Connecting*>(data);
  connecting->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
  connecting->done = true;
}

gboolean timedOut(gpointer data) {
  // Cancelling does not end the waiting loop by itself. It makes the pending connect finish with
  // an error, which runs connected() and sets the flag.
  g_cancellable_cancel(static_cast<GCancellable*>(data));
  return G_SOURCE_REMOVE;
}

// Connects on a private main context so a bus that never answers costs at
// most the time-out.
std::unique_ptr<GDBusConnection, GObjectUnref> connectToSessionBus(const std::string& address, guint timeoutMs) {
  GMainContext* context = g_main_context_new();
  // GIO delivers the result to the context that is the thread's default when the operation starts,
  // so the push has to come before the connect call.
  g_main_context_push_thread_default(context);
  std::unique_ptr<GCancellable, GObjectUnref> cancellable(g_cancellable_new());
  Connecting connecting;
  // The message bus flag makes GDBus send the Hello call that a bus requires before it accepts
  // other calls.
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  g_dbus_connection_new_for_address(address.c_str(), flags, nullptr, cancellable.get(), connected, &connecting);
  GSource* timer = g_timeout_source_new(timeoutMs);
  g_source_set_callback(timer, timedOut, cancellable.get(), nullptr);
  // The timer must sit on the private context, the only one the loop below runs.
  g_source_attach(timer, context);
  while (!connecting.done) g_main_context_iteration(context, TRUE);
  // The timer holds a bare pointer to the cancellable, so it is destroyed before the cancellable
  // goes out of scope.
  g_source_destroy(timer);
  g_source_unref(timer);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return std::unique_ptr<GDBusConnection, GObjectUnref>(connecting.connection);
}

}  // namespace

bool SecretServiceKeychain::isAvailable(std::chrono::milliseconds timeout) {
  std::string address = sessionBusAddress();
  if (address.empty()) return false;
  auto timeoutMs = static_cast<guint>(timeout.count());
  auto connection = connectToSessionBus(address, timeoutMs);
  if (!connection) return false;
  // The question goes to the bus itself, not to the Secret Service, so asking does not start the
  // service.
  GVariant* reply = g_dbus_connection_call_sync(
      connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
      static_cast<gint>(timeoutMs), nullptr, nullptr);
  // The connection belongs to this call alone and can be closed here; the reply is a separate
  // object and stays readable.
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  if (reply == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

KeychainLoadResult SecretServiceKeychain::load(const KeychainItemKey& key) {
  if (!isStorableKey(key)) return {};
  GError* error = nullptr;
  // A null result means either no such item or a failed lookup. Only the error tells them apart,
  // so it is tested first.
  std::unique_ptr<SecretValue, SecretValueUnref> value(secret_password_lookup_binary_sync(
      schema(), nullptr, &error, "service", key.service.c_str(), "account", key.account.c_str(), nullptr));
  if (error != nullptr) {
    g_error_free(error);
    return {KeychainStatus::NotAvailable, {}};
  }
  if (!value) return {};
  // The length comes from libsecret, so a secret that contains zero bytes is returned whole.
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
  return {KeychainStatus::Success, Bytes(begin, begin + length)};
}

KeychainStatus SecretServiceKeychain::save(const KeychainItemKey& key, ByteView value) {
  if (!isStorableKey(key)) return KeychainStatus::IoError;
  std::unique_ptr<SecretValue, SecretValueUnref> secret(secret_value_new(
      reinterpret_cast<const gchar*>(value.data()), static_cast<gssize>(value.size()), "application/octet-stream"));
  // The label is only for people browsing their keyring; lookups go by the attributes.
  std::string label = key.service + " " + key.account;
  GError* error = nullptr;
  // Storing replaces the item that has the same attributes.
  gboolean stored = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(),
                                                      nullptr, &error, "service", key.service.c_str(), "account",
                                                      key.account.c_str(), nullptr);
  if (error != nullptr) g_error_free(error);
  return stored ? KeychainStatus::Success : KeychainStatus::IoError;
}

KeychainStatus SecretServiceKeychain::add(const KeychainItemKey& key, ByteView value) {
  KeychainLoadResult existing = load(key);
  if (existing.found()) return KeychainStatus::DuplicateItem;
  // Save replaces an existing item, so a lookup that failed must stop here: it has not shown that
  // the item is absent.
  if (existing.status == KeychainStatus::NotAvailable) return KeychainStatus::NotAvailable;
  return save(key, value);
}

KeychainStatus SecretServiceKeychain::remove(const KeychainItemKey& key) {
  // Save refuses such a key, so there can be no item under it to remove.
  if (!isStorableKey(key)) return KeychainStatus::ItemNotFound;
  GError* error = nullptr;
  // False covers both nothing matched and a failed call; the error decides which status is
  // returned.
  gboolean removed = secret_password_clear_sync(schema(), nullptr, &error, "service", key.service.c_str(), "account",
                                                key.account.c_str(), nullptr);
  if (error != nullptr) {
    g_error_free(error);
    return KeychainStatus::NotAvailable;
  }
  return removed ? KeychainStatus::Success : KeychainStatus::ItemNotFound;
}

}  // namespace platform::security
