/*
 * Runs the application on GTK 3 and WebKitGTK: one web context, a top-level window around each web
 * view, and the event loop. createRuntime opens the display and builds a GtkRuntime, whose
 * createWindow ties GTK's signals to a shared ViewState. A page's message enters at
 * onScriptMessage, goes to the application's handler and returns through replyTo; navigation, file
 * choice and downloads have handlers of their own. View signals hold the state weakly, window
 * signals strongly, and its destroyed flag stops late work. GTK is used on the main thread; other
 * threads enter through post.
 */
#include "zuvo/gtk/runtime.hpp"

#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

#include "zuvo/bridge/message.hpp"
#include "zuvo/bridge/page_scripts.hpp"
#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"
#include "zuvo/fatal/hook.hpp"
#include "zuvo/trace/bridge_trace.hpp"
#include "zuvo/trace/startup_trace.hpp"
#include "saved_files.hpp"

namespace zuvo::gtk {
namespace {

using bridge::CommandResult;
using app::Monitor;
using app::PhysicalPosition;
using app::PhysicalSize;
using app::ResizeDirection;
using app::Status;
using glib::GBytesPtr;
using glib::GCharPtr;
using glib::GObjectPtr;
using glib::GUriPtr;
using glib::retain;

// A fatal error inside a callback of the event loop must not unwind through GTK's C frames.
template <typename F>
void guarded(F&& body) noexcept {
  // The body's own return leaves only the lambda, so callers can use it as an early exit. After an
  // exception the hook chain reports it and _Exit ends the process with 101, running no
  // destructors or exit handlers over the half-changed state.
  try {
    body();
  } catch (...) {
    fatal::chainCurrentException();
    std::_Exit(101);
  }
}

using ReplyPtr = glib::Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
using UserScriptPtr = glib::Owned<WebKitUserScript, webkit_user_script_unref>;
using ApplicationInfoPtr = glib::Owned<WebKitApplicationInfo, webkit_application_info_unref>;

// Both references are held until the answer, which may come long after the signal that brought the
// message has returned. The context is needed again then, because the reply text has to be made
// into a value of that same script context.
struct PendingReply {
  ReplyPtr reply;
  GObjectPtr<JSCContext> context;
};

// What outlives a window's C++ object for as long as GTK may still call back into it.
struct ViewState {
  // GTK owns both widgets. onDestroy sets the two pointers to null, so code that may run late
  // tests them, or destroyed, before use.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string label;
  std::string trustedOrigin;
  app::IpcHandler onIpc;
  std::function<void(std::string)> onOutwardNavigation;
  std::function<void()> onClosed;
  // Calls not yet answered, under serials drawn from nextReply. An entry leaves the map when it is
  // answered, and the rest go when the window is destroyed.
  std::map<std::uint64_t, PendingReply> pending;
  std::uint64_t nextReply = 1;
  // The last state bits GTK reported through onWindowState. They follow a request such as minimize
  // only once the window system has confirmed it.
  GdkWindowState state{};
  bool maximizable = true;
  bool minimizable = true;
  // Under WebDriver: files are saved and chosen in the test folder, without a dialog.
  bool automation = false;
  bool destroyed = false;
  // A close waits for the page to write what it has pending; then this lets it through.
  bool closeFlushWaiting = false;
  bool closeFlushDone = false;
};

// How long a close waits for the page's flush before the window goes anyway.
constexpr guint CLOSE_FLUSH_TIMEOUT_MS = 1000;

// Shared by the script's callback and the timer, of which the first to arrive closes the window.
// The weak reference keeps a waiting timer from prolonging the life of a window's state.
struct CloseFlush {
  std::weak_ptr<ViewState> state;
  bool finished = false;
};

// Both the script's callback and the timer end up here, and finished turns the second call into
// nothing. closeFlushDone has to be set before the close is asked for, because gtk_window_close
// raises delete-event again and onDeleteEvent must let that one through instead of starting
// another flush.
void finishClose(const std::shared_ptr<CloseFlush>& flush) {
  if (flush->finished) return;
  flush->finished = true;
  auto state = flush->state.lock();
  if (!state || state->destroyed || !state->window) return;
  state->closeFlushDone = true;
  gtk_window_close(GTK_WINDOW(state->window));
}

// The first close of a window asks the page to flush its pending saves ("zuvo:before-close", handled
// synchronously), and closes once the script has run or after CLOSE_FLUSH_TIMEOUT_MS.
gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer stateRef) {
  auto state = *static_cast<std::shared_ptr<ViewState>*>(stateRef);
  // FALSE lets GTK go on to destroy the window; TRUE keeps it open. So the first close returns
  // TRUE and starts the flush, further closes during the wait return TRUE without a second script,
  // and the close made by finishClose gets FALSE.
  if (state->closeFlushDone || !state->view) return FALSE;
  if (state->closeFlushWaiting) return TRUE;
  state->closeFlushWaiting = true;
  auto flush = std::make_shared<CloseFlush>(CloseFlush{state});
  static constexpr char script[] = "window.dispatchEvent(new Event('zuvo:before-close'));";
  webkit_web_view_evaluate_javascript(
      state->view, script, -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        // An async callback has no destroy notification, so it must free its own heap reference
        // here. The finish call below is still needed although its value is unused: it collects
        // the result and any error.
        std::unique_ptr<std::shared_ptr<CloseFlush>> owned(static_cast<std::shared_ptr<CloseFlush>*>(data));
        glib::ErrorSlot error;
        // The outcome does not matter: a page that failed to flush is closed all the same.
        GObjectPtr<JSCValue> value(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, error.out()));
        guarded([&] { finishClose(*owned); });
      },
      new std::shared_ptr<CloseFlush>(flush));
  // The timer is not cancelled when the script ends first. It then fires after 1000 ms, finds
  // finished set and does nothing, and its destroy function frees the second heap reference.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, CLOSE_FLUSH_TIMEOUT_MS,
      [](gpointer data) -> gboolean {
        guarded([&] { finishClose(*static_cast<std::shared_ptr<CloseFlush>*>(data)); });
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<CloseFlush>(flush), [](gpointer data) { delete static_cast<std::shared_ptr<CloseFlush>*>(data); });
  return TRUE;
}

