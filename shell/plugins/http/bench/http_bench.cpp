// Requests per second and body throughput through the HTTP plugin's commands, each as a ratio
// against plain libcurl to the same loopback TLS server in the same run (the plugin's own cost:
// its thread hand-offs, resource table and chunked reads).
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <string>

#include "test_server.hpp"
#include "zuvo/plugins/http.hpp"

namespace {

using namespace zuvo;
using bridge::CommandResult;
using bridge::Json;
using Clock = std::chrono::steady_clock;

// Drives the plugin as a page would: finds a command by name, runs it under one scope and waits
// for the answer. Members are destroyed in reverse order, so the commands, which point into the
// plugin, go before it, and the plugin goes before the resource table it refers to.
struct Plugin {
  // Held by shared_ptr because the plugin calls weak_from_this on the table.
  std::shared_ptr<app::ResourceTable> resources = std::make_shared<app::ResourceTable>();
  std::unique_ptr<app::Plugin> plugin;
  std::map<std::string, app::Command> commands;
  acl::CommandScope scope;

  CommandResult call(const std::string& name, Json args) {
    bridge::Invocation inv;
    inv.args = std::move(args);
    inv.scopes.command = {&scope};
    const auto& command = commands.at(name);
    if (command.execution != bridge::Execution::deferred) return command.run(inv);
    // A deferred command answers on the network thread, so the caller blocks on a future. The
    // promise is shared because std::promise cannot be copied, while a completion may be.
    auto promise = std::make_shared<std::promise<CommandResult>>();
    auto answer = promise->get_future();
    command.start(inv, [promise](CommandResult r) { promise->set_value(std::move(r)); });
    return answer.get();
  }

  // One whole request; the body's size.
  std::size_t get(const std::string& url) {
    // fetch only registers the request; fetch_send starts it and gives the rid of the body.
    auto rid = call("fetch", {{"clientConfig", {{"method", "GET"}, {"url", url}, {"headers", Json::array()}, {"data", nullptr}}}});
    if (!rid) std::abort();
    auto head = call("fetch_send", {{"rid", std::get<Json>(*rid)}});
    if (!head) std::abort();
    const auto body = std::get<Json>(*head)["rid"];
    std::size_t size = 0;
    for (;;) {
      auto chunk = call("fetch_read_body", {{"rid", body}});
      if (!chunk) std::abort();
      const auto& bytes = std::get<bridge::Bytes>(*chunk).data;
      // The last byte of a piece is a flag: 0 for more to come, 1 for the end, which arrives
      // without body bytes. A piece of 262145 bytes therefore adds 262144.
      if (bytes.back() == 1) return size;
      size += bytes.size() - 1;
    }
  }
};

std::size_t countBytes(char*, std::size_t size, std::size_t n, void* total) {
  *static_cast<std::size_t*>(total) += size * n;
  // Returning less than was offered would make libcurl fail the transfer.
  return size * n;
}

struct Curl {
  CURL* h = curl_easy_init();
  std::string ca;
  explicit Curl(std::string caFile) : ca(std::move(caFile)) {}
  ~Curl() { curl_easy_cleanup(h); }
  // The handle is kept between calls so its connection can be reused, but the write target is set
  // again because total is a new local each time.
  std::size_t get(const std::string& url) {
    std::size_t total = 0;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, countBytes);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &total);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    if (curl_easy_perform(h) != CURLE_OK) std::abort();
    return total;
  }
};

template <class F>
double seconds(F f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string certs = fs::temp_directory_path() / ("zuvo-http-bench-ca-" + std::to_string(::getpid()));
  if (std::system(("bash " ZUVO_MAKE_CA " " + certs + " >/dev/null").c_str()) != 0) return 1;
  int status = 0;
  {
    // This block ends before the certificates are removed, so the server and the plugin are gone
    // by then.
    plugins::http::TestServer server(certs);
    Plugin p;
    p.plugin = plugins::http::createHttpPlugin(*p.resources, plugins::http::HttpSettings{certs + "/ca.pem"});
    if (!p.plugin->initialize(nullptr)) return 1;
    for (auto& c : p.plugin->commands()) p.commands.emplace(c.name, std::move(c));
    p.scope.allow = {Json{{"url", "https://localhost:" + std::to_string(server.port()) + "/**"}}};
    Curl curl(certs + "/ca.pem");

    constexpr int requests = 500;
    const std::string small = server.url("/status/200");
    // One untimed request on each side opens the connection, which keeps the first TLS handshake
    // out of the timing.
    p.get(small);
    curl.get(small);
    const double pluginSmall = seconds([&] { for (int i = 0; i < requests; ++i) p.get(small); });
    const double curlSmall = seconds([&] { for (int i = 0; i < requests; ++i) curl.get(small); });
    // If the plugin took 0.5 s and libcurl 0.4 s, the rates would be 1000 and 1250 and the ratio
    // 0.80.
    std::printf("requests/s   plugin %8.0f   libcurl %8.0f   ratio %.2f\n", requests / pluginSmall, requests / curlSmall,
                curlSmall / pluginSmall);

    constexpr std::size_t mb = 128;
    const std::string large = server.url("/large?mb=" + std::to_string(mb));
    std::size_t got = 0;
    const double pluginLarge = seconds([&] { got = p.get(large); });
    const double curlLarge = seconds([&] { got += curl.get(large); });
    // Both downloads must be complete: 128 << 20 is 134217728 bytes, so got has to be 268435456.
    status = got == 2 * (mb << 20) ? 0 : 1;
    std::printf("body MB/s    plugin %8.1f   libcurl %8.1f   ratio %.2f\n", mb / pluginLarge, mb / curlLarge,
                curlLarge / pluginLarge);
  }
  fs::remove_all(certs);
  return status;
}
