// The HTTP plugin's commands against a TLS server on loopback whose certificate comes from a
// test CA made for this run.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>

#include "plugin_access.hpp"
#include "test_server.hpp"
#include "zuvo/plugins/http.hpp"

namespace zuvo::plugins::http {
namespace {

using bridge::Bytes;
using bridge::CommandError;
using bridge::CommandResult;
using bridge::Json;
using enum bridge::ErrorCategory;

namespace fs = std::filesystem;

// A listener on a second loopback port that only counts the connections it is offered.
class Catcher {
 public:
  // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
  // back. If bind or listen fails, the port stays 0 and no thread starts, so a test checks port()
  // before it relies on the count.
  Catcher() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0) return;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms timeout brings the loop back to stop_ even when nobody connects; a plain
        // blocking accept would leave the destructor stuck in join.
        if (::poll(&p, 1, 20) <= 0) continue;
        if (const int client = ::accept(fd_, nullptr, nullptr); client >= 0) {
          // The count goes up before the close, so a client that has seen its connection end can
          // rely on being counted already.
          ++accepted_;
          ::close(client);
        }
      }
    });
  }
  ~Catcher() {
    // The flag is set and the thread joined before the descriptor closes, as the loop still polls
    // it until then.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] int accepted() const { return accepted_.load(); }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

// Percent-encodes everything but letters and digits, so a hostile URL survives as one query value:
// "\t@" becomes "%09%40". The unsigned char keeps bytes above 127 from becoming negative indexes
// into hex.
std::string queryEscaped(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// One CA directory and one server serve the whole suite, while each test gets a new plugin,
// resource table and scope. Requests go through the plugin's commands by name: fetch yields a
// request id, send trades it for the response head, and readAll drains the body under the id found
// in that head.
class HttpPluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    certDir_ = new std::string(fs::temp_directory_path() / ("zuvo-http-test-ca-" + std::to_string(::getpid())));
    const std::string command = "bash " ZUVO_MAKE_CA " " + *certDir_ + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    server_ = new TestServer(*certDir_);
    ASSERT_GT(server_->port(), 0);
  }
  static void TearDownTestSuite() {
    // The server goes first: its destructor waits for the node process to end, so the certificate
    // directory is removed only after that.
    delete server_;
    fs::remove_all(*certDir_);
    delete certDir_;
  }

  void SetUp() override { start(HttpSettings{*certDir_ + "/ca.pem"}); }

  void start(HttpSettings settings) {
    // The old plugin is destroyed while the table it was created with still exists; replacing the
    // table first would turn that order round. The member order, resources_ before plugin_, does
    // the same at the end of a test.
    plugin_.reset();
    resources_ = std::make_shared<app::ResourceTable>();
    plugin_ = createHttpPlugin(*resources_, std::move(settings));
    ASSERT_TRUE(plugin_->initialize(nullptr).has_value());
    commands_.clear();
    for (auto& c : plugin_->commands()) commands_.emplace(c.name, std::move(c));
    allowLocal();
  }

  // Assigns both lists afresh, so entries a test has pushed are gone after another start(). The
  // denied path also matches the allow pattern, which makes it a test that deny wins.
  void allowLocal() {
    scope_.allow = {Json{{"url", "https://localhost:" + std::to_string(server_->port()) + "/**"}}};
    scope_.deny = {Json{{"url", "https://localhost:" + std::to_string(server_->port()) + "/denied/**"}}};
  }

  // Gives both kinds of command one blocking form: a direct command returns its result from run, a
  // deferred one is started and its callback awaited. An unknown name throws from at().
  CommandResult call(const std::string& name, Json args) {
    const auto& command = commands_.at(name);
    bridge::Invocation inv;
    inv.plugin = "http";
    inv.command = name;
    inv.key = "plugin:http|" + name;
    inv.args = std::move(args);
    // The invocation gets the address of scope_, so a pattern that a test adds counts from its
    // next call without a restart.
    inv.scopes.command = {&scope_};
    if (command.execution != bridge::Execution::deferred) return command.run(inv);
    // The callback shares ownership of the promise because an answer may still arrive after the
    // wait below has given up and this frame is gone.
    auto promise = std::make_shared<std::promise<CommandResult>>();
    auto answer = promise->get_future();
    // A second set_value on a promise throws, so call_once lets the first answer through and drops
    // later ones.
    command.start(inv, [promise, once = std::make_shared<std::once_flag>()](CommandResult r) {
      std::call_once(*once, [&] { promise->set_value(std::move(r)); });
    });
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return bridge::fail(internal, "test: no answer");
    return answer.get();
  }

  // Builds the argument object of fetch. Headers are an array of name and value pairs, which
  // allows a name to repeat; data is null for no body or an array of byte values.
  static Json config(const std::string& url, std::string method = "GET", Json headers = Json::array(), Json data = nullptr) {
    return Json{{"clientConfig", {{"method", method}, {"url", url}, {"headers", headers}, {"data", data}}}};
  }

  // A refused fetch is recorded as a test failure and gives 0, so tests that expect a refusal use
  // call("fetch", ...) directly.
  std::uint64_t fetch(const Json& args) {
    auto rid = call("fetch", args);
    EXPECT_TRUE(rid.has_value()) << (rid ? "" : rid.error().message);
    return rid ? std::get<Json>(*rid).get<std::uint64_t>() : 0;
  }

  // Blocks until the response head or an error is there. A test that has to act in between runs it
  // on another thread.
  std::expected<Json, CommandError> send(std::uint64_t rid) {
    auto head = call("fetch_send", {{"rid", rid}});
    if (!head) return std::unexpected(head.error());
    return std::get<Json>(*head);
  }

  // Reads the body to its end; the chunk count goes to `chunks`.
  std::expected<std::string, CommandError> readAll(std::uint64_t bodyRid, std::size_t* chunks = nullptr) {
    std::string body;
    // The last byte of each reply is a flag, and 1 marks the end. Replies of "ab" and "c" with
    // flag 0, then a lone 1, give the body "abc" and a chunk count of 2, since n has not yet
    // counted the end reply.
    for (std::size_t n = 0;; ++n) {
      auto reply = call("fetch_read_body", {{"rid", bodyRid}});
      if (!reply) return std::unexpected(reply.error());
      const auto& bytes = std::get<Bytes>(*reply).data;
      if (bytes.empty()) return bridge::fail(internal, "test: reply without end flag");
      if (bytes.back() == 1) {
        if (chunks) *chunks = n;
        return body;
      }
      body.append(bytes.begin(), bytes.end() - 1);
    }
  }

  // Whether `holds` comes true within two seconds.
  template <typename Condition>
  static bool eventually(Condition holds) {
    // 400 rounds of 5 ms make the two seconds; time spent in the condition itself comes on top.
    for (int i = 0; i < 400; ++i) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Waits until the engine has let go of every transfer.
  bool settles(std::size_t live = 0) {
    // Transfers wind down on the engine's side after a command has answered, so the count is
    // polled rather than read once.
    return eventually([&] { return engineOf(*plugin_)->liveTransfers() == live; });
  }

  static std::string* certDir_;
  static TestServer* server_;
  std::shared_ptr<app::ResourceTable> resources_;
  std::unique_ptr<app::Plugin> plugin_;
  std::map<std::string, app::Command> commands_;
  acl::CommandScope scope_;
};

std::string* HttpPluginTest::certDir_ = nullptr;
TestServer* HttpPluginTest::server_ = nullptr;

TEST_F(HttpPluginTest, StatusesAndTheirBodies) {
  struct Case {
    int status;
    const char* text;
    bool hasBody;
  };
  // 204, 205 and 304 carry no body: their head has rid 0 and there is nothing to read or cancel.
  // The others must be read to the end, which frees their resource, or the count after the loop
  // would not be 0.
  for (const Case c : {Case{200, "OK", true}, Case{201, "Created", true}, Case{404, "Not Found", true},
                       Case{500, "Internal Server Error", true}, Case{204, "No Content", false},
                       Case{205, "Reset Content", false}, Case{304, "Not Modified", false}}) {
    SCOPED_TRACE(c.status);
    auto head = send(fetch(config(server_->url("/status/" + std::to_string(c.status)))));
    ASSERT_TRUE(head.has_value()) << head.error();
    EXPECT_EQ((*head)["status"], c.status);
    EXPECT_EQ((*head)["statusText"], c.text);
    EXPECT_EQ((*head)["url"], server_->url("/status/" + std::to_string(c.status)));
    if (c.hasBody) EXPECT_EQ(readAll((*head)["rid"].get<std::uint64_t>()).value_or("?"), "status " + std::to_string(c.status));
    else EXPECT_EQ((*head)["rid"], 0);
  }
  EXPECT_TRUE(settles());
  EXPECT_EQ(openResources(*plugin_), 0u);
}

TEST_F(HttpPluginTest, SendsMethodHeadersAndBodyAndReturnsEveryHeader) {
  const std::string payload = R"({"a":1})";
  Json data = Json::array();
  // The body travels as numbers, one per byte: the opening brace becomes 123.
  for (unsigned char ch : payload) data.push_back(ch);
  // The method is given in lower case on purpose; the server must see POST.
  auto head = send(fetch(config(server_->url("/echo"), "post",
                                Json::array({Json::array({"Content-Type", "application/json"}), Json::array({"X-Client", "zuvo-desktop"})}),
                                data)));
  ASSERT_TRUE(head.has_value()) << head.error();
  int cookies = 0;
  std::string one;
  for (const auto& pair : (*head)["headers"]) {
    // Both cookies must arrive as pairs of their own. Joining equal names into one value would
    // give a count of 1.
    if (pair[0] == "set-cookie") ++cookies;
    if (pair[0] == "x-one") one = pair[1];
  }
  EXPECT_EQ(cookies, 2);
  EXPECT_EQ(one, "1");
  const Json echoed = Json::parse(readAll((*head)["rid"].get<std::uint64_t>()).value_or("{}"));
  EXPECT_EQ(echoed["method"], "POST");
  EXPECT_EQ(echoed["body"], payload);
  EXPECT_EQ(echoed["headers"]["x-client"], "zuvo-desktop");
  EXPECT_EQ(echoed["headers"]["content-type"], "application/json");
}

TEST_F(HttpPluginTest, ChunkedBodyArrivesInPieces) {
  auto head = send(fetch(config(server_->url("/chunked?n=20"))));
  ASSERT_TRUE(head.has_value()) << head.error();
  std::size_t chunks = 0;
  auto body = readAll((*head)["rid"].get<std::uint64_t>(), &chunks);
  ASSERT_TRUE(body.has_value()) << body.error();
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += "part " + std::to_string(i) + ";";
  EXPECT_EQ(*body, expected);
  // The network may merge several parts into one reply, so the exact count is open; more than one
  // shows that the body was not held back until complete.
  EXPECT_GT(chunks, 1u);
}

TEST_F(HttpPluginTest, LargeBodyStreamsWithBoundedBuffer) {
  constexpr std::size_t mb = 64;
  auto head = send(fetch(config(server_->url("/large?mb=" + std::to_string(mb)))));
  ASSERT_TRUE(head.has_value()) << head.error();
  const auto rid = (*head)["rid"].get<std::uint64_t>();
  std::size_t total = 0;
  bool patternHolds = true;
  for (;;) {
    auto reply = call("fetch_read_body", {{"rid", rid}});
    ASSERT_TRUE(reply.has_value()) << reply.error();
    const auto& bytes = std::get<Bytes>(*reply).data;
    if (bytes.back() == 1) break;
    // Stops before the flag byte. The expected pattern restarts every 64 KiB: offset 65535 holds
    // 24 and offset 65536 holds 0. Because total carries the offset across replies, a lost,
    // repeated or swapped piece shows up as a mismatch.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
      patternHolds = patternHolds && bytes[i] == ((total + i) % (64 * 1024)) % 251;
    total += bytes.size() - 1;
  }
  EXPECT_EQ(total, mb << 20);
  EXPECT_TRUE(patternHolds);
  // Never more than the limit plus one network read is held for the page.
  EXPECT_LE(engineOf(*plugin_)->peakBufferedBytes(), (std::size_t{1} << 20) + (std::size_t{512} << 10));
}

TEST_F(HttpPluginTest, CancelMidBodyClosesTheConnectionAndFreesTheBody) {
  // The server's counters run on through the whole suite, so only growth over this value says
  // anything about this test.
  const int closedBefore = server_->closedStalls();
  auto head = send(fetch(config(server_->url("/stall"))));
  ASSERT_TRUE(head.has_value()) << head.error();
  const auto rid = (*head)["rid"].get<std::uint64_t>();
  auto first = call("fetch_read_body", {{"rid", rid}});
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(std::string(std::get<Bytes>(*first).data.begin(), std::get<Bytes>(*first).data.end() - 1), "first;");
  // A read that waits for bytes that never come is answered by the cancel.
  auto waiting = std::async(std::launch::async, [&] { return call("fetch_read_body", {{"rid", rid}}); });
  // Gives the other thread time to have its read waiting, so that the cancel meets a pending read
  // and not an id that is already gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(call("fetch_cancel_body", {{"rid", rid}}).has_value());
  auto late = waiting.get();
  ASSERT_FALSE(late.has_value());
  EXPECT_EQ(late.error(), (CommandError{cancelled, "Request cancelled"}));
  EXPECT_TRUE(settles());
  EXPECT_EQ(openResources(*plugin_), 0u);
  // The cancel removed the id itself, so a later read reports an unknown resource rather than a
  // cancelled one.
  EXPECT_EQ(call("fetch_read_body", {{"rid", rid}}).error(), (CommandError{notFound, "resource id " + std::to_string(rid) + " is invalid"}));
  EXPECT_TRUE(eventually([&] { return server_->closedStalls() > closedBefore; }));
}

TEST_F(HttpPluginTest, CancelBeforeTheAnswerRejectsTheSend) {
  const int hangsBefore = server_->hangsReceived();
  const auto rid = fetch(config(server_->url("/hang")));
  // The send blocks until it is answered, so it needs its own thread for the cancel to reach it.
  auto sending = std::async(std::launch::async, [&] { return send(rid); });
  // The cancel comes once the request is at the server, while the send waits for its answer: one
  // sooner would find the request not yet sent.
  ASSERT_TRUE(eventually([&] { return server_->hangsReceived() > hangsBefore; }));
  ASSERT_TRUE(call("fetch_cancel", {{"rid", rid}}).has_value());
  auto answer = sending.get();
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), (CommandError{cancelled, "Request cancelled"}));
  EXPECT_TRUE(settles());
}