// GTK 3 measures in logical pixels, the application in physical ones: 400 by 300 at scale 2
// becomes 800 by 600. Negative sizes are raised to 0 before the cast, as -1 would turn into
// 4294967295.
PhysicalSize scaled(int width, int height, int scale) {
  return PhysicalSize{static_cast<std::uint32_t>(std::max(0, width * scale)),
                      static_cast<std::uint32_t>(std::max(0, height * scale))};
}

// Position and size are both multiplied by this monitor's own scale, so one at logical x 1920 with
// scale 2 is reported at 3840. The work area is the part left free by panels and docks. The name
// keeps its default when GDK knows no model.
Monitor describe(GdkMonitor* monitor) {
  Monitor out;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  GdkRectangle work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  if (const char* model = gdk_monitor_get_model(monitor)) out.name = model;
  out.size = scaled(geometry.width, geometry.height, scale);
  out.position = PhysicalPosition{geometry.x * scale, geometry.y * scale};
  out.scaleFactor = scale;
  out.workAreaSize = scaled(work.width, work.height, scale);
  out.workAreaPosition = PhysicalPosition{work.x * scale, work.y * scale};
  return out;
}

// A document of the application's own scheme and host.
bool trusted(const ViewState& state, const char* uri) {
  // The slash after the origin marks where the host ends: without it, a host that merely begins
  // with the trusted host's name would match too. The bare origin with no slash is refused, and so
  // is a null address.
  return uri != nullptr && std::string_view(uri).starts_with(state.trustedOrigin + "/");
}

void replyTo(const std::shared_ptr<ViewState>& state, std::uint64_t serial, const CommandResult& result) {
  // An unknown serial means the call was answered before or was cleared with its window, so a
  // second answer is ignored. The entry is moved out of the map first, which leaves nothing to
  // find if the same serial comes again.
  const auto it = state->pending.find(serial);
  if (it == state->pending.end()) return;
  PendingReply pending = std::move(it->second);
  state->pending.erase(it);
  GObjectPtr<JSCValue> value(jsc_value_new_string(pending.context.get(), bridge::replyText(result).c_str()));
  // With tracing off the clock is not read at all. With it on, only the hand-over to WebKit is
  // timed, in microseconds, not the making of the reply text.
  if (!trace::bridgeTraceEnabled()) return webkit_script_message_reply_return_value(pending.reply.get(), value.get());
  const auto began = std::chrono::steady_clock::now();
  webkit_script_message_reply_return_value(pending.reply.get(), value.get());
  trace::bridgeReplyReturned(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
}

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto& weak = *static_cast<std::weak_ptr<ViewState>*>(data);
  auto state = weak.lock();
  // FALSE tells WebKit that the message was not taken here, TRUE that it was and that its reply
  // may come later.
  if (!state || state->destroyed) return FALSE;
  const bool timed = trace::bridgeTraceEnabled();
  const auto began = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  guarded([&] {
    const std::uint64_t serial = state->nextReply++;
    // WebKit lends the reply and the context for the length of the signal. An extra reference on
    // each lets the application answer after this handler has returned.
    state->pending.emplace(serial, PendingReply{ReplyPtr(webkit_script_message_reply_ref(reply)),
                                                retain(jsc_value_get_context(value))});
    std::weak_ptr<ViewState> target = state;
    // The closure carries only a weak reference and a number. The application may keep it for as
    // long as it likes without holding the window's state or any WebKit object.
    app::IpcReply answer = [target, serial](CommandResult result) {
      // A reply for a view that has closed is dropped.
      if (auto alive = target.lock(); alive && !alive->destroyed) replyTo(alive, serial, result);
    };
    // The bridge world posts the call's JSON text; its limits are checked before it is parsed.
    GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
    auto message = text ? bridge::parseIpcMessage(text.get())
                        : std::expected<nlohmann::json, bridge::CommandError>(
                              bridge::fail(bridge::ErrorCategory::invalidInput, "invalid invoke message"));
    // A message that is not a string, or that fails to parse, is answered with its error at once
    // and never reaches onIpc.
    if (!message) return answer(std::unexpected(message.error()));
    const char* uri = webkit_web_view_get_uri(state->view);
    // The label is passed twice because a window and its single view share one. The address is the
    // one the view shows as the message is handled, or empty when WebKit has none.
    state->onIpc(app::IpcCall{state->label, state->label, uri ? uri : "", std::move(*message)}, std::move(answer));
  });
  if (timed)
    trace::bridgeMessageHandled(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
  return TRUE;
}

void handOutward(const ViewState& state, std::string url) {
  // The queued task holds copies of the handler and the address, not a reference to the state, so
  // it can still run after the window has gone. It runs once, and its destroy function then frees
  // it. Without a handler the link is dropped.
  if (!state.onOutwardNavigation) return;
  // After the current signal: the opener must not run inside WebKit's notification.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer fn) -> gboolean {
        guarded([&] { (*static_cast<std::function<void()>*>(fn))(); });
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>([handler = state.onOutwardNavigation, url = std::move(url)] { handler(url); }),
      [](gpointer fn) { delete static_cast<std::function<void()>*>(fn); });
}

// Schemes a frame may show; any other (mailto:, tel:, …) is never a document of the view.
bool viewable(const char* uri) {
  // Text without a valid scheme gives null and counts as not viewable, as does a null address. The
  // comparison ignores case, so HTTPS passes like https.
  GCharPtr scheme(uri ? g_uri_parse_scheme(uri) : nullptr);
  if (!scheme) return false;
  for (const char* ok : {"zuvo", "http", "https", "about", "data", "blob"})
    if (g_ascii_strcasecmp(scheme.get(), ok) == 0) return true;
  return false;
}

