/*
 * Turns the page's fetch commands into calls on the network engine. fetch checks the arguments and
 * the URL scope and stores a request resource; fetch_send replaces it with a body resource when
 * the head arrives; fetch_read_body is then repeated until a piece is flagged as the last.
 * Resources and waiting callbacks share a Ticket, whose end cancels the transfer, and a Table
 * orders the open ids by use so that fetch can drop idle ones at the limit. Engine callbacks run
 * on the network thread, so the table has its own lock.
 */
#include "zuvo/plugins/http.hpp"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <list>
#include <map>
#include <mutex>

#include "engine.hpp"
#include "plugin_access.hpp"
#include "zuvo/bridge/args.hpp"

namespace zuvo::plugins::http {
namespace {

using bridge::Bytes;
using bridge::CommandError;
using bridge::CommandResult;
using bridge::Completion;
using bridge::fail;
using bridge::Invocation;
using bridge::Json;
using enum bridge::ErrorCategory;


// An answer with one of these codes gets rid 0 instead of a body resource.
bool nullBodyStatus(long status) {
  return status == 101 || status == 103 || status == 204 || status == 205 || status == 304;
}

// Guards method and header names: a space, colon or line break in one would change the structure
// of the request. Empty text is refused too.
bool isToken(std::string_view text) {
  static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string_view::npos;
  });
}

