/*
 * Gives the page two commands: one looks for a newer release, the other fetches and installs it.
 * The check asks the configured endpoints in order and stores what it finds in the resource table;
 * the page gets back a `rid`, which it must hand to the install command. That command downloads
 * the package into memory and has its signature verified before the executable is replaced. Both
 * read the endpoints and key that initialize stores, so initialize has to run first.
 */
#include "zuvo/plugins/updater.hpp"

#include <atomic>
#include <iostream>

#include "feed.hpp"
#include "install.hpp"
#include "minisign.hpp"
#include "network.hpp"
#include "zuvo/app/channel.hpp"
#include "zuvo/bridge/args.hpp"

namespace zuvo::plugins::updater {
namespace {

using bridge::CommandResult;
using bridge::fail;
using bridge::Invocation;
using bridge::Json;
using enum bridge::ErrorCategory;

// Far above any release of the program; a feed that sends more is refused, not obeyed.
constexpr std::size_t kMaxPackageBytes = std::size_t{512} << 20;
// 1 MiB for a feed's answer, against 512 MiB for a package; transfer() passes either one on as
// maxBytes.
constexpr std::size_t kMaxFeedBytes = std::size_t{1} << 20;

// A release the check found, held for the page as a resource until it installs it.
struct Update {
  Release release;
  std::string currentVersion;
  // Atomic because two install commands with the same rid may overlap on the task pool.
  std::atomic<bool> downloading{false};
};

// Clears the flag on every return from downloadAndInstall, so a failed attempt can be repeated
// with the same rid. It holds only a reference: the Update must outlive it.
struct DownloadingMark {
  std::atomic<bool>& flag;
  ~DownloadingMark() { flag = false; }
};

class UpdaterPlugin final : public app::Plugin {
 public:
  UpdaterPlugin(app::ResourceTable& resources, app::WindowRegistry& windows, UpdaterOptions options)
      : resources_(resources), windows_(windows), options_(std::move(options)) {}

  std::string_view name() const override { return "updater"; }

  // A malformed entry does not keep the program from starting: the check answers with it.
  app::Status initialize(const Json& settings) override {
    // Settings of the wrong type are skipped without an error, and so are endpoints that are not
    // strings.
    if (settings.is_object()) {
      if (const auto it = settings.find("endpoints"); it != settings.end() && it->is_array())
        for (const auto& endpoint : *it)
          if (endpoint.is_string()) endpoints_.push_back(endpoint.get<std::string>());
      if (const auto it = settings.find("pubkey"); it != settings.end() && it->is_string()) {
        // The setting is base64 over the key file's text, so this decoding comes before the one
        // parsePublicKey does on the key line inside.
        auto file = decodeBase64(it->get<std::string>());
        auto key = file ? parsePublicKey(*file)
                        : std::expected<PublicKey, std::string>(std::unexpected(std::string("the update public key is not base64")));
        if (key) publicKey_ = *key;
        else keyProblem_ = key.error();
      }
    }
    // From here on either publicKey_ holds a key or keyProblem_ holds the reason, which
    // downloadAndInstall reports.
    if (!publicKey_ && keyProblem_.empty()) keyProblem_ = "no update public key is configured";
    return {};
  }

  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    // Both lambdas capture `this`, so the plugin must outlive the commands it hands out.
    out.push_back({.name = "check", .execution = bridge::Execution::taskPool,
                   .run = [this](Invocation&) -> CommandResult { return check(); }});
    out.push_back({.name = "download_and_install", .execution = bridge::Execution::taskPool,
                   .run = [this](Invocation& inv) -> CommandResult { return downloadAndInstall(inv); }});
    return out;
  }

 private:
  TransferOptions transfer(std::size_t maxBytes) const { return TransferOptions{options_.caFile, maxBytes}; }