// Only the trusted origin loads at the top: a link of a scheme the view cannot show goes to the
// opener, and so does another main document, whose response is dropped before it is shown (the
// back end tells a main-frame navigation from a frame's only by its response); a window of its
// own is never opened.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  // TRUE means the decision was made here, FALSE leaves it to WebKit, which goes on loading. The
  // new-window case comes before the state test because it is refused whether or not the window's
  // state still exists.
  auto state = static_cast<std::weak_ptr<ViewState>*>(data)->lock();
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (!state) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A mailto: link stops here and goes to the opener. An https: link passes for now, since it
    // might belong to a frame; if it turns out to be the main document, the response branch below
    // catches it.
    if (viewable(uri)) return FALSE;
    webkit_policy_decision_ignore(decision);
    if (uri) handOutward(*state, uri);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  // Responses for frames, images, scripts and other parts of a page are left alone. Only the
  // document that would replace the application's own is checked against the trusted origin.
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
  const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
  if (trusted(*state, uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (uri) handOutward(*state, uri);
  return TRUE;
}

// Start-up marks of the main document's load.
void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto state = static_cast<std::weak_ptr<ViewState>*>(data)->lock();
  if (!state) return;
  static constexpr const char* names[] = {"started", "redirected", "committed", "finished"};
  // WebKit's four load events have the values 0 to 3, in the order of the names. The mask keeps
  // the index inside the array whatever value arrives.
  trace::startupMark("page of window " + state->label + ": load " + names[static_cast<int>(event) & 3]);
}

// A top-level load elsewhere that fails on its own (an unreachable host) was an outward link
// too; none shows an error page in place of the application's.
gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data) {
  auto state = static_cast<std::weak_ptr<ViewState>*>(data)->lock();
  // FALSE lets WebKit show its own error page, which is left to happen for the application's own
  // documents. TRUE below suppresses that page for all other addresses.
  if (!state || trusted(*state, failingUri)) return FALSE;
  // Ignoring a decision in onDecidePolicy also ends in a load failure, of this kind. That link was
  // handed to the opener there, so handing it over again would open it twice. A cancelled load is
  // not handed over either.
  const bool ours = error && error->domain == WEBKIT_POLICY_ERROR &&
                    error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE;
  const bool cancelled = error && error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED;
  if (!ours && !cancelled && failingUri && viewable(failingUri)) handOutward(*state, failingUri);
  return TRUE;
}

void onEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes over the function that evaluateScript put on the heap and frees it on every way out. The
  // finish call comes before the test for an empty function, so the result is collected even when
  // nobody wants to hear of a failure.
  std::unique_ptr<std::function<void(std::string)>> undelivered(static_cast<std::function<void(std::string)>*>(data));
  glib::ErrorSlot error;
  GObjectPtr<JSCValue> value(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.out()));
  if (!*undelivered) return;
  guarded([&] {
    if (error) return (*undelivered)(error.message());
    // Only an explicit false from the script means that nothing received it. True, undefined or a
    // value of another type counts as delivered, and the function is not called.
    if (value && jsc_value_is_boolean(value.get()) && !jsc_value_to_boolean(value.get()))
      (*undelivered)("the page has no receiver for it");
  });
}

// Each connection has a weak reference of its own, freed when the signal is disconnected or the
// instance goes. G_CALLBACK discards the handler's type, so the compiler cannot check that its
// parameters fit the signal; the last one must be the gpointer that carries the reference.
template <typename Handler>
void connectWeak(gpointer instance, const char* signal, Handler handler, const std::shared_ptr<ViewState>& state) {
  g_signal_connect_data(instance, signal, G_CALLBACK(handler), new std::weak_ptr<ViewState>(state),
                        [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<ViewState>*>(data); },
                        G_CONNECT_DEFAULT);
}

namespace fs = std::filesystem;

// The user's download folder; under WebDriver also the test folder files are saved to and chosen from.
fs::path downloadFolder() {
  // GLib returns null when no download folder is configured, and the folder then becomes Downloads
  // in the home directory. The strings belong to GLib and must not be freed.
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return special ? fs::path(special) : fs::path(g_get_home_dir()) / "Downloads";
}

using FileChooserRequestPtr = GObjectPtr<WebKitFileChooserRequest>;

// The file the request's type filter takes (by name and by the type its content suggests).
bool filterAccepts(GtkFileFilter* filter, const fs::path& path) {
  if (!filter) return true;
  // The guess gets the path but no data, so it rests on the file's name. The filter reads only the
  // fields flagged in contains, which is why the MIME flag is set only when a type was found.
  GCharPtr type(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
  GCharPtr mime(type ? g_content_type_get_mime_type(type.get()) : nullptr);
  const std::string name = path.filename().string();
  GtkFileFilterInfo info{};
  info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME |
                                                  (mime ? GTK_FILE_FILTER_MIME_TYPE : 0));
  info.filename = path.c_str();
  info.display_name = name.c_str();
  info.mime_type = mime.get();
  return gtk_file_filter_filter(filter, &info) != FALSE;
}

// What the response handler needs once onRunFileChooser has returned. It is created there, passed
// as the signal's data and freed by the response. It must hold the dialog, because GTK keeps no
// reference of its own to a native chooser.
struct OpenDialog {
  GObjectPtr<GtkFileChooserNative> dialog;
  FileChooserRequestPtr request;
};

// An <input type="file"> asks for a file: one file, through the desktop's chooser transient for
// the window and filtered by the input's types; under WebDriver the newest matching file of the
// test folder, or none.
gboolean onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
  auto state = static_cast<std::weak_ptr<ViewState>*>(data)->lock();
  if (!state || state->destroyed) return FALSE;
  guarded([&] {
    GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request);
    // Each path through this handler ends in a selection or a cancel, so the page's request is not
    // left open. With no matching file the request is cancelled, just as when a user dismisses the
    // dialog.
    if (state->automation) {
      const auto chosen = newestFile(downloadFolder(), [filter](const fs::path& p) { return filterAccepts(filter, p); });
      if (!chosen) return webkit_file_chooser_request_cancel(request);
      const std::string file = chosen->string();
      // WebKit expects a list that ends in null. The pointer refers to the string above, which
      // therefore has to outlive the call.
      const char* const files[] = {file.c_str(), nullptr};
      return webkit_file_chooser_request_select_files(request, files);
    }
    auto* open = new OpenDialog{GObjectPtr<GtkFileChooserNative>(gtk_file_chooser_native_new(
                                    nullptr, GTK_WINDOW(state->window), GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr)),
                                retain(request)};
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(open->dialog.get());
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    if (filter) gtk_file_chooser_set_filter(chooser, filter);
    g_signal_connect(open->dialog.get(), "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer owner) {
                       // Dialog and request are released when this handler returns, after the
                       // request has been answered. Any response but accept leaves file null and
                       // so becomes a cancel.
                       std::unique_ptr<OpenDialog> owned(static_cast<OpenDialog*>(owner));
                       guarded([&] {
                         GCharPtr file(response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                                                                       : nullptr);
                         if (!file) return webkit_file_chooser_request_cancel(owned->request.get());
                         const char* const files[] = {file.get(), nullptr};
                         webkit_file_chooser_request_select_files(owned->request.get(), files);
                       });
                     }),
                     open);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(open->dialog.get()), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(open->dialog.get()));
  });
  return TRUE;
}