TEST_F(HttpPluginTest, ConnectionRefused) {
  // Nothing listens on port 1 of loopback.
  const std::string url = "https://localhost:1/x";
  // Without this entry the scope would refuse the URL first, and the error would be denied instead
  // of unavailable.
  scope_.allow.push_back(Json{{"url", "https://localhost:1/**"}});
  auto answer = send(fetch(config(url)));
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().category, unavailable);
  EXPECT_TRUE(answer.error().message.starts_with("error sending request for url (" + url + ")")) << answer.error();
  EXPECT_TRUE(settles());
}

TEST_F(HttpPluginTest, ScopeRefusalsComeBeforeAnyConnection) {
  // One case each for a denied path, a foreign host, the wrong scheme on the right host and port,
  // and text that does not parse. All four get the same wording, with the URL as it was given.
  for (const std::string& url : {server_->url("/denied/x"), std::string("https://example.invalid/"),
                                "http://localhost:" + std::to_string(server_->port()) + "/status/200", std::string("not a url")}) {
    SCOPED_TRACE(url);
    auto rid = call("fetch", config(url));
    ASSERT_FALSE(rid.has_value());
    EXPECT_EQ(rid.error(), (CommandError{denied, "url not allowed on the configured scope: " + url}));
  }
  // Read at once, without settles(): a refused fetch must not have started a transfer at all.
  EXPECT_EQ(engineOf(*plugin_)->liveTransfers(), 0u);
}

