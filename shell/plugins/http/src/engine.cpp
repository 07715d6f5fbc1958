/*
 * Runs HTTP transfers on one network thread around a libcurl multi handle. Calls from other
 * threads become operations in a locked queue; the loop runs them, lets libcurl work and then
 * handles the finished transfers. A transfer is created, sent and read, in that order. libcurl's
 * header callback delivers the head of the final answer, its body callback fills a buffer that
 * reads empty, and a full buffer pauses the transfer. Only the network thread touches the transfer
 * map, so the map needs no lock.
 */
#include "engine.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "zuvo/curl/global.hpp"
#include "zuvo/curl/ptr.hpp"
#include "zuvo/fatal/hook.hpp"

namespace zuvo::plugins::http {
namespace {

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// CR and LF are cut from the end only, where libcurl leaves the line ending of a header line.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

std::expected<std::string, std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot read certificate file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using bridge::CommandError;
using enum bridge::ErrorCategory;

CommandError sendFailure(const std::string& url, std::string_view why) {
  return {unavailable, "error sending request for url (" + url + "): " + std::string(why)};
}

std::unexpected<CommandError> cancelledFailure() { return bridge::fail(cancelled, std::string(kCancelledText)); }

}  // namespace

// One request from create until it is erased. libcurl holds raw pointers to this object, its
// request body, error text and header list, so it must keep its address once configure has run. It
// is unsent while easy is empty, has its head once headDelivered is set, and is freed by the loop
// once drained.
struct Transfer {
  std::uint64_t id = 0;
  Engine::State* state = nullptr;
  Request request;
  acl::HttpScope scope;
  // Where the transfer connects: the scope's own reading, handed to libcurl as its parsed handle.
  std::optional<acl::HttpTarget> target;
  std::string url;
  // Counts down along a chain: starting at 1, the first redirect is followed and the second one
  // fails.
  std::uint32_t redirectsLeft = 20;
  bool followRedirects = true;
  // The header list must outlive the easy handle that points at it.
  curl::HeaderListPtr headerList;
  curl::EasyPtr easy;
  // Emptied before each start, so onDone can tell whether libcurl wrote a reason.
  char errorText[CURL_ERROR_SIZE] = {};
  bool inMulti = false;

  std::string statusText;
  std::vector<Header> headers;
  bool redirecting = false;
  bool headDelivered = false;
  HeadCallback onHead;

  // Unread bytes start at offset: 600 bytes with offset 256 leave 344 to read.
  std::string buffer;
  std::size_t offset = 0;
  bool paused = false;
  // The transfer ended well, though bytes may still wait in the buffer.
  bool finished = false;
  bool drained = false;  // its end or failure has been delivered: free it
  // An error that came after the head; reads report it once the buffered bytes are gone.
  std::optional<bridge::CommandError> failure;
  ChunkCallback onChunk;

  [[nodiscard]] std::size_t buffered() const { return buffer.size() - offset; }
};

// Shared by the engine object and its thread. The mutex guards ops and stopping; the counters are
// atomic because other threads read them.
struct Engine::State {
  EngineSettings settings;
  std::string caBundle;  // empty: curl's own default store
  curl::MultiPtr multi;
  std::mutex mutex;
  std::deque<std::function<void()>> ops;
  bool stopping = false;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;  // network thread only
  std::atomic<std::uint64_t> nextId{1};
  std::atomic<std::size_t> live{0};
  std::atomic<std::size_t> peak{0};
  std::thread thread;

  // Callable from any thread; once stopping is set the operation is dropped without being run.
  // libcurl remembers a wakeup, so a poll that begins just after it returns at once and the
  // operation does not wait out the timeout.
  void post(std::function<void()> op) {
    {
      std::lock_guard lock(mutex);
      if (stopping) return;
      ops.push_back(std::move(op));
    }
    curl_multi_wakeup(multi.get());
  }

  Transfer* find(std::uint64_t id) {
    const auto it = transfers.find(id);
    return it == transfers.end() ? nullptr : it->second.get();
  }