// One file the page saves. It is written under a hidden temporary name as soon as the transfer
// starts, so it is complete even if the page releases its object URL while the save dialog is
// open; the chosen name receives it by a rename, and a cancel leaves nothing behind.
struct DownloadJob {
  // Belongs to its WebKitDownload, which deletes it when the object goes. onDecideDestination
  // fills in the paths, and onDownloadFinished or onDownloadFailed uses them.
  bool automation = false;
  fs::path folder;
  fs::path name;
  fs::path temporary;
  // WebKit emits finished after failed as well. This flag keeps onDownloadFinished from offering
  // to save a file that has already been discarded.
  bool failed = false;
};

constexpr char kDownloadJobKey[] = "zuvo-download-job";

// A save that did not happen must not look done: the user who chose the name is told over the
// window; a test run (no one to read a dialog) finds it in the log.
void placeDownload(const DownloadJob& job, const fs::path& target, GtkWindow* parent) {
  auto placed = moveIntoPlace(job.temporary, target);
  if (placed) return;
  std::cerr << "[webview] a download was not saved: " << placed.error() << "\n";
  if (job.automation) return;
  // GTK owns the dialog as a toplevel; it goes on its response or with the window.
  GtkWidget* alert = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "The file was not saved.");
  // The text goes in as an argument, not as the format, because an error that names a file such as
  // 100%.txt would otherwise be read as containing a conversion.
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(alert), "%s", placed.error().c_str());
  g_signal_connect(alert, "response", G_CALLBACK(+[](GtkDialog* dialog, gint, gpointer) {
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                   }),
                   nullptr);
  gtk_widget_show(alert);
}

void discardDownload(const DownloadJob& job) {
  std::error_code ignored;
  // The path is empty when the transfer failed before a destination was decided. Errors are
  // ignored, since the file may never have been created.
  if (!job.temporary.empty()) fs::remove(job.temporary, ignored);
}

// The job pointer is not owned: the job is freed with the download, so the reference to the
// download has to last until the dialog is answered.
struct SaveDialog {
  GObjectPtr<GtkFileChooserNative> dialog;
  GObjectPtr<WebKitDownload> download;  // keeps the job alive
  DownloadJob* job;
};

gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* job = static_cast<DownloadJob*>(data);
  std::error_code ignored;
  job->folder = downloadFolder();
  // The folder must exist before WebKit opens the temporary file in it. An error is ignored here
  // because the transfer itself then fails and is reported by onDownloadFailed.
  fs::create_directories(job->folder, ignored);
  job->name = safeFileName(suggested ? suggested : "");
  GCharPtr unique(g_uuid_string_random());
  // The random part keeps two saves of the same name apart while both are under way. Overwriting
  // is turned off below, so a file already at that path makes the transfer fail instead of being
  // replaced.
  job->temporary = temporaryPath(job->folder, job->name, unique.get());
  GCharPtr uri(g_filename_to_uri(job->temporary.c_str(), nullptr, nullptr));
  if (!uri) return FALSE;
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

// The page learns nothing of a save that did not happen; at least the log says so.
void onDownloadFailed(WebKitDownload*, GError* error, gpointer data) {
  auto* job = static_cast<DownloadJob*>(data);
  job->failed = true;
  discardDownload(*job);
  std::cerr << "[webview] a download was not saved: " << (error ? error->message : "unknown error") << "\n";
}

void onDownloadFinished(WebKitDownload* download, gpointer data) {
  auto* job = static_cast<DownloadJob*>(data);
  if (job->failed) return;
  guarded([&] {
    // A null parent is enough here, because placeDownload returns before making a dialog when the
    // job is automated.
    if (job->automation) return placeDownload(*job, freeTarget(job->folder, job->name), nullptr);
    WebKitWebView* view = webkit_download_get_web_view(download);
    // The view may be gone by the time the transfer ends, and a view outside any window is its own
    // toplevel. The dialog then opens without a parent.
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    auto* save = new SaveDialog{GObjectPtr<GtkFileChooserNative>(gtk_file_chooser_native_new(
                                    nullptr, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr)),
                                retain(download), job};
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(save->dialog.get());
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // The dialog starts in the folder that already holds the temporary file, so the final rename
    // stays within one directory unless the user picks another.
    gtk_file_chooser_set_current_folder(chooser, job->folder.c_str());
    gtk_file_chooser_set_current_name(chooser, job->name.c_str());
    g_signal_connect(save->dialog.get(), "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer owner) {
                       std::unique_ptr<SaveDialog> owned(static_cast<SaveDialog*>(owner));
                       guarded([&] {
                         GCharPtr file(response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                                                                       : nullptr);
                         if (file)
                           placeDownload(*owned->job, fs::path(file.get()),
                                         gtk_native_dialog_get_transient_for(dialog));
                         else discardDownload(*owned->job);
                       });
                     }),
                     save);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(save->dialog.get()), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(save->dialog.get()));
  });
}