TEST_F(HttpPluginTest, UrlsThatReadTwoWaysReachNoOtherHost) {
  Catcher catcher;
  ASSERT_GT(catcher.port(), 0);
  const std::string own = "localhost:" + std::to_string(server_->port());
  const std::string other = "127.0.0.1:" + std::to_string(catcher.port());
  const std::vector<std::string> hostile{
      "https://" + own + "\\@" + other + "/x",  "https://" + own + "@" + other + "/x",
      "https://" + own + ":@" + other + "/x",    "https://" + own + "%2F@" + other + "/x",
      "https://" + other + "#@" + own + "/x",    "https://" + other + "?@" + own + "/x",
      "https://" + own + "\t@" + other + "/x",   "https:/" + other + "/x",
      "https://" + own + "\\\\@" + other + "/x",
  };
  for (const std::string& url : hostile) {
    SCOPED_TRACE(url);
    auto direct = call("fetch", config(url));
    ASSERT_FALSE(direct.has_value());
    EXPECT_EQ(direct.error(), (CommandError{denied, "url not allowed on the configured scope: " + url}));
    // The same text as a redirect's Location goes through the same reading.
    auto redirected = send(fetch(config(server_->url("/redirect?code=302&to=" + queryEscaped(url)))));
    ASSERT_FALSE(redirected.has_value());
    EXPECT_EQ(redirected.error().category, denied);
    EXPECT_TRUE(redirected.error().message.starts_with("url not allowed on the configured scope: ")) << redirected.error();
  }
  // What the scope admits is where the client goes.
  auto admitted = send(fetch(config("https://LOCALHOST:" + std::to_string(server_->port()) + "/status/200")));
  // Host names ignore case, so LOCALHOST must match the pattern written with localhost.
  ASSERT_TRUE(admitted.has_value()) << admitted.error();
  EXPECT_EQ(readAll((*admitted)["rid"].get<std::uint64_t>()).value_or("?"), "status 200");
  EXPECT_EQ(catcher.accepted(), 0);
  // The catcher does see a connection that is meant for it.
  scope_.allow.push_back(Json{{"url", "https://" + other + "/**"}});
  // The catcher closes without speaking TLS, so the send fails, and by then the connection has
  // been counted. This shows that the 0 above was not due to a deaf listener.
  EXPECT_FALSE(send(fetch(config("https://" + other + "/x"))).has_value());
  EXPECT_EQ(catcher.accepted(), 1);
  EXPECT_TRUE(settles());
}