  // Detaches the easy handle before freeing it, as libcurl requires. Code inside a libcurl
  // callback, or with a caller still using the Transfer, must set drained instead and leave the
  // erasing to the loop.
  void erase(std::uint64_t id) {
    const auto it = transfers.find(id);
    if (it == transfers.end()) return;
    if (it->second->inMulti) curl_multi_remove_handle(multi.get(), it->second->easy.get());
    transfers.erase(it);
    live.fetch_sub(1);
  }

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
  std::expected<void, std::string> configure(Transfer& t);
  void deliverHead(Transfer& t, long status);
  void deliverRead(Transfer& t);
  void failHead(Transfer& t, bridge::CommandError error);
  void onDone(Transfer& t, CURLcode result);
  void follow(Transfer& t);
  void loop();
};

// libcurl calls this for each header line of each response, informational ones included. A status
// line starts a new block and throws away the previous one; the blank line closes the block and
// decides whether it is the final head.
std::size_t Engine::State::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (line.starts_with("HTTP/")) {
    t.headers.clear();
    t.statusText.clear();
    t.redirecting = false;
    const auto first = line.find(' ');
    // "HTTP/1.1 404 Not Found" gives "Not Found"; a line that ends after the status code leaves
    // the text empty.
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos) t.statusText = std::string(trim(line.substr(second + 1)));
    return length;
  }
  const std::string_view text = trim(line);
  if (text.empty()) {
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200 && status != 101) return length;  // informational, more follows
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // A redirect status without a Location, or with following switched off, is delivered like an
    // ordinary answer.
    const bool hasLocation = std::ranges::any_of(t.headers, [](const Header& h) { return lowerCase(h.first) == "location"; });
    if (redirect && hasLocation && t.followRedirects) {
      // Following waits for onDone, because the handle cannot be replaced inside its own callback.
      // Until then the flag holds this head back and makes onBody discard the body.
      t.redirecting = true;
      return length;
    }
    t.state->deliverHead(t, status);
    return length;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !t.headers.empty()) {
    t.headers.back().second += " " + std::string(text);  // a folded line continues the last value
    return length;
  }
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return length;
  t.headers.emplace_back(std::string(trim(text.substr(0, colon))), std::string(trim(text.substr(colon + 1))));
  return length;
}

std::size_t Engine::State::onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (t.redirecting) return length;
  // The check comes before the append, so the buffer may pass the limit by one piece from libcurl.
  if (t.buffered() >= t.state->settings.bufferLimit) {
    t.paused = true;
    return CURL_WRITEFUNC_PAUSE;  // curl hands the same bytes again once resumed
  }
  // Bytes already read are cut off only when they make up at least half the buffer, so a cut never
  // moves more than it removes: at 1000 bytes with offset 500 it moves 500.
  if (t.offset > 0 && t.offset >= t.buffer.size() / 2) {
    t.buffer.erase(0, t.offset);
    t.offset = 0;
  }
  t.buffer.append(data, length);
  std::size_t seen = t.state->peak.load();
  // A failed exchange reloads seen, so the loop ends once the stored peak is at least this
  // transfer's count.
  while (t.buffered() > seen && !t.state->peak.compare_exchange_weak(seen, t.buffered())) {
  }
  t.state->deliverRead(t);
  return length;
}