// The application's handle on a window, while GTK owns the window itself. The user may close it
// while this object still exists, so most queries test alive first and give an empty or false
// value, and commands return an error instead of touching a dead widget.
class WebviewWindow final : public app::RuntimeWindow {
 public:
  explicit WebviewWindow(std::shared_ptr<ViewState> state) : state_(std::move(state)) {}
  ~WebviewWindow() override {
    // Destroying the widget runs onDestroy, which marks the shared state and clears its pointers.
    // If the user closed the window earlier, there is nothing left to do.
    if (!state_->destroyed && state_->window) gtk_widget_destroy(state_->window);
  }

  const std::string& label() const override { return state_->label; }
  const std::string& webviewLabel() const override { return state_->label; }
  std::string title() const override {
    const char* t = win() ? gtk_window_get_title(win()) : nullptr;
    return t ? t : "";
  }
  PhysicalSize innerSize() const override {
    if (!alive()) return {};
    GtkWidget* v = GTK_WIDGET(state_->view);
    return scaled(gtk_widget_get_allocated_width(v), gtk_widget_get_allocated_height(v), scale());
  }
  PhysicalSize outerSize() const override {
    if (!alive()) return {};
    GdkWindow* g = gtk_widget_get_window(state_->window);
    // A window has no GdkWindow until it is realized. Until then the size GTK plans for it is
    // returned, without the frame that the window system adds later.
    if (!g) {
      int w = 0, h = 0;
      gtk_window_get_size(win(), &w, &h);
      return scaled(w, h, scale());
    }
    GdkRectangle frame;
    gdk_window_get_frame_extents(g, &frame);
    return scaled(frame.width, frame.height, scale());
  }
  PhysicalPosition innerPosition() const override {
    if (!alive()) return {};
    GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(state_->view));
    int x = 0, y = 0;
    // Asks for the view's own origin on the screen, so title bar and borders are not included.
    // Before the view is realized the answer is 0, 0.
    if (g) gdk_window_get_origin(g, &x, &y);
    return PhysicalPosition{x * scale(), y * scale()};
  }
  PhysicalPosition outerPosition() const override {
    if (!alive()) return {};
    GdkWindow* g = gtk_widget_get_window(state_->window);
    if (!g) return {};
    GdkRectangle frame;
    gdk_window_get_frame_extents(g, &frame);
    return PhysicalPosition{frame.x * scale(), frame.y * scale()};
  }
  double scaleFactor() const override { return alive() ? scale() : 1.0; }
  bool isMaximized() const override { return alive() && gtk_window_is_maximized(win()); }
  bool isMinimized() const override { return (state_->state & GDK_WINDOW_STATE_ICONIFIED) != 0; }
  bool isFullscreen() const override { return (state_->state & GDK_WINDOW_STATE_FULLSCREEN) != 0; }
  bool isFocused() const override { return alive() && gtk_window_is_active(win()); }
  bool isDecorated() const override { return alive() && gtk_window_get_decorated(win()); }
  bool isResizable() const override { return alive() && gtk_window_get_resizable(win()); }
  // A window of fixed size cannot be maximized, so the stored setting counts only while the window
  // is resizable.
  bool isMaximizable() const override { return state_->maximizable && isResizable(); }
  bool isMinimizable() const override { return state_->minimizable; }
  bool isClosable() const override { return alive() && gtk_window_get_deletable(win()); }
  bool isVisible() const override { return alive() && gtk_widget_is_visible(state_->window); }
  bool isEnabled() const override { return alive() && gtk_widget_get_sensitive(state_->window); }
  bool isAlwaysOnTop() const override { return (state_->state & GDK_WINDOW_STATE_ABOVE) != 0; }
  std::optional<std::string> theme() const override {
    gboolean dark = FALSE;
    // This is GTK's preference for the whole application, so each window reports the same theme.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return std::string(dark ? "dark" : "light");
  }
  std::optional<Monitor> currentMonitor() const override {
    GdkWindow* g = alive() ? gtk_widget_get_window(state_->window) : nullptr;
    // A window that is closed or not yet realized is on no monitor, so the primary one stands in.
    if (!g) return primaryMonitor();
    GdkMonitor* m = gdk_display_get_monitor_at_window(gdk_display_get_default(), g);
    return m ? std::optional(describe(m)) : std::nullopt;
  }
  std::optional<Monitor> primaryMonitor() const override {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* m = gdk_display_get_primary_monitor(display);
    // Some displays, Wayland ones among them, name no primary monitor, and the first in the list
    // is used then. With no monitor at all the result is empty.
    if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
    return m ? std::optional(describe(m)) : std::nullopt;
  }
  std::vector<Monitor> availableMonitors() const override {
    GdkDisplay* display = gdk_display_get_default();
    std::vector<Monitor> out;
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      out.push_back(describe(gdk_display_get_monitor(display, i)));
    return out;
  }
  std::optional<Monitor> monitorFromPoint(double x, double y) const override {
    // Fractions are cut off, so 10.9 is looked up as 10. For a point outside all monitors GDK
    // picks a nearby one.
    GdkMonitor* m = gdk_display_get_monitor_at_point(gdk_display_get_default(), static_cast<int>(x), static_cast<int>(y));
    return m ? std::optional(describe(m)) : std::nullopt;
  }
  std::expected<PhysicalPosition, std::string> cursorPosition() const override {
    GdkDevice* pointer = this->pointer();
    if (!pointer) return std::unexpected(std::string("no pointer device"));
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return PhysicalPosition{x * scale(), y * scale()};
  }

  Status maximize() override { return act([this] { gtk_window_maximize(win()); }); }
  Status unmaximize() override { return act([this] { gtk_window_unmaximize(win()); }); }
  Status minimize() override { return act([this] { gtk_window_iconify(win()); }); }
  Status unminimize() override { return act([this] { gtk_window_deiconify(win()); }); }
  Status show() override { return act([this] { gtk_widget_show(state_->window); }); }
  Status hide() override { return act([this] { gtk_widget_hide(state_->window); }); }
  Status setFocus() override {
    // The monotonic clock counts microseconds and the window system wants milliseconds, so
    // 5,000,000 becomes 5000. The cast keeps the low 32 bits, which wrap after about 49 days.
    return act([this] { gtk_window_present_with_time(win(), static_cast<guint32>(g_get_monotonic_time() / 1000)); });
  }
  Status startDragging() override {
    GdkDevice* pointer = this->pointer();
    if (!alive() || !pointer) return std::unexpected(std::string("no pointer to drag with"));
    // The press may have ended while the command travelled: a move begun now would swallow the
    // next click (the second half of a double click), so there is nothing to drag.
    if (!primaryButtonDown(pointer)) return {};
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The 1 is the primary mouse button, the one just checked to be down. The window manager takes
    // over from here, so success means that the drag has begun, not that it is over.
    gtk_window_begin_move_drag(win(), 1, x, y, GDK_CURRENT_TIME);
    return {};
  }
  Status startResizeDragging(ResizeDirection direction) override {
    GdkDevice* pointer = this->pointer();
    if (!alive() || !pointer) return std::unexpected(std::string("no pointer to drag with"));
    // Indexed by the number of the ResizeDirection, so the order must match that enum: 0 is east,
    // 3 is north-west, 7 is west. A new direction needs its entry here at the same place.
    static constexpr GdkWindowEdge edges[] = {GDK_WINDOW_EDGE_EAST,  GDK_WINDOW_EDGE_NORTH,      GDK_WINDOW_EDGE_NORTH_EAST,
                                              GDK_WINDOW_EDGE_NORTH_WEST, GDK_WINDOW_EDGE_SOUTH, GDK_WINDOW_EDGE_SOUTH_EAST,
                                              GDK_WINDOW_EDGE_SOUTH_WEST, GDK_WINDOW_EDGE_WEST};
    // As in startDragging, a button already released counts as success without a drag.
    if (!primaryButtonDown(pointer)) return {};
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_resize_drag(win(), edges[static_cast<int>(direction)], 1, x, y, GDK_CURRENT_TIME);
    return {};
  }
  // Takes the same way as a click on the close button, through onDeleteEvent and its flush.
  // Success means the close was requested; the window may still be there for a while.
  Status close() override { return act([this] { gtk_window_close(win()); }); }

  void evaluateScript(std::string script, std::function<void(std::string)> undelivered) override {
    // Both refusals are reported before this method returns, while a failure inside the page is
    // reported later by onEvaluated. An empty function is allowed and means that the caller does
    // not want to know.
    if (!alive()) {
      if (undelivered) undelivered("window " + state_->label + " is closed");
      return;
    }
    if (!trusted(*state_, webkit_web_view_get_uri(state_->view))) {
      if (undelivered) undelivered("the web view shows no document of the application");
      return;
    }
    // The length is passed along, so the script need not end at its first zero byte. onEvaluated
    // owns the heap copy of the function and deletes it.
    webkit_web_view_evaluate_javascript(state_->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, onEvaluated,
                                        new std::function<void(std::string)>(std::move(undelivered)));
  }
  bool showsMenuBar() const override { return false; }

 private:
  bool alive() const { return !state_->destroyed && state_->window; }
  ::GtkWindow* win() const { return GTK_WINDOW(state_->window); }
  int scale() const { return gtk_widget_get_scale_factor(state_->window); }
  GdkDevice* pointer() const {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
  }
  // Asks the device for its state at this moment, not the last event, since the button may have
  // been released after the page sent its command.
  bool primaryButtonDown(GdkDevice* pointer) const {
    GdkModifierType mask{};
    gdk_device_get_state(pointer, gtk_widget_get_window(state_->window), nullptr, &mask);
    return (mask & GDK_BUTTON1_MASK) != 0;
  }
  template <typename F>
  Status act(F&& f) {
    // The test comes first because the callers' lambdas use the window pointer without checking
    // it.
    if (!alive()) return std::unexpected("window " + state_->label + " is closed");
    f();
    return {};
  }

  std::shared_ptr<ViewState> state_;
};