TEST_F(HttpPluginTest, RedirectsStayInsideTheScope) {
  const std::string inside = server_->url("/status/200");
  auto followed = send(fetch(config(server_->url("/redirect?code=302&to=" + inside))));
  ASSERT_TRUE(followed.has_value()) << followed.error();
  EXPECT_EQ((*followed)["status"], 200);
  // The head describes the last response, so its url is the redirect's target and not the address
  // first asked for.
  EXPECT_EQ((*followed)["url"], inside);
  EXPECT_EQ(readAll((*followed)["rid"].get<std::uint64_t>()).value_or("?"), "status 200");

  // Names under .invalid never resolve, so denied instead of unavailable shows that the scope is
  // checked before the target is looked up.
  for (const std::string& target : {server_->url("/denied/secret"), std::string("https://example.invalid/x")}) {
    SCOPED_TRACE(target);
    auto refused = send(fetch(config(server_->url("/redirect?code=307&to=" + target))));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (CommandError{denied, "url not allowed on the configured scope: " + target}));
  }
  EXPECT_TRUE(settles());
}

TEST_F(HttpPluginTest, TlsIsVerifiedWithoutTheTestCa) {
  // Starts the plugin again without the CA file. The server and its certificate are the same as
  // before, so the failure comes from trust alone.
  start(HttpSettings{});
  auto answer = send(fetch(config(server_->url("/status/200"))));
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().category, unavailable);
  EXPECT_TRUE(answer.error().message.starts_with("error sending request for url")) << answer.error();
}

