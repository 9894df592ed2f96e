/*
 * Answers the org.freedesktop.secrets D-Bus calls from a map in memory, so a Secret Service client
 * can be tested without a desktop keyring. The constructor starts a thread that connects to the
 * bus, registers the objects and requests the service name, then runs a GLib main loop. Calls pass
 * from that loop through onMethodCall to handle, which picks a branch by method name and works on
 * items_. mutex_ guards the items and the counters, since items and clear run on the caller's
 * thread, while started_ serves only the start-up handshake. The destructor stops the loop and
 * joins the thread before it releases what the thread used.
 */
#ifdef YUMBORA_HAVE_LIBSECRET

#include "tests/platform/security/FakeSecretService.h"

#include <condition_variable>

namespace platform::security::testing {
namespace {

// GDBus checks incoming arguments against these signatures before it calls the handler, so handle
// unpacks them without type checks. The order of the interfaces matters: run registers the first
// one at the service's root path and copies the first four for the subtrees.
constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession">
      <arg direction="in" type="s"/><arg direction="in" type="v"/>
      <arg direction="out" type="v"/><arg direction="out" type="o"/>
    </method>
    <method name="SearchItems">
      <arg direction="in" type="a{ss}"/><arg direction="out" type="ao"/><arg direction="out" type="ao"/>
    </method>
    <method name="Unlock">
      <arg direction="in" type="ao"/><arg direction="out" type="ao"/><arg direction="out" type="o"/>
    </method>
    <method name="GetSecrets">
      <arg direction="in" type="ao"/><arg direction="in" type="o"/><arg direction="out" type="a{o(oayays)}"/>
    </method>
    <method name="ReadAlias">
      <arg direction="in" type="s"/><arg direction="out" type="o"/>
    </method>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem">
      <arg direction="in" type="a{sv}"/><arg direction="in" type="(oayays)"/><arg direction="in" type="b"/>
      <arg direction="out" type="o"/><arg direction="out" type="o"/>
    </method>
    <method name="SearchItems">
      <arg direction="in" type="a{ss}"/><arg direction="out" type="ao"/>
    </method>
  </interface>
  <interface name="org.freedesktop.Secret.Item">
    <method name="Delete"><arg direction="out" type="o"/></method>
    <method name="GetSecret">
      <arg direction="in" type="o"/><arg direction="out" type="(oayays)"/>
    </method>
  </interface>
  <interface name="org.freedesktop.Secret.Session">
    <method name="Close"/>
  </interface>
</node>)xml";

constexpr const char* kCollectionPath = "/org/freedesktop/secrets/collection/login";
// Item paths are this prefix plus a number, so the first item is ".../collection/login/1".
constexpr const char* kItemPrefix = "/org/freedesktop/secrets/collection/login/";

// Leaves the reference to the dictionary with the caller. "&s" only borrows the strings, and the
// map copies them, so the result outlives the variant.
std::map<std::string, std::string> attributesOf(GVariant* dictionary) {
  std::map<std::string, std::string> attributes;
  GVariantIter iter;
  const gchar* name;
  const gchar* value;
  g_variant_iter_init(&iter, dictionary);
  while (g_variant_iter_next(&iter, "{&s&s}", &name, &value)) attributes[name] = value;
  return attributes;
}

// Builds session path, parameters, value and content type in the order of "(oayays)". The bytes
// are copied, and the result is a floating reference that the enclosing reply or builder takes
// over through "@".
GVariant* secretStruct(const std::string& session, const std::string& secret) {
  return g_variant_new("(o@ay@ays)", session.c_str(), g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                       g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret.data(), secret.size(), 1),
                       "application/octet-stream");
}

}  // namespace

// Returns only after run has finished, whether it succeeded or not, so isRunning gives its final
// answer straight away. The lock is taken before the thread starts and is given up inside wait,
// which is when the thread can set done.
FakeSecretService::FakeSecretService(const std::string& busAddress) {
  std::condition_variable ready;
  bool done = false;
  std::unique_lock lock(started_);
  thread_ = std::thread([this, busAddress, &ready, &done] {
    run(busAddress);
    {
      std::lock_guard guard(started_);
      done = true;
    }
    ready.notify_one();
    // The loop stays null when run gave up early; the thread then simply ends and the destructor
    // only has to join it.
    if (loop_ != nullptr) g_main_loop_run(loop_);
  });
  ready.wait(lock, [&] { return done; });
}