// Builds a fresh easy handle for the current target and adds it to the multi handle. It runs for
// the first request and again for each redirect, so no option of one hop carries over to the next;
// connections can still be reused, since the multi handle keeps them.
std::expected<void, std::string> Engine::State::configure(Transfer& t) {
  if (t.inMulti) {
    curl_multi_remove_handle(multi.get(), t.easy.get());
    t.inMulti = false;
  }
  // The old handle is freed here, before the header list it points at is replaced further down.
  t.easy.reset(curl_easy_init());
  if (!t.easy) return std::unexpected(std::string("out of memory"));
  CURL* h = t.easy.get();
  curl_easy_setopt(h, CURLOPT_CURLU, t.target->handle());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // Redirects are followed here, one by one, so each target is checked against the scope.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // TLS is always verified.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caBundle.empty()) {
    // With NOCOPY libcurl reads caBundle in place, so the text must stay unchanged while transfers
    // run.
    curl_blob blob{caBundle.data(), caBundle.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
  }
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorText);
  t.errorText[0] = 0;
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &State::onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &State::onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  if (t.request.connectTimeoutMs) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(*t.request.connectTimeoutMs));

  const std::string& method = t.request.method;
  const auto& body = t.request.body;
  // A GET with a body takes the last branch, where the method name is set separately from the
  // body.
  if (method == "GET" && body.empty()) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "POST" || !body.empty() || method == "PUT" || method == "PATCH") {
      // libcurl does not copy the body, so request.body must stay untouched while the transfer
      // runs; follow clears it only after the handle has left the multi handle. The explicit size
      // allows zero bytes in the data.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
    }
  }

  // An Expect header without a value stops libcurl from asking for "100 Continue" and waiting
  // before it sends a larger body.
  curl_slist* list = curl_slist_append(nullptr, "Expect:");
  for (const auto& [name, value] : t.request.headers) {
    if (lowerCase(name) == "content-length") continue;  // curl counts the body itself
    // libcurl reads "Name:" with nothing after it as an order to leave the header out; "Name;"
    // sends it empty.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    if (auto* next = curl_slist_append(list, line.c_str())) list = next;
  }
  t.headerList.reset(list);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
  // Leads the loop from a finished handle back to its Transfer.
  curl_easy_setopt(h, CURLOPT_PRIVATE, &t);

  t.headers.clear();
  t.statusText.clear();
  t.redirecting = false;
  if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) return std::unexpected(std::string("cannot start the transfer"));
  t.inMulti = true;
  return {};
}

// Takes effect once per transfer. The callback is moved out and its slot reset before the call,
// because a moved-from std::function is in an unspecified state.
void Engine::State::deliverHead(Transfer& t, long status) {
  if (t.headDelivered) return;
  t.headDelivered = true;
  if (!t.onHead) return;
  auto done = std::move(t.onHead);
  t.onHead = nullptr;
  done(Head{status, t.statusText, t.url, t.headers});
}

// Ends a transfer that has no head to give. It only marks the transfer, since callers still hold
// the reference; the loop erases it at the end of the same turn.
void Engine::State::failHead(Transfer& t, CommandError error) {
  t.drained = true;
  if (!t.onHead) return;
  auto done = std::move(t.onHead);
  t.onHead = nullptr;
  done(std::unexpected(std::move(error)));
}

// Answers a pending read with bytes, the failure or the end, or leaves it pending. Buffered bytes
// go first, so nothing received is lost: a finished body of 300 KiB, read in chunks of 256 KiB,
// gives 256 KiB, then 44 KiB, then an empty chunk marked as the end.
void Engine::State::deliverRead(Transfer& t) {
  if (!t.onChunk) return;
  auto done = std::move(t.onChunk);
  t.onChunk = nullptr;
  if (t.buffered() > 0) {
    const std::size_t n = std::min(t.buffered(), settings.maxChunk);
    Chunk chunk;
    chunk.bytes.assign(t.buffer.begin() + static_cast<std::ptrdiff_t>(t.offset),
                       t.buffer.begin() + static_cast<std::ptrdiff_t>(t.offset + n));
    t.offset += n;
    if (t.offset == t.buffer.size()) {
      t.buffer.clear();
      t.offset = 0;
    }
    done(std::move(chunk));
    return;
  }
  if (t.failure) {
    t.drained = true;
    done(std::unexpected(*t.failure));
    return;
  }
  if (t.finished) {
    t.drained = true;
    done(Chunk{{}, true});
    return;
  }
  t.onChunk = std::move(done);  // nothing yet: answered when bytes arrive
}