TEST_F(HttpPluginTest, BadArgumentsAreRefused) {
  // In order: no clientConfig, a url that is a number, a line break inside a header value, a space
  // in the method, a byte value above 255, and a request to accept invalid certificates. Each must
  // fail in fetch itself, before anything is sent.
  for (const Json& args : {Json::object(), Json{{"clientConfig", {{"url", 5}}}},
                           config(server_->url("/"), "GET", Json::array({Json::array({"X-Bad", "a\r\nInjected: 1"})})),
                           config(server_->url("/"), "GE T"), config(server_->url("/"), "POST", Json::array(), Json::array({256})),
                           Json{{"clientConfig", {{"url", server_->url("/")}, {"danger", {{"acceptInvalidCerts", true}}}}}}}) {
    SCOPED_TRACE(args.dump());
    EXPECT_FALSE(call("fetch", args).has_value());
  }
  EXPECT_EQ(call("fetch_send", {{"rid", 999}}).error(), (CommandError{notFound, "resource id 999 is invalid"}));
  EXPECT_EQ(call("fetch_read_body", {{"rid", 999}}).error(), (CommandError{notFound, "resource id 999 is invalid"}));
  EXPECT_EQ(call("fetch_cancel_body", {{"rid", 999}}).error(), (CommandError{notFound, "resource id 999 is invalid"}));
}

TEST_F(HttpPluginTest, UnreadBodiesStayBounded) {
  HttpSettings settings{*certDir_ + "/ca.pem"};
  settings.maxOpenTransfers = 8;
  start(settings);
  std::vector<std::uint64_t> bodies;
  for (int i = 0; i < 30; ++i) {
    // 4 MiB is more than the engine buffers for one body, so an unread transfer cannot finish by
    // itself and keeps its place until it is let go.
    auto head = send(fetch(config(server_->url("/large?mb=4"))));
    ASSERT_TRUE(head.has_value()) << head.error();
    bodies.push_back((*head)["rid"].get<std::uint64_t>());  // dropped without a read
    // Opening beyond the limit succeeds at the cost of older bodies: with 30 opened and 8 kept, at
    // least 22 have been dropped by the end.
    EXPECT_LE(openResources(*plugin_), 8u);
  }
  EXPECT_LE(engineOf(*plugin_)->liveTransfers(), 8u);
  // The newest body still reads; the oldest was let go.
  EXPECT_EQ(readAll(bodies.back()).value_or("").size(), std::size_t{4} << 20);
  EXPECT_EQ(call("fetch_read_body", {{"rid", bodies.front()}}).error().message,
            "resource id " + std::to_string(bodies.front()) + " is invalid");
}

}  // namespace
}  // namespace zuvo::plugins::http