FakeSecretService::~FakeSecretService() {
  if (loop_ != nullptr) {
    // The quit is queued on the service's own context and runs on its thread. It therefore still
    // takes effect if that thread has not entered g_main_loop_run yet, where a direct quit would
    // be lost.
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
  }
  // Needed after a failed start too, because destroying a joinable std::thread ends the process.
  // It comes before the releases below, as the thread uses the loop and context until it ends.
  thread_.join();
  if (connection_ != nullptr) {
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  if (loop_ != nullptr) g_main_loop_unref(loop_);
  if (context_ != nullptr) g_main_context_unref(context_);
}

// Runs on the service thread. connection_ and loop_ are set only at the end, so every early return
// leaves them null and isRunning false.
void FakeSecretService::run(std::string busAddress) {
  context_ = g_main_context_new();
  // GDBus delivers calls in the context that is the thread's default at registration, so this must
  // come before the registrations for handle to run on this thread.
  g_main_context_push_thread_default(context_);
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* connection =
      g_dbus_connection_new_for_address_sync(busAddress.c_str(), flags, nullptr, nullptr, nullptr);
  if (connection == nullptr) return;
  // With exit-on-close set, losing the bus would end the whole test process.
  g_dbus_connection_set_exit_on_close(connection, FALSE);

  // Static storage lets the captureless subtree callback below return this table's address, even
  // after run has returned.
  static const GDBusInterfaceVTable kVTable = {onMethodCall, nullptr, nullptr, {}};
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(connection, "/org/freedesktop/secrets", node->interfaces[0], &kVTable, this,
                                    nullptr, nullptr);
  // The first callback lists no children. Together with the dispatch flag below, calls still reach
  // any child path, so items and sessions need no registration of their own when they are created.
  static const GDBusSubtreeVTable kSubtree = {
      [](GDBusConnection*, const gchar*, const gchar*, gpointer) -> gchar** { return g_new0(gchar*, 1); },
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, gpointer) -> GDBusInterfaceInfo** {
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        // Four interfaces and a null terminator. GDBus frees the array and drops the references,
        // so each interface needs its own before the node info is released.
        GDBusInterfaceInfo** interfaces = g_new0(GDBusInterfaceInfo*, 5);
        for (int i = 0; i < 4; ++i) interfaces[i] = g_dbus_interface_info_ref(info->interfaces[i]);
        g_dbus_node_info_unref(info);
        return interfaces;
      },
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, gpointer* userData,
         gpointer self) -> const GDBusInterfaceVTable* {
        *userData = self;
        // Each path and interface shares one handler, which tells them apart by its arguments.
        return &kVTable;
      },
      {}};
  // GDBus hands a call to the subtree registered at its path's parent. The
  // default collection is also reached by its alias path.
  for (const char* parent : {"/org/freedesktop/secrets/collection", "/org/freedesktop/secrets/collection/login",
                             "/org/freedesktop/secrets/aliases", "/org/freedesktop/secrets/session"}) {
    g_dbus_connection_register_subtree(connection, parent, &kSubtree,
                                       G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this, nullptr, nullptr);
  }
  g_dbus_node_info_unref(node);

  // Requested after the registrations, so a client that sees the name finds the objects in place.
  // The call gives up after 2000 ms.
  GVariant* reply = g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.secrets", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  if (reply == nullptr) {
    g_object_unref(connection);
    return;
  }
  g_variant_unref(reply);
  connection_ = connection;
  loop_ = g_main_loop_new(context_, FALSE);
}

void FakeSecretService::onMethodCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                                     gpointer self) {
  static_cast<FakeSecretService*>(self)->handle(path, interface, method, parameters, invocation);
}

// An item matches when it has every wanted attribute with the same value; its other attributes are
// ignored. A query for service "a" finds an item with service "a" and account "b", and an empty
// query finds all items. The caller must hold mutex_, and takes over the floating result.
GVariant* FakeSecretService::search(GVariant* query) {
  std::map<std::string, std::string> wanted = attributesOf(query);
  GVariantBuilder paths;
  g_variant_builder_init(&paths, G_VARIANT_TYPE("ao"));
  for (const auto& [path, item] : items_) {
    bool matches = true;
    for (const auto& [name, value] : wanted) {
      auto found = item.attributes.find(name);
      matches = matches && found != item.attributes.end() && found->second == value;
    }
    if (matches) g_variant_builder_add(&paths, "o", path.c_str());
  }
  return g_variant_builder_end(&paths);
}

