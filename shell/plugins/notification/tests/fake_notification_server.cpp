// A notification server for tests: owns org.freedesktop.Notifications on the session bus and
// writes every call it receives as one JSON line to the record file. What it answers is scripted:
//   --record FILE            where the calls go (appended)
//   --capabilities a,b,...   what GetCapabilities lists (default "body")
//   --mode answer|error|silent
//                            answer normally, refuse every call, or never answer
// It prints "ready" once the name is its own, and runs until it is ended.
#include <gio/gio.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"

namespace {

// GIO checks incoming arguments and outgoing replies against this description, so onCall can
// unpack Notify's parameters without testing their type, and a method not listed never reaches it.
constexpr const char* kIntrospection = R"XML(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)XML";

struct Options {
  std::string record;
  // Stands until --capabilities is given, which replaces the list instead of adding to it.
  std::vector<std::string> capabilities{"body"};
  std::string mode = "answer";
};

// Passed to onCall as its user data, so it must outlive the main loop.
struct Server {
  Options options;
  // The first Notify gets id 1 and each answered one after it the next number; refused or silent
  // calls use none up.
  guint32 nextId = 1;
  // Calls that are never answered stay here until the process ends.
  std::vector<zuvo::glib::GObjectPtr<GDBusMethodInvocation>> unanswered;
};

void record(const Server& server, const nlohmann::json& line) {
  // Opened and closed for each call, so the line has left the process's buffer by the time the
  // reply is sent and a test holding the reply can read it.
  std::ofstream out(server.options.record, std::ios::app);
  out << line.dump() << '\n';
}

nlohmann::json notifyRecord(GVariant* parameters) {
  const gchar* appName = nullptr;
  guint32 replaces = 0;
  const gchar* icon = nullptr;
  const gchar* summary = nullptr;
  const gchar* body = nullptr;
  GVariantIter* actionsRaw = nullptr;
  GVariantIter* hintsRaw = nullptr;
  gint32 timeout = 0;
  // The "&s" strings point into parameters and are copied by the JSON below, so parameters must
  // live until the return. Each array comes back as a new iterator, which the two owners free.
  g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &appName, &replaces, &icon, &summary, &body, &actionsRaw, &hintsRaw,
                &timeout);
  const zuvo::glib::Owned<GVariantIter, g_variant_iter_free> actions(actionsRaw);
  const zuvo::glib::Owned<GVariantIter, g_variant_iter_free> hints(hintsRaw);
  nlohmann::json actionList = nlohmann::json::array();
  const gchar* action = nullptr;
  while (g_variant_iter_next(actions.get(), "&s", &action)) actionList.push_back(action);
  // Only the number of hints is recorded, not their keys or values.
  const gsize hintCount = g_variant_iter_n_children(hints.get());
  return {{"method", "Notify"}, {"appName", appName}, {"replacesId", replaces}, {"icon", icon},
          {"summary", summary}, {"body", body},       {"actions", actionList}, {"hints", hintCount},
          {"expireTimeout", timeout}};
}

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer data) {
  auto& server = *static_cast<Server*>(data);
  // Recording comes before the mode is looked at, so refused and unanswered calls appear in the
  // file as well.
  record(server, std::string(method) == "Notify" ? notifyRecord(parameters) : nlohmann::json{{"method", method}});
  if (server.options.mode == "silent") {
    // No reply is sent, so the caller gets its answer only from its own time-out.
    server.unanswered.emplace_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
    return;
  }
  if (server.options.mode == "error") {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Notifications.Error.Refused",
                                               "refused by the test server");
    return;
  }
  const std::string name = method;
  if (name == "GetCapabilities") {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    for (const auto& capability : server.options.capabilities) g_variant_builder_add(&list, "s", capability.c_str());
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &list));
  } else if (name == "Notify") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", server.nextId++));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "zuvo-tests", "1", "1.2"));
  } else {
    // A null value is sent as an empty reply, which suits CloseNotification, the one declared
    // method left over here.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

Options parse(int argc, char** argv) {
  Options options;
  // Arguments are read in pairs: a last flag without a value is ignored, and an unknown flag is
  // skipped with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--record") options.record = value;
    else if (flag == "--mode") options.mode = value;
    else if (flag == "--capabilities") {
      options.capabilities.clear();
      std::stringstream list(value);
      // "a,,b" gives a and b, and an empty value leaves no capabilities at all.
      for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) options.capabilities.push_back(item);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Server server{parse(argc, argv), 1, {}};
  if (server.options.record.empty()) {
    std::cerr << "usage: fake_notification_server --record FILE [--capabilities a,b] [--mode answer|error|silent]\n";
    return 2;
  }
  zuvo::glib::ErrorSlot error;
  const zuvo::glib::Owned<GDBusNodeInfo, g_dbus_node_info_unref> node(
      g_dbus_node_info_new_for_xml(kIntrospection, error.out()));
  // If the XML fails to parse, no bus is opened and error still holds the parse failure for the
  // message below.
  const zuvo::glib::GObjectPtr<GDBusConnection> bus(node ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out())
                                                         : nullptr);
  if (!bus) {
    std::cerr << "fake_notification_server: " << error.message("no bus") << '\n';
    return 1;
  }
  static const GDBusInterfaceVTable vtable{onCall, nullptr, nullptr, {}};
  if (g_dbus_connection_register_object(bus.get(), "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                        &server, nullptr, error.out()) == 0) {
    std::cerr << "fake_notification_server: " << error.message() << '\n';
    return 1;
  }
  const zuvo::glib::Owned<GMainLoop, g_main_loop_unref> loop(g_main_loop_new(nullptr, FALSE));
  // The object is registered before the name is requested, so a client that sees the name owned
  // finds the object in place. std::endl flushes "ready" at once, which matters because a test
  // waits for it through a pipe.
  g_bus_own_name_on_connection(
      bus.get(), "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, gpointer) { std::cout << "ready" << std::endl; },
      [](GDBusConnection*, const gchar*, gpointer data) { g_main_loop_quit(static_cast<GMainLoop*>(data)); },
      loop.get(), nullptr);
  // Only the name-lost callback quits the loop, and it also fires when the name cannot be
  // obtained, so getting past this line is a failure.
  g_main_loop_run(loop.get());
  std::cerr << "fake_notification_server: lost the name\n";
  return 1;
}
