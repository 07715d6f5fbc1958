// Baseline for the desktop benchmarks: a bare WebKitGTK window of the same size with an empty
// page and a script message handler "zuvo" that answers at once. Like the program, it lets
// WebDriver drive it when started with --automation. With ZUVO_STARTUP_TRACE set it prints the
// program's own start-up marks, so its timeline can be set beside ours.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "zuvo/trace/startup_trace.hpp"

namespace {

WebKitWebView* theView = nullptr;

gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  webkit_script_message_reply_return_value(reply, value);
  return TRUE;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  static constexpr const char* names[] = {"page: load started", "page: load redirected", "page: load committed",
                                          "page: load finished"};
  zuvo::trace::startupMark(names[static_cast<int>(event) & 3]);
}

WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer) { return theView; }

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  zuvo::trace::startupMark("automation session started");
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "empty-window");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  zuvo::trace::startupMark("main");
  bool automation = false;
  for (int i = 1; i < argc; ++i) automation = automation || std::strcmp(argv[i], "--automation") == 0;
  gtk_init(nullptr, nullptr);
  zuvo::trace::startupMark("gtk ready");
  WebKitWebContext* context = webkit_web_context_new();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), nullptr);
  }
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "zuvo", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::zuvo", G_CALLBACK(onMessage), nullptr);
  theView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                         "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  if (zuvo::trace::startupTraceEnabled()) g_signal_connect(theView, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  zuvo::trace::startupMark("web context and view created");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(theView));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // One character, so that the page has a first contentful paint to time.
  webkit_web_view_load_html(theView, "<!doctype html><title>empty</title><p>.</p>", "about:blank");
  gtk_widget_show_all(window);
  zuvo::trace::startupMark("window shown");
  if (zuvo::trace::startupTraceEnabled())
    g_idle_add(
        [](gpointer) -> gboolean {
          zuvo::trace::startupMark("event loop running");
          return G_SOURCE_REMOVE;
        },
        nullptr);
  gtk_main();
  g_object_unref(context);
  return 0;
}