// Holds mutex_ for the whole call, so search must not lock it again. Each path through the
// branches answers the invocation exactly once, which also gives up the reference to it.
void FakeSecretService::handle(const std::string& path, const std::string& interface, const std::string& method,
                               GVariant* parameters, GDBusMethodInvocation* invocation) {
  std::lock_guard lock(mutex_);
  if (method == "OpenSession") {
    const gchar* algorithm;
    GVariant* input;
    // "&s" borrows the text from the parameters, but "v" hands out a new reference, which has to
    // be released although the input is not used.
    g_variant_get(parameters, "(&sv)", &algorithm, &input);
    g_variant_unref(input);
    if (std::string(algorithm) != "plain") {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported", "plain only");
      return;
    }
    // Sessions are not recorded; the counter only keeps their paths apart, starting with "s1".
    std::string session = "/org/freedesktop/secrets/session/s" + std::to_string(nextSession_++);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(vo)", g_variant_new_string(""), session.c_str()));
  } else if (method == "ReadAlias") {
    // The alias asked for is not looked at: each one leads to the single collection.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kCollectionPath));
  } else if (method == "SearchItems" && interface == "org.freedesktop.Secret.Service") {
    GVariant* query = g_variant_get_child_value(parameters, 0);
    GVariant* found = search(query);
    g_variant_unref(query);
    // The first array holds unlocked items and the second locked ones, which is empty as nothing
    // here is ever locked.
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@ao@ao)", found, g_variant_new_array(G_VARIANT_TYPE_OBJECT_PATH, nullptr, 0)));
  } else if (method == "SearchItems") {
    GVariant* query = g_variant_get_child_value(parameters, 0);
    GVariant* found = search(query);
    g_variant_unref(query);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ao)", found));
  } else if (method == "Unlock") {
    GVariant* objects = g_variant_get_child_value(parameters, 0);
    // Reports all the given objects as unlocked. The path "/" means that no prompt is needed, here
    // and in the replies to CreateItem and Delete.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(@aoo)", objects, "/"));
    g_variant_unref(objects);
  } else if (method == "GetSecrets") {
    GVariant* paths;
    const gchar* session;
    g_variant_get(parameters, "(@ao&o)", &paths, &session);
    GVariantBuilder secrets;
    g_variant_builder_init(&secrets, G_VARIANT_TYPE("a{o(oayays)}"));
    GVariantIter iter;
    const gchar* itemPath;
    g_variant_iter_init(&iter, paths);
    while (g_variant_iter_next(&iter, "&o", &itemPath)) {
      auto found = items_.find(itemPath);
      // Unknown paths are left out of the reply and do not fail the call.
      if (found != items_.end())
        g_variant_builder_add(&secrets, "{o@(oayays)}", itemPath, secretStruct(session, found->second.secret));
    }
    g_variant_unref(paths);
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(@a{o(oayays)})", g_variant_builder_end(&secrets)));
  } else if (method == "GetSecret") {
    const gchar* session;
    g_variant_get(parameters, "(&o)", &session);
    // The item is the object the call was sent to; the only argument is the session.
    auto found = items_.find(path);
    if (found == items_.end()) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Secret.Error.NoSuchObject", path.c_str());
      return;
    }
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(@(oayays))", secretStruct(session, found->second.secret)));
  } else if (method == "CreateItem") {
    GVariant* properties;
    GVariant* secret;
    gboolean replace;
    g_variant_get(parameters, "(@a{sv}@(oayays)b)", &properties, &secret, &replace);
    Item item;
    GVariant* attributes =
        g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"));
    if (attributes != nullptr) {
      item.attributes = attributesOf(attributes);
      g_variant_unref(attributes);
    }
    GVariant* label = g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Label", G_VARIANT_TYPE_STRING);
    if (label != nullptr) {
      item.label = g_variant_get_string(label, nullptr);
      g_variant_unref(label);
    }
    // Child 2 of "(oayays)" is the value itself, after the session and the parameters.
    GVariant* value = g_variant_get_child_value(secret, 2);
    gsize length = 0;
    const void* bytes = g_variant_get_fixed_array(value, &length, 1);
    // Copied by length, so zero bytes survive, and before the unref below frees what bytes points
    // to.
    item.secret.assign(static_cast<const char*>(bytes), length);
    g_variant_unref(value);
    g_variant_unref(secret);
    g_variant_unref(properties);

    std::string itemPath;
    // Replacing needs the whole attribute set to be equal, unlike search, which accepts extra
    // attributes. A replaced item keeps its path: saving twice with replace set stays at
    // ".../login/1", while without it the second item becomes ".../login/2".
    for (const auto& [existingPath, existing] : items_) {
      if (replace && existing.attributes == item.attributes) itemPath = existingPath;
    }
    if (itemPath.empty()) itemPath = kItemPrefix + std::to_string(nextItem_++);
    items_[itemPath] = item;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(oo)", itemPath.c_str(), "/"));
  } else if (method == "Delete") {
    // Deleting a path that is not there also gets the normal reply.
    items_.erase(path);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", "/"));
  } else if (method == "Close") {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method.c_str());
  }
}

// The counters run on, so a path from before the call never names an item created after it.
void FakeSecretService::clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

// Returns copies, so the caller can read them without the lock. They come in the text order of
// their paths, where ".../10" stands before ".../2".
std::vector<FakeSecretService::Item> FakeSecretService::items() {
  std::lock_guard lock(mutex_);
  std::vector<Item> all;
  for (const auto& [path, item] : items_) all.push_back(item);
  return all;
}

}  // namespace platform::security::testing

#endif