// The context's signals and the scheme callback receive a plain pointer to this object, so it has
// to exist for as long as the context can still call back.
class GtkRuntime final : public app::Runtime {
 public:
  // Must be constructed on the thread that will run the loop, because onMainThread compares
  // against the thread recorded here.
  explicit GtkRuntime(app::RuntimeOptions options) : options_(std::move(options)), mainThread_(std::this_thread::get_id()) {
    context_.reset(webkit_web_context_new());
    // Only what the program names (the local configuration's stand-in), each on its one host.
    for (const auto& allowed : options_.allowedCertificates) {
      glib::ErrorSlot error;
      GObjectPtr<GTlsCertificate> certificate(g_tls_certificate_new_from_file(allowed.file.c_str(), error.out()));
      if (certificate)
        webkit_web_context_allow_tls_certificate_for_host(context_.get(), certificate.get(), allowed.host.c_str());
      else
        // Said here, or the host's TLS failure later in the page gives no clue why.
        std::cerr << "[webview] the certificate " << allowed.file << " for " << allowed.host
                  << " was not loaded: " << error.message("unreadable") << '\n';
    }
    // A file the page saves (an export, a recovery file) goes where the user says in the save
    // dialog, starting in the download folder.
    g_signal_connect(context_.get(), "download-started", G_CALLBACK(onDownloadStarted), this);
    if (options_.automation) {
      webkit_web_context_set_automation_allowed(context_.get(), TRUE);
      g_signal_connect(context_.get(), "automation-started", G_CALLBACK(onAutomationStarted), this);
    }
  }
  ~GtkRuntime() override = default;

  void post(std::function<void()> task) override {
    auto* heap = new std::function<void()>(std::move(task));
    // If the caller already owns the main context, the task runs at once, before post returns;
    // otherwise it is queued for the loop. A caller on the main thread must therefore be ready for
    // its effects straight away.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          guarded([&] { (*static_cast<std::function<void()>*>(data))(); });
          return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  bool onMainThread() const override { return std::this_thread::get_id() == mainThread_; }

  void registerScheme(app::SchemeHandler handler) override {
    // The handler is stored before the scheme is registered, because answer calls it for each
    // request to the expected host. The two calls below make WebKit treat the scheme's pages as a
    // secure origin and let them make cross-origin requests to it.
    scheme_ = std::move(handler);
    webkit_web_context_register_uri_scheme(context_.get(), "zuvo", onSchemeRequest, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, "zuvo");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "zuvo");
  }