// CR or LF would end the header line early, and NUL would cut short the C string given to libcurl.
bool isHeaderValue(std::string_view text) {
  return std::ranges::none_of(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// The open requests and bodies, least recently used first, and the count of live transfers.
struct Table {
  std::mutex mutex;
  std::list<std::uint64_t> order;
  struct Entry {
    std::list<std::uint64_t>::iterator position;
    // Set while an answer is awaited; takeIdle passes over such entries.
    bool busy = false;
  };
  std::map<std::uint64_t, Entry> entries;
  // Counts tickets, not entries: a cancelled id leaves the table at once, while a waiting callback
  // may still hold its ticket.
  std::atomic<std::size_t> tickets{0};

  // Moves the id to the recently used end, or adds it if unknown, and sets its busy state:
  // touch(5) turns the order 5, 7, 9 into 7, 9, 5.
  void touch(std::uint64_t rid, bool busy) {
    std::lock_guard lock(mutex);
    if (auto it = entries.find(rid); it != entries.end()) {
      order.erase(it->second.position);
      entries.erase(it);
    }
    order.push_back(rid);
    entries[rid] = Entry{std::prev(order.end()), busy};
  }
  void forget(std::uint64_t rid) {
    std::lock_guard lock(mutex);
    if (auto it = entries.find(rid); it != entries.end()) {
      order.erase(it->second.position);
      entries.erase(it);
    }
  }
  // The oldest entry nobody is waiting on, removed from the table.
  std::optional<std::uint64_t> takeIdle() {
    std::lock_guard lock(mutex);
    // The id is copied, because its list node is erased before it is returned. Returning at once
    // also keeps the loop from stepping on from the erased node.
    for (auto rid : order) {
      auto it = entries.find(rid);
      if (it->second.busy) continue;
      order.erase(it->second.position);
      entries.erase(it);
      return rid;
    }
    return std::nullopt;
  }
};

// One transfer, shared by its request and body resources and the callbacks waiting on it; the
// last one gone stops the transfer.
struct Ticket {
  // Weak, because callbacks stored in the engine hold tickets, and a strong pointer would let the
  // engine keep itself alive.
  std::weak_ptr<Engine> engine;
  std::uint64_t id;
  std::shared_ptr<Table> table;
  Ticket(std::weak_ptr<Engine> e, std::uint64_t i, std::shared_ptr<Table> t)
      : engine(std::move(e)), id(i), table(std::move(t)) {
    table->tickets.fetch_add(1);
  }
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;
  ~Ticket() {
    // The count falls at once, while the cancel is only queued; for a transfer already erased it
    // does nothing.
    table->tickets.fetch_sub(1);
    if (auto e = engine.lock()) e->cancel(id);
  }
};

// Requests and bodies have separate types so that each command asks the resource table for the
// kind it works on.
struct RequestResource {
  std::shared_ptr<Ticket> ticket;
};
struct BodyResource {
  std::shared_ptr<Ticket> ticket;
};

// Checks the form of the arguments only; whether the URL is allowed is decided later in fetch. An
// optional field that is null counts as absent, and the first bad field ends the parsing with an
// error.
std::expected<Request, CommandError> parseClientConfig(const Json& args) {
  const auto config = args.find("clientConfig");
  if (config == args.end() || !config->is_object()) return fail(invalidInput, "invalid args `clientConfig`: expected an object");
  Request request;
  if (auto m = config->find("method"); m != config->end() && !m->is_null()) {
    if (!m->is_string() || !isToken(m->get_ref<const std::string&>()))
      return fail(invalidInput, "invalid args `clientConfig.method`: expected a method name");
    request.method = m->get<std::string>();
    // "get" is sent as "GET", while a name outside the list, such as "Purge", keeps its case.
    std::string upper = request.method;
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The standard methods in any case are sent in upper case, as the page's fetch does.
    for (const char* standard : {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT", "PATCH"})
      if (upper == standard) request.method = upper;
  }
  const auto url = config->find("url");
  if (url == config->end() || !url->is_string()) return fail(invalidInput, "invalid args `clientConfig.url`: expected a text");
  request.url = url->get<std::string>();
  if (auto h = config->find("headers"); h != config->end() && !h->is_null()) {
    if (!h->is_array()) return fail(invalidInput, "invalid args `clientConfig.headers`: expected a list of pairs");
    for (const auto& pair : *h) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail(invalidInput, "invalid args `clientConfig.headers`: expected [name, value] text pairs");
      const auto& name = pair[0].get_ref<const std::string&>();
      const auto& value = pair[1].get_ref<const std::string&>();
      if (!isToken(name) || !isHeaderValue(value)) return fail(invalidInput, "invalid header `" + name + "`");
      request.headers.emplace_back(name, value);
    }
  }
  if (auto d = config->find("data"); d != config->end() && !d->is_null()) {
    if (!d->is_array()) return fail(invalidInput, "invalid args `clientConfig.data`: expected a list of bytes or null");
    request.body.reserve(d->size());
    for (const auto& b : *d) {
      // Values such as 256, -1 and 1.5 are refused, so the cast to a byte loses nothing.
      if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255)
        return fail(invalidInput, "invalid args `clientConfig.data`: expected a list of bytes or null");
      request.body.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
    }
  }
  if (auto r = config->find("maxRedirections"); r != config->end() && !r->is_null()) {
    // The upper bound also keeps the cast within 32 bits. A count of 0 is valid and means that
    // redirects are not followed.
    if (!r->is_number_unsigned() || r->get<std::uint64_t>() > 1000)
      return fail(invalidInput, "invalid args `clientConfig.maxRedirections`: expected a count");
    request.maxRedirections = static_cast<std::uint32_t>(r->get<std::uint64_t>());
  }
  if (auto c = config->find("connectTimeout"); c != config->end() && !c->is_null()) {
    if (!c->is_number_unsigned()) return fail(invalidInput, "invalid args `clientConfig.connectTimeout`: expected milliseconds");
    request.connectTimeoutMs = c->get<std::uint64_t>();
  }
  // Per-request proxies and switching off TLS checks are not offered.
  if (auto p = config->find("proxy"); p != config->end() && !p->is_null())
    return fail(invalidInput, "invalid args `clientConfig.proxy`: proxies come from the environment");
  if (auto p = config->find("danger"); p != config->end() && !p->is_null())
    return fail(invalidInput, "invalid args `clientConfig.danger`: TLS checks cannot be switched off");
  return request;
}

class HttpPlugin final : public app::Plugin {
 public:
  HttpPlugin(app::ResourceTable& resources, HttpSettings settings)
      : resources_(resources), settings_(std::move(settings)) {}
  std::string_view name() const override { return "http"; }

  app::Status initialize(const Json&) override {
    auto engine = Engine::start(EngineSettings{settings_.extraCaFile, settings_.bufferLimit});
    if (!engine && settings_.extraCaFile) {
      // Without its extra authority the plugin still works, trusting the system's store alone.
      std::cerr << "[http] " << engine.error() << "; trusting the system's certificate store only\n";
      engine = Engine::start(EngineSettings{std::nullopt, settings_.bufferLimit});
    }
    if (!engine) return std::unexpected(engine.error());
    engine_ = std::move(*engine);
    return {};
  }

  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    // Commands marked mainThread return their result directly, while deferred ones answer later
    // through done. The lambdas capture this, so the plugin must outlive the returned list.
    out.push_back({"fetch", bridge::Execution::mainThread, [this](Invocation& inv) { return fetch(inv); }, {}});
    out.push_back({"fetch_send", bridge::Execution::deferred, {},
                   [this](Invocation& inv, Completion done) { send(inv, std::move(done)); }});
    out.push_back({"fetch_read_body", bridge::Execution::deferred, {},
                   [this](Invocation& inv, Completion done) { readBody(inv, std::move(done)); }});
    out.push_back({"fetch_cancel", bridge::Execution::mainThread, [this](Invocation& inv) { return cancel(inv, false); }, {}});
    out.push_back({"fetch_cancel_body", bridge::Execution::mainThread,
                   [this](Invocation& inv) { return cancel(inv, true); }, {}});
    return out;
  }

  std::shared_ptr<Engine> engine() const { return engine_; }
  std::size_t open() const { return table_->tickets.load(); }

 private:
  // Registers a request without starting it. The checks come before the eviction, so a refused
  // request does not cost another one its body.
  CommandResult fetch(Invocation& inv) {
    if (!engine_) return fail(unavailable, "the HTTP plugin is not initialised");
    auto request = parseClientConfig(inv.args);
    if (!request) return std::unexpected(request.error());
    // The compiled scope is moved into the transfer later, where redirects are checked against it.
    auto scope = acl::HttpScope::compile(inv.scopes);
    if (!scope) return fail(internal, scope.error());
    auto target = scope->check(request->url);
    if (!target) return fail(denied, target.error());
    // A page that drops bodies unread must not pile up transfers: the oldest idle one goes.
    while (table_->tickets.load() >= settings_.maxOpenTransfers) {
      // Closing the victim gives up its hold on the ticket, which is what lets the count fall.
      // With 64 open and one idle, that one makes room; with all 64 busy, the new request is
      // refused.
      auto victim = table_->takeIdle();
      if (!victim) return fail(unavailable, "too many requests in flight");
      (void)resources_.close(*victim);
    }
    const std::uint64_t id = engine_->create(std::move(*request), std::move(*scope), std::move(*target));
    // From here on the ticket owns the transfer: when its last holder goes, the transfer is
    // cancelled.
    auto ticket = std::make_shared<Ticket>(engine_, id, table_);
    const std::uint64_t rid = resources_.add(std::make_shared<RequestResource>(RequestResource{std::move(ticket)}));
    table_->touch(rid, false);
    return Json(rid);
  }

  // Starts the request and, when the head arrives, replaces the request resource with one for the
  // body. Both share one ticket, so the transfer runs on across the change.
  void send(Invocation& inv, Completion done) {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return done(std::unexpected(rid.error()));
    auto request = resources_.get<RequestResource>(*rid);
    if (!request) return done(std::unexpected(bridge::invalidResource(*rid)));
    // Marked before the engine is asked, because the callback may run at once on the network
    // thread. Were this touch to come after its forget, the entry would stay behind.
    table_->touch(*rid, true);
    // The resource table may be gone by the time the answer comes; then no body resource can be
    // made and the rid is 0.
    std::weak_ptr<app::ResourceTable> weak = resources_.weak_from_this();
    auto ticket = request->ticket;
    // The captured ticket keeps the transfer alive after the request resource is closed in the
    // callback.
    engine_->send(ticket->id, [weak, requestRid = *rid, ticket, table = table_, done](std::expected<Head, CommandError> head) mutable {
      table->forget(requestRid);
      auto resources = weak.lock();
      if (resources) (void)resources->close(requestRid);  // its part is done
      if (!head) return done(std::unexpected(head.error()));
      Json headers = Json::array();
      for (const auto& [name, value] : head->headers) headers.push_back(Json::array({name, value}));
      Json answer = {{"status", head->status}, {"statusText", head->statusText}, {"url", head->url}, {"headers", headers}};
      if (nullBodyStatus(head->status) || !resources) {
        answer["rid"] = 0;  // no body to read: the transfer ends with this ticket
        return done(Json(std::move(answer)));
      }
      const std::uint64_t bodyRid = resources->add(std::make_shared<BodyResource>(BodyResource{ticket}));
      // The body starts out idle, so a page that does not read it can lose it to a later fetch.
      table->touch(bodyRid, false);
      answer["rid"] = bodyRid;
      done(Json(std::move(answer)));
    });
  }

  // Asks for one piece of the body. The entry is busy while the read waits, which protects the
  // body from eviction, and each piece moves it to the recently used end.
  void readBody(Invocation& inv, Completion done) {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return done(std::unexpected(rid.error()));
    auto body = resources_.get<BodyResource>(*rid);
    if (!body) return done(std::unexpected(bridge::invalidResource(*rid)));
    table_->touch(*rid, true);
    std::weak_ptr<app::ResourceTable> weak = resources_.weak_from_this();
    auto ticket = body->ticket;
    engine_->read(ticket->id, [weak, bodyRid = *rid, ticket, table = table_, done](std::expected<Chunk, CommandError> chunk) mutable {
      // An error closes the body just as its end does, so its rid is of no use afterwards.
      const bool last = !chunk || chunk->end;
      if (last) {
        table->forget(bodyRid);
        if (auto resources = weak.lock()) (void)resources->close(bodyRid);
      } else {
        table->touch(bodyRid, false);
      }
      if (!chunk) return done(std::unexpected(chunk.error()));
      Bytes bytes;
      bytes.data = std::move(chunk->bytes);
      // The flag byte tells the page whether to go on: the bytes 7, 8 become 7, 8, 0, and the end
      // is the single byte 1.
      bytes.data.push_back(chunk->end ? 1 : 0);
      done(std::move(bytes));
    });
  }

  // Serves both cancel commands; body selects the kind of resource looked up. The request resource
  // is closed when the head arrives, and from then on the body's rid is the one to cancel.
  CommandResult cancel(Invocation& inv, bool body) {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return std::unexpected(rid.error());
    std::shared_ptr<Ticket> ticket;
    if (body) {
      if (auto r = resources_.get<BodyResource>(*rid)) ticket = r->ticket;
    } else if (auto r = resources_.get<RequestResource>(*rid)) {
      ticket = r->ticket;
    }
    if (!ticket) return std::unexpected(bridge::invalidResource(*rid));
    // Stopped now, even while an answer is still awaited; the waiting call gets "Request cancelled".
    engine_->cancel(ticket->id);
    // Runs after the cancel is queued. Closing the resource alone would not be enough, because a
    // waiting callback holds the ticket too.
    table_->forget(*rid);
    (void)resources_.close(*rid);
    return Json(nullptr);
  }

  app::ResourceTable& resources_;
  HttpSettings settings_;
  std::shared_ptr<Engine> engine_;
  std::shared_ptr<Table> table_ = std::make_shared<Table>();
};

}  // namespace

std::unique_ptr<app::Plugin> createHttpPlugin(app::ResourceTable& resources, HttpSettings settings) {
  return std::make_unique<HttpPlugin>(resources, std::move(settings));
}

// The cast is to a reference, so a plugin of another type throws std::bad_cast.
std::shared_ptr<Engine> engineOf(app::Plugin& plugin) { return dynamic_cast<HttpPlugin&>(plugin).engine(); }
// Gives the number of live tickets: a request and its body share one, so they count once.
std::size_t openResources(app::Plugin& plugin) { return dynamic_cast<HttpPlugin&>(plugin).open(); }

}  // namespace zuvo::plugins::http