// Starts the next hop in the same Transfer, so the waiting send callback simply keeps waiting. The
// new URL must pass the scope of the original call before anything is sent to it.
void Engine::State::follow(Transfer& t) {
  char* target = nullptr;
  long status = 0;
  curl_easy_getinfo(t.easy.get(), CURLINFO_REDIRECT_URL, &target);
  curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (target == nullptr) return failHead(t, sendFailure(t.url, "invalid redirect location"));
  const std::string next(target);
  if (t.redirectsLeft == 0) return failHead(t, sendFailure(t.url, "too many redirects"));
  auto allowed = t.scope.check(next);
  if (!allowed) return failHead(t, {denied, allowed.error()});
  auto& req = t.request;
  // 303 turns every method but HEAD into GET, 301 and 302 do so for POST alone, and 307 and 308
  // repeat the method and body. Headers that describe the dropped body go with it.
  if ((status == 303 && req.method != "HEAD") || ((status == 301 || status == 302) && req.method == "POST")) {
    req.method = "GET";
    req.body.clear();
    std::erase_if(req.headers, [](const Header& h) {
      const auto n = lowerCase(h.first);
      return n == "content-type" || n == "content-encoding" || n == "content-language" || n == "content-location";
    });
  }
  // Credentials stay with the origin they were meant for.
  if (allowed->origin() != t.target->origin())
    std::erase_if(req.headers, [](const Header& h) { return lowerCase(h.first) == "authorization"; });
  --t.redirectsLeft;
  t.target = std::move(*allowed);
  t.url = t.target->text();
  if (auto started = configure(t); !started) failHead(t, sendFailure(t.url, started.error()));
}

// A failure before the head answers the send; a later one is stored for the reads. After success,
// redirecting is tested first, because in that case the head was deliberately held back.
void Engine::State::onDone(Transfer& t, CURLcode result) {
  curl_multi_remove_handle(multi.get(), t.easy.get());
  t.inMulti = false;
  if (result != CURLE_OK) {
    const std::string why = t.errorText[0] != 0 ? std::string(t.errorText) : curl_easy_strerror(result);
    if (!t.headDelivered) return failHead(t, sendFailure(t.url, why));
    t.failure = CommandError{unavailable, "error reading a response body from url (" + t.url + "): " + why};
    return deliverRead(t);
  }
  if (t.redirecting) return follow(t);
  if (!t.headDelivered) {
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // If no blank line closed a header block, the send is still waiting and gets its answer here.
    deliverHead(t, status);
  }
  t.finished = true;
  deliverRead(t);
}

// Each turn runs the queued operations, drives libcurl, handles finished transfers, frees the
// drained ones and then sleeps. Freeing comes last, when no callback or operation is using a
// Transfer.
void Engine::State::loop() {
  fatal::setCurrentThreadName("http");
  for (;;) {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      // After the swap the operations run without the lock, so a callback may post again; what it
      // posts waits for the next turn.
      batch.swap(ops);
    }
    for (auto& op : batch) op();
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // The result is passed by value because onDone removes the handle, which makes msg invalid.
      if (t != nullptr) onDone(*t, msg->data.result);
    }
    // The ids are gathered first because erase changes the map being walked.
    std::vector<std::uint64_t> done;
    for (const auto& [id, t] : transfers)
      if (t->drained) done.push_back(id);
    for (auto id : done) erase(id);
    // Sleeps until there is network activity, a libcurl timer is due or a wakeup comes, for one
    // second at most.
    curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
  }
  // Closing down: nobody waits for these answers any more.
  while (!transfers.empty()) erase(transfers.begin()->first);
}

// Fails if the extra authority cannot be read or libcurl gives no multi handle. An unreadable
// system store is tolerated and leaves the extra authority alone in the bundle.
std::expected<std::shared_ptr<Engine>, std::string> Engine::start(EngineSettings settings) {
  curl::initializeOnce();
  auto state = std::make_shared<State>();
  state->settings = std::move(settings);
  if (state->settings.extraCaFile) {
    // The system's store plus exactly this one authority.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const std::string systemFile = info && info->cainfo ? info->cainfo : "/etc/ssl/certs/ca-certificates.crt";
    auto system = readFile(systemFile);
    auto extra = readFile(*state->settings.extraCaFile);
    if (!extra) return std::unexpected(extra.error());
    state->caBundle = (system ? *system + "\n" : std::string()) + *extra;
  }
  state->multi.reset(curl_multi_init());
  if (!state->multi) return std::unexpected(std::string("cannot start the HTTP client"));
  // The network thread shares the state, so it may outlive the engine object by a moment.
  state->thread = std::thread([state] { state->loop(); });
  return std::shared_ptr<Engine>(new Engine(std::move(state)));
}