  std::expected<std::unique_ptr<app::RuntimeWindow>, std::string> createWindow(app::WindowOptions options) override {
    // The settings pointer must not be null. Message handler, scripts and view signals are all set
    // up before load_uri near the end, so the first document already finds them.
    const context::WindowSettings& s = *options.settings;
    auto state = std::make_shared<ViewState>();
    state->label = s.label;
    state->trustedOrigin = options.trustedOrigin;
    state->onIpc = std::move(options.onIpc);
    state->onOutwardNavigation = std::move(options.onOutwardNavigation);
    state->onClosed = std::move(options.onClosed);
    state->maximizable = s.maximizable;
    state->minimizable = s.minimizable;
    state->automation = options_.automation;

    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    // The handler lives in the bridge world only: no document's own scripts, in any frame, can
    // post to it.
    const std::string world(bridge::kBridgeWorld);
    // Failing here leaves nothing to undo, since no widget has been created yet.
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "zuvo", world.c_str()))
      return std::unexpected(std::string("the script message handler could not be registered"));
    connectWeak(content.get(), "script-message-with-reply-received::zuvo", onScriptMessage, state);
    // Top frame and own documents only: a frame, or a document of another origin, never sees the
    // internals object, its key or the bridge.
    const std::string ownDocuments = options.trustedOrigin + "/*";
    const char* const allow[] = {ownDocuments.c_str(), nullptr};
    for (const UserScriptPtr& script :
         {UserScriptPtr(webkit_user_script_new(options.initScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr)),
          UserScriptPtr(webkit_user_script_new_for_world(options.bridgeScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(),
                                                         allow, nullptr))})
      webkit_user_content_manager_add_script(content.get(), script.get());

    // Context and content manager can be set only while the view is being constructed, so they go
    // in here and not through setters. The view's reference is floating until the window adopts it
    // in gtk_container_add.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                              content.get(), "is-controlled-by-automation",
                                              options_.automation ? TRUE : FALSE, nullptr));
    state->view = WEBKIT_WEB_VIEW(view);
    connectWeak(view, "decide-policy", onDecidePolicy, state);
    connectWeak(view, "load-failed", onLoadFailed, state);
    connectWeak(view, "run-file-chooser", onRunFileChooser, state);
    if (trace::startupTraceEnabled()) connectWeak(view, "load-changed", onLoadChanged, state);
    WebKitSettings* settings = webkit_web_view_get_settings(state->view);
    webkit_settings_set_enable_javascript(settings, s.javascriptDisabled ? FALSE : TRUE);
    if (s.userAgent) webkit_settings_set_user_agent(settings, s.userAgent->c_str());
    webkit_settings_set_enable_developer_extras(settings, s.devtools.value_or(false) ? TRUE : FALSE);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    state->window = window;
    ::GtkWindow* w = GTK_WINDOW(window);
    gtk_window_set_title(w, s.title.c_str());
    gtk_window_set_default_size(w, static_cast<int>(s.width), static_cast<int>(s.height));
    GdkGeometry hints{};
    int mask = 0;
    // One limit is enough to set the pair: a minimum left out becomes 0, a maximum left out
    // becomes 32767. A maxWidth of 800 alone thus gives 800 by 32767, which leaves the height
    // practically free.
    if (s.minWidth || s.minHeight) {
      hints.min_width = static_cast<int>(s.minWidth.value_or(0));
      hints.min_height = static_cast<int>(s.minHeight.value_or(0));
      mask |= GDK_HINT_MIN_SIZE;
    }
    if (s.maxWidth || s.maxHeight) {
      hints.max_width = static_cast<int>(s.maxWidth.value_or(G_MAXINT16));
      hints.max_height = static_cast<int>(s.maxHeight.value_or(G_MAXINT16));
      mask |= GDK_HINT_MAX_SIZE;
    }
    if (mask) gtk_window_set_geometry_hints(w, nullptr, &hints, static_cast<GdkWindowHints>(mask));
    gtk_window_set_resizable(w, s.resizable);
    gtk_window_set_deletable(w, s.closable);
    gtk_window_set_decorated(w, s.decorations);
    gtk_window_set_keep_above(w, s.alwaysOnTop);
    gtk_window_set_keep_below(w, s.alwaysOnBottom);
    gtk_window_set_skip_taskbar_hint(w, s.skipTaskbar);
    gtk_window_set_accept_focus(w, s.focusable);
    if (s.center) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    // A position needs both coordinates; one alone is ignored.
    if (s.x && s.y) gtk_window_move(w, static_cast<int>(*s.x), static_cast<int>(*s.y));
    // Four bytes a pixel: a 64 by 64 icon needs 16384. A shorter buffer is skipped, because
    // GdkPixbuf trusts the given size and would read past its end. The product starts from a
    // size_t so that it is computed in that width.
    if (options.icon && options.icon->rgba.size() >= std::size_t{options.icon->width} * options.icon->height * 4) {
      GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(
          options.icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(options.icon->width),
          static_cast<int>(options.icon->height), static_cast<int>(options.icon->width * 4), nullptr, nullptr));
      gtk_window_set_icon(w, pixbuf.get());
    }
    // Native file drops are not intercepted (drag-and-drop reaches the page) unless enabled.
    gtk_container_add(GTK_CONTAINER(window), view);

    // One strong reference serves the three window signals below. Only the destroy connection
    // carries a delete function; adding one to another connection would free the reference twice.
    auto* stateRef = new std::shared_ptr<ViewState>(state);
    g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), stateRef);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), stateRef);
    g_signal_connect_data(window, "destroy", G_CALLBACK(onDestroy), stateRef,
                          [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<ViewState>*>(data); },
                          G_CONNECT_DEFAULT);
    // Entries stay after their window has closed, so a reader of the list has to check destroyed.
    views_.push_back(state);

    if (s.maximized) gtk_window_maximize(w);
    if (s.fullscreen) gtk_window_fullscreen(w);
    // The load starts whether or not the window is visible, so a hidden window can get its page
    // ready before it is shown.
    webkit_web_view_load_uri(state->view, options.startUrl.c_str());
    if (s.visible) {
      gtk_widget_show_all(window);
      if (s.focus) gtk_window_present(w);
    } else {
      // The window's show method later shows only the window, not its children. The view is made
      // visible now, or the window would come up empty.
      gtk_widget_show(view);
    }
    return std::make_unique<WebviewWindow>(state);
  }

  int run() override {
    // Blocks until quit is called, then returns the code stored there. quit needs this loop to be
    // running and stores its code before ending it.
    gtk_main();
    return exitCode_;
  }

  void quit(int code) override {
    exitCode_ = code;
    gtk_main_quit();
  }

 private:
  static void onDestroy(GtkWidget*, gpointer data) {
    auto state = *static_cast<std::shared_ptr<ViewState>*>(data);
    // Set before the pending replies are dropped, so an answer that arrives from now on is
    // refused. With the pointers cleared too, the window object's commands return their closed
    // error.
    state->destroyed = true;
    state->pending.clear();  // replies for this view are dropped
    state->window = nullptr;
    state->view = nullptr;
    if (auto closed = std::move(state->onClosed)) {
      // After GTK has finished destroying the widget tree.
      g_idle_add_full(
          G_PRIORITY_DEFAULT,
          [](gpointer fn) -> gboolean {
            guarded([&] { (*static_cast<std::function<void()>*>(fn))(); });
            return G_SOURCE_REMOVE;
          },
          new std::function<void()>(std::move(closed)), [](gpointer fn) { delete static_cast<std::function<void()>*>(fn); });
    }
  }

  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    (*static_cast<std::shared_ptr<ViewState>*>(data))->state = event->new_window_state;
    // FALSE passes the event on to GTK's own handling.
    return FALSE;
  }

  static void onSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkRuntime*>(data);
    guarded([&] { self->answer(request); });
  }

  void answer(WebKitURISchemeRequest* request) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // Percent escapes are kept, so a path with %20 reaches the handler as %20. Only the path is
    // passed on; query and fragment are dropped.
    GUriPtr parsed(g_uri_parse(uri, static_cast<GUriFlags>(G_URI_FLAGS_ENCODED), nullptr));
    app::SchemeResponse response;
    // An address that cannot be parsed or names another host gets an empty 404 without asking the
    // handler. g_strcmp0 also copes with a missing host.
    if (!parsed || g_strcmp0(g_uri_get_host(parsed.get()), "localhost") != 0) {
      response.status = 404;
      response.mimeType = "text/plain";
    } else {
      const auto began = std::chrono::steady_clock::now();
      response = scheme_(g_uri_get_path(parsed.get()));
      if (trace::startupTraceEnabled()) {
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
        trace::startupMark("served " + std::string(g_uri_get_path(parsed.get())) + " (" +
                           std::to_string(response.body.size()) + " bytes in " + std::to_string(took.count()) + " ms)");
      }
    }
    // The stream reads the body where it is: a large script is not copied once more.
    const std::size_t size = response.body.size();
    auto* body = new std::vector<std::uint8_t>(std::move(response.body));
    GBytesPtr bytes(g_bytes_new_with_free_func(body->data(), size, [](gpointer owned) {
      delete static_cast<std::vector<std::uint8_t>*>(owned);
    }, body));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> reply(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
    webkit_uri_scheme_response_set_content_type(reply.get(), response.mimeType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Appending, unlike replacing, keeps several headers of the same name.
    for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
    // The page's fetch and XHR read the type from the headers, not from the response's MIME type.
    if (!response.mimeType.empty() && soup_message_headers_get_one(headers, "Content-Type") == nullptr)
      soup_message_headers_replace(headers, "Content-Type", response.mimeType.c_str());
    webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, reply.get());
  }

  static void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    // The download owns the job through its object data, so the three handlers can use the plain
    // pointer without freeing it.
    auto* job = new DownloadJob{static_cast<GtkRuntime*>(data)->options_.automation, {}, {}, {}, false};
    g_object_set_data_full(G_OBJECT(download), kDownloadJobKey, job,
                           [](gpointer owned) { delete static_cast<DownloadJob*>(owned); });
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), job);
    g_signal_connect(download, "failed", G_CALLBACK(onDownloadFailed), job);
    g_signal_connect(download, "finished", G_CALLBACK(onDownloadFinished), job);
  }

  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    trace::startupMark("automation session started");
    auto* self = static_cast<GtkRuntime*>(data);
    ApplicationInfoPtr info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), self->options_.applicationName.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    // Parts that cannot be read stay 0: "1.4" gives 1, 4, 0, and text after the third number is
    // ignored.
    std::sscanf(self->options_.applicationVersion.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info.get(), static_cast<guint64>(major), static_cast<guint64>(minor),
                                        static_cast<guint64>(micro));
    webkit_automation_session_set_application_info(session, info.get());
    g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), self);
  }

  // Views are tried in the order they were created and closed ones are passed over. Null means
  // that there is no view to drive; none is created for the session.
  static WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
    // The session drives the window the application already has.
    for (const auto& state : static_cast<GtkRuntime*>(data)->views_)
      if (!state->destroyed && state->view) return state->view;
    return nullptr;
  }

  app::RuntimeOptions options_;
  std::thread::id mainThread_;
  GObjectPtr<WebKitWebContext> context_;
  app::SchemeHandler scheme_;
  std::vector<std::shared_ptr<ViewState>> views_;
  int exitCode_ = 0;
};

}  // namespace

std::expected<std::unique_ptr<app::Runtime>, std::string> createRuntime(const app::RuntimeOptions& options) {
  // Unlike gtk_init, this check returns instead of ending the process when there is no display. It
  // has to succeed before the runtime is constructed.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("failed to initialize GTK: no display"));
  // GTK uses the program name to identify windows to a Wayland desktop, so it is set before any
  // window exists.
  g_set_prgname(options.applicationId.c_str());
  g_set_application_name(options.applicationName.c_str());
  return std::unique_ptr<app::Runtime>(new GtkRuntime(options));
}

}  // namespace zuvo::gtk