  CommandResult check() {
    if (endpoints_.empty()) return fail(unavailable, "no update endpoint is configured");
    const auto current = parseVersion(options_.currentVersion);
    if (!current) return fail(internal, "the running version is not a version: " + options_.currentVersion);
    std::string lastError;
    // A failed transfer or an odd status moves on to the next endpoint; the first 200 or 204
    // settles the matter. With answers 500 then 204 the result is null and the 500 is forgotten.
    for (const auto& endpoint : endpoints_) {
      auto answer = fetchFeed(endpoint, transfer(kMaxFeedBytes));
      if (!answer) {
        lastError = answer.error();
        continue;
      }
      if (answer->status == 204) return Json(nullptr);
      if (answer->status != 200) {
        lastError = "the update feed " + endpoint + " answered " + std::to_string(answer->status);
        continue;
      }
      auto release = parseRelease(answer->body);
      if (!release) return fail(unavailable, release.error());
      // Dereferencing without a test relies on parseRelease refusing a release whose version does
      // not parse. An equal or older version counts as no update.
      if (!isNewer(*parseVersion(release->version), *current)) return Json(nullptr);
      auto update = std::make_shared<Update>();
      update->release = std::move(*release);
      update->currentVersion = options_.currentVersion;
      Json handle{{"currentVersion", update->currentVersion},
                  {"version", update->release.version},
                  {"date", update->release.date ? Json(*update->release.date) : Json(nullptr)},
                  {"body", update->release.notes ? Json(*update->release.notes) : Json(nullptr)},
                  {"rawJson", update->release.raw}};
      // Added last, since the move empties `update` and the handle above still reads from it.
      handle["rid"] = resources_.add(std::move(update));
      return handle;
    }
    return fail(unavailable, lastError);
  }

  CommandResult downloadAndInstall(Invocation& inv) {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return std::unexpected(rid.error());
    auto channelId = bridge::unsignedArg(inv.args, "onEvent");
    if (!channelId) return std::unexpected(channelId.error());
    auto update = resources_.get<Update>(*rid);
    if (!update) return std::unexpected(bridge::invalidResource(*rid));
    // exchange returns the old value, so one caller gets through. The mark must come after this
    // line, or a refused second call would clear the first one's flag.
    if (update->downloading.exchange(true)) return fail(invalidInput, "this update is already being downloaded");
    DownloadingMark mark{update->downloading};
    if (!publicKey_) return fail(internal, "the update was not installed: " + keyProblem_);

    // The callbacks hold this channel by reference, so it has to stay alive until downloadPackage
    // returns.
    const app::Channel channel(windows_, inv.webviewLabel, *channelId);
    DownloadCallbacks callbacks{
        .started =
            [&channel](std::optional<std::uint64_t> length) {
              Json data = Json::object();
              if (length) data["contentLength"] = *length;
              channel.send(Json{{"event", "Started"}, {"data", std::move(data)}});
            },
        .chunk = [&channel](std::size_t n) { channel.send(Json{{"event", "Progress"}, {"data", {{"chunkLength", n}}}}); },
    };
    auto package = downloadPackage(update->release.url, transfer(kMaxPackageBytes), callbacks);
    if (!package) return fail(unavailable, package.error());
    // Tells the page that the bytes have arrived, not that they are installed: verification
    // follows and can still fail the command.
    channel.send(Json{{"event", "Finished"}});

    // Nothing unverified goes further: the downloaded bytes are dropped on any refusal.
    auto signature = decodeBase64(update->release.signature);
    if (!signature) return fail(unavailable, "the update was not installed: its signature is not base64");
    // A view into `package`, not a copy; the string must stay unchanged until installVerified
    // returns.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(package->data()), package->size());
    if (auto installed = installVerified(*publicKey_, *signature, bytes, options_.executablePath); !installed)
      return fail(unavailable, "the update was not installed: " + installed.error());
    std::cerr << "[updater] installed version " << update->release.version << '\n';
    return Json(nullptr);
  }

  app::ResourceTable& resources_;
  app::WindowRegistry& windows_;
  UpdaterOptions options_;
  std::vector<std::string> endpoints_;
  std::optional<PublicKey> publicKey_;
  std::string keyProblem_;
};

}  // namespace

std::unique_ptr<app::Plugin> createUpdaterPlugin(app::ResourceTable& resources, app::WindowRegistry& windows,
                                                 UpdaterOptions options) {
  return std::make_unique<UpdaterPlugin>(resources, windows, std::move(options));
}

}  // namespace zuvo::plugins::updater