// Queued operations are dropped and their callbacks are not called. A callback may release the
// last reference to the engine, and then this runs on the network thread, which cannot join itself
// and is detached; its own hold on the state keeps that valid until the loop ends.
Engine::~Engine() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->ops.clear();
  }
  curl_multi_wakeup(state_->multi.get());
  if (state_->thread.get_id() == std::this_thread::get_id()) state_->thread.detach();
  else if (state_->thread.joinable()) state_->thread.join();
}

std::uint64_t Engine::create(Request request, acl::HttpScope scope, acl::HttpTarget target) {
  const std::uint64_t id = state_->nextId.fetch_add(1);
  // Counted on the caller's thread, so the number includes transfers still in the queue.
  state_->live.fetch_add(1);
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->state = state_.get();
  t->url = target.text();
  t->target = std::move(target);
  // A limit of 0 switches following off, so a redirect reaches the page as the answer.
  t->followRedirects = !request.maxRedirections || *request.maxRedirections > 0;
  t->redirectsLeft = request.maxRedirections.value_or(20);
  t->request = std::move(request);
  t->scope = std::move(scope);
  // std::function needs a copyable callable, hence the shared_ptr around the Transfer. The state
  // is captured as a raw pointer because the queue lives inside it, and a shared pointer would
  // form a cycle.
  state_->post([state = state_.get(), t = std::shared_ptr<Transfer>(std::move(t))]() mutable {
    const auto key = t->id;
    state->transfers.emplace(key, std::make_unique<Transfer>(std::move(*t)));
    auto& stored = *state->transfers[key];
    stored.state = state;
  });
  return id;
}

// Operations run in the order they were posted, so the transfer is already in the map unless it
// has been erased since.
void Engine::send(std::uint64_t id, HeadCallback done) {
  state_->post([state = state_.get(), id, done = std::move(done)]() mutable {
    Transfer* t = state->find(id);
    if (t == nullptr) return done(cancelledFailure());
    if (t->onHead || t->easy) return done(bridge::fail(invalidInput, "the request was already sent"));
    t->onHead = std::move(done);
    if (auto started = state->configure(*t); !started) state->failHead(*t, sendFailure(t->url, started.error()));
  });
}

// Only one read may wait at a time, and only after the head.
void Engine::read(std::uint64_t id, ChunkCallback done) {
  state_->post([state = state_.get(), id, done = std::move(done)]() mutable {
    Transfer* t = state->find(id);
    if (t == nullptr || t->drained) return done(cancelledFailure());
    if (!t->headDelivered) return done(bridge::fail(invalidInput, "the response has not arrived yet"));
    if (t->onChunk) return done(bridge::fail(invalidInput, "a read of this body is already pending"));
    t->onChunk = std::move(done);
    state->deliverRead(*t);
    // Resuming below half the limit avoids a pause after every small read. With 1 MiB buffered and
    // 256 KiB chunks, 768 and 512 KiB remain after two reads, and the third, leaving 256 KiB,
    // resumes.
    if (t->paused && t->buffered() < state->settings.bufferLimit / 2 && t->inMulti) {
      // Cleared before the call, since libcurl may hand over held bytes inside it and onBody may
      // pause again.
      t->paused = false;
      curl_easy_pause(t->easy.get(), CURLPAUSE_CONT);
    }
  });
}

// Waiting callbacks are answered before the transfer is erased. They may give up the last hold on
// it and so post a second cancel, which finds no such id and does nothing.
void Engine::cancel(std::uint64_t id) {
  state_->post([state = state_.get(), id] {
    Transfer* t = state->find(id);
    if (t == nullptr) return;
    if (t->onHead) std::exchange(t->onHead, nullptr)(cancelledFailure());
    if (t->onChunk) std::exchange(t->onChunk, nullptr)(cancelledFailure());
    state->erase(id);
  });
}

std::size_t Engine::liveTransfers() const { return state_->live.load(); }
std::size_t Engine::peakBufferedBytes() const { return state_->peak.load(); }

}  // namespace zuvo::plugins::http
