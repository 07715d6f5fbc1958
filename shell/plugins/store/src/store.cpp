/*
 * Offers JSON store files to the page as commands and reports where their protected values are
 * kept. `load` checks the path and options, opens or reuses a `StoreFile` on a shared shelf and
 * returns a resource id, which the later commands use to find the file. The keyring is asked at
 * start-up. Its answer reaches the open stores through a listener and the page through
 * `ProtectionReporter`, which drops repeats. The shelf, keys and reporter are shared pointers
 * because the answer may outlive the plugin.
 */
#include "zuvo/plugins/store.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <map>
#include <mutex>

#include "sealing_keys.hpp"
#include "store_file.hpp"
#include "zuvo/bridge/args.hpp"

namespace zuvo::plugins::store {
namespace {

using bridge::CommandError;
using bridge::CommandResult;
using bridge::fail;
using bridge::Invocation;
using enum bridge::ErrorCategory;

namespace fs = std::filesystem;

// The resource behind an id. Several ids may point to the same StoreFile, so what one of them
// writes is seen through the others.
struct StoreHandle {
  std::shared_ptr<StoreFile> store;
};

// A variable that is unset, empty or relative is passed over. With HOME=/home/u and no
// XDG_DATA_HOME the result is /home/u/.local/share/<identifier>; with neither usable it falls
// under /tmp.
std::string defaultDataFolder(const std::string& identifier) {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/" + identifier;
  const char* home = std::getenv("HOME");
  return std::string(home && *home == '/' ? home : "/tmp") + "/.local/share/" + identifier;
}

// A store path stays inside the data folder: relative, no "." or ".." parts.
std::expected<fs::path, CommandError> storePath(const std::string& folder, const std::string& name) {
  const fs::path relative(name);
  // The emptiness test comes first because back() on an empty string is undefined. A NUL is
  // refused since C file calls would cut the path there. "a/session.json" passes, while "/etc/x",
  // "a/../b" and "a/" do not.
  bool ok = !name.empty() && relative.is_relative() && name.find('\0') == std::string::npos && name.back() != '/';
  for (const auto& part : relative)
    ok = ok && part != "." && part != ".." && !part.empty();
  if (!ok) return fail(invalidInput, "invalid store path `" + name + "`: expected a relative file path inside the data folder");
  return fs::path(folder) / relative;
}

// Turns a key snapshot into the state and reason the page is told. A state that is neither ready
// nor failed counts as a silent keyring, so the caller must have waited out the patience first.
Protection protectionOf(std::string path, const SealingKeys::Snapshot& keys) {
  using State = SealingKeys::State;
  if (keys.state == State::ready) return {std::move(path), "sealed", ""};
  if (keys.state == State::failed && keys.failure)
    return {std::move(path), "memoryOnly", keys.failure->failure == KeyFailure::unavailable ? "noKeyring" : "keyringRefused"};
  return {std::move(path), "asking", "keyringSilent"};
}

// Tells the page where each store's protected values are, each change once; says so once on
// stderr when they stay in memory.
class ProtectionReporter {
 public:
  // `tell` and `close` share a mutex that is held while the report runs. That lets `close` wait
  // for a report in progress, and it also means a report must not call back into either of them on
  // the same thread, which would deadlock.
  explicit ProtectionReporter(ProtectionReport report) : report_(std::move(report)) {}

  void tell(const Protection& protection, std::string_view why) {
    std::lock_guard lock(mutex_);
    auto& last = told_[protection.path];
    // The last report is remembered per path as "state/reason", for example "asking/" and then
    // "asking/keyringSilent", which counts as a change. A path not told before has an empty entry,
    // which cannot match because the text contains a slash.
    if (last == protection.state + "/" + protection.reason) return;
    last = protection.state + "/" + protection.reason;
    const bool inMemory = protection.state == "memoryOnly" || protection.reason == "keyringSilent";
    // The flag is one for all paths, so stderr gets a single line however many stores are
    // affected. `exchange` runs just when the values are in memory, so a "sealed" report does not
    // use up the line.
    if (inMemory && !std::exchange(toldStderr_, true))
      std::cerr << "[store] protected values of " << protection.path << " stay in memory only: " << why << "\n";
    if (report_) report_(protection);
  }
  // No report after this returns (the keyring may answer after the plugin has gone).
  void close() {
    std::lock_guard lock(mutex_);
    report_ = nullptr;
  }

 private:
  ProtectionReport report_;
  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> told_;
  bool toldStderr_ = false;
};

// Tells where a just-loaded store keeps its protected values once the keyring has answered, and
// that it has not answered yet if it takes longer than the patience (then again when it does).
void tellWhenAnswered(const std::shared_ptr<SealingKeys>& keys, const std::shared_ptr<ProtectionReporter>& reporter,
                      std::string path, std::chrono::milliseconds patience) {
  // Waits for the answer on another thread. If the patience runs out, it reports silence and waits
  // again in rounds of ten minutes; the reporter swallows the repeats. The chain ends once the
  // state is no longer asking. The captures are shared pointers because a round may outlast the
  // plugin.
  keys->whenAnswered(patience, [keys, reporter, path](SealingKeys::Snapshot snapshot) {
    reporter->tell(protectionOf(path, snapshot), snapshot.failure ? snapshot.failure->message : "the keyring has not answered");
    if (snapshot.state == SealingKeys::State::asking) tellWhenAnswered(keys, reporter, path, std::chrono::minutes(10));
  });
}

// Commands run on the task pool, so several may be active at once. The shelf's mutex covers
// finding, opening and listing stores, whereas commands that go through a resource id work on
// their StoreFile without it.
class StorePlugin final : public app::Plugin {
 public:
  StorePlugin(StoreBuilder settings, const context::ApplicationConfig& config, app::ResourceTable& resources)
      : settings_(std::move(settings)), identifier_(config.identifier), resources_(resources) {}
  ~StorePlugin() override {
    // Waiting threads may still hold the reporter after this. Closing it keeps them from calling a
    // report whose target may be gone. The pointer is null when initialize never ran.
    if (reporter_) reporter_->close();
  }
  StorePlugin(const StorePlugin&) = delete;
  StorePlugin& operator=(const StorePlugin&) = delete;
  std::string_view name() const override { return "store"; }

  app::Status initialize(const Json&) override {
    folder_ = settings_.dataFolder().value_or(defaultDataFolder(identifier_));
    // The listener is registered below before ask() is called, because an answer that came earlier
    // would miss it and the open stores would not be told.
    keys_ = std::make_shared<SealingKeys>(settings_.keySource() ? settings_.keySource() : secretServiceKeySource(identifier_));
    reporter_ = std::make_shared<ProtectionReporter>(settings_.protectionReport());
    // When the keyring answers, however late: the stores open what they read sealed and seal what
    // they kept in memory, and the page hears of it.
    keys_->onAnswer([open = std::weak_ptr(open_), reporter = reporter_](const SealingKeys::Snapshot& snapshot) {
      const auto shelf = open.lock();
      // The listener holds the shelf weakly, so after the plugin has gone there is nothing left to
      // open or report.
      if (!shelf) return;
      std::lock_guard lock(shelf->mutex);
      for (auto& [path, store] : shelf->stores) {
        if (!store->hasProtectedKeys()) continue;
        // On "ready" the store takes the key before the page is told. One store's failed save is
        // logged and does not stop the others.
        if (snapshot.state == SealingKeys::State::ready) {
          if (auto saved = store->keyArrived(); !saved)
            std::cerr << "[store] " << path << " could not be saved after the keyring answered: " << saved.error() << "\n";
        }
        reporter->tell(protectionOf(path, snapshot), snapshot.failure ? snapshot.failure->message : "");
      }
    });
    // Asked now, so that the key is usually there by the time the page loads its session.
    keys_->ask();
    return {};
  }

  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    const auto add = [&](std::string name, std::function<CommandResult(Invocation&)> run) {
      out.push_back({std::move(name), bridge::Execution::taskPool, std::move(run), {}});
    };
    add("load", [this](Invocation& inv) { return load(inv); });
    add("get_store", [this](Invocation& inv) { return getStore(inv); });
    add("get", [this](Invocation& inv) {
      return withKey(inv, [](StoreFile& s, const std::string& key) -> CommandResult {
        // The pair is [value, exists], which tells a stored null, [null, true], from a missing
        // key, [null, false].
        auto value = s.get(key);
        return Json::array({value ? *value : Json(nullptr), value.has_value()});
      });
    });
    add("set", [this](Invocation& inv) {
      return withKey(inv, [&inv](StoreFile& s, const std::string& key) -> CommandResult {
        const auto value = inv.args.find("value");
        // A call without `value` stores null rather than failing. A value the store rejects is
        // reported as invalid input, a failed save as unavailable.
        auto done = s.set(key, value == inv.args.end() ? Json(nullptr) : *value);
        if (!done) return fail(invalidInput, done.error());
        if (auto saved = s.changed(); !saved) return fail(unavailable, saved.error());
        return Json(nullptr);
      });
    });
    add("has", [this](Invocation& inv) {
      return withKey(inv, [](StoreFile& s, const std::string& key) -> CommandResult { return Json(s.get(key).has_value()); });
    });
    add("delete", [this](Invocation& inv) {
      return withKey(inv, [](StoreFile& s, const std::string& key) -> CommandResult {
        // changed() runs even when the key was not there; the page learns from the result whether
        // it existed.
        const bool existed = s.remove(key);
        if (auto saved = s.changed(); !saved) return fail(unavailable, saved.error());
        return Json(existed);
      });
    });
    add("clear", [this](Invocation& inv) { return withStore(inv, [](StoreFile& s) { s.clear(); return afterChange(s); }); });
    add("reset", [this](Invocation& inv) { return withStore(inv, [](StoreFile& s) { s.reset(); return afterChange(s); }); });
    add("keys", [this](Invocation& inv) { return withStore(inv, [](StoreFile& s) -> CommandResult { return s.keys(); }); });
    add("values", [this](Invocation& inv) { return withStore(inv, [](StoreFile& s) -> CommandResult { return s.values(); }); });
    add("entries", [this](Invocation& inv) { return withStore(inv, [](StoreFile& s) -> CommandResult { return s.entries(); }); });
    add("length", [this](Invocation& inv) { return withStore(inv, [](StoreFile& s) -> CommandResult { return Json(s.length()); }); });
    add("reload", [this](Invocation& inv) {
      return withStore(inv, [](StoreFile& s) -> CommandResult {
        if (auto done = s.reload(); !done) return fail(unavailable, done.error());
        return Json(nullptr);
      });
    });
    add("save", [this](Invocation& inv) {
      return withStore(inv, [](StoreFile& s) -> CommandResult {
        if (auto done = s.save(); !done) return fail(unavailable, done.error());
        return Json(nullptr);
      });
    });
    return out;
  }

  // Gives stores with unsaved changes a last save. A failure is dropped so that the remaining
  // stores still get their turn.
  void onExit() override {
    std::lock_guard lock(open_->mutex);
    for (auto& [path, store] : open_->stores)
      if (store->dirty()) (void)store->save();
  }

 private:
  static CommandResult afterChange(StoreFile& s) {
    if (auto saved = s.changed(); !saved) return fail(unavailable, saved.error());
    return Json(nullptr);
  }

  // Opens a store or joins one already open. `defaults` and `autoSave` take effect when the file
  // is first opened; a later load of the same path still has them checked but leaves the open
  // store's settings alone. All arguments are checked before the lock is taken, so a bad option
  // changes nothing.
  CommandResult load(Invocation& inv) {
    auto name = bridge::stringArg(inv.args, "path");
    if (!name) return std::unexpected(name.error());
    auto path = storePath(folder_, *name);
    if (!path) return std::unexpected(path.error());
    // A missing option and a null one mean the same here, as they do for each field below.
    Json options = inv.args.contains("options") && !inv.args["options"].is_null() ? inv.args["options"] : Json::object();
    if (!options.is_object()) return fail(invalidInput, "invalid args `options`: expected an object");
    bool autoSave = false;
    if (auto a = options.find("autoSave"); a != options.end() && !a->is_null()) {
      if (!a->is_boolean()) return fail(invalidInput, "invalid args `options.autoSave`: expected a boolean");
      autoSave = a->get<bool>();
    }
    Json defaults = Json::object();
    if (auto d = options.find("defaults"); d != options.end() && !d->is_null()) {
      if (!d->is_object()) return fail(invalidInput, "invalid args `options.defaults`: expected an object");
      defaults = *d;
    }
    std::vector<std::string> protectedKeys;
    if (auto p = options.find("protectedKeys"); p != options.end() && !p->is_null()) {
      const auto refused = [] { return fail(invalidInput, "invalid args `options.protectedKeys`: expected a list of key names"); };
      if (!p->is_array()) return refused();
      for (const auto& k : *p) {
        if (!k.is_string()) return refused();
        protectedKeys.push_back(k.get<std::string>());
      }
    }

    // Held from the search to the end, so two loads of one path cannot create two StoreFiles that
    // overwrite each other's file. It also keeps the keyring's listener from walking the map while
    // it changes.
    std::lock_guard lock(open_->mutex);
    std::shared_ptr<StoreFile> store;
    if (auto it = open_->stores.find(*name); it != open_->stores.end()) {
      store = it->second;
      store->addProtectedKeys(protectedKeys);  // the list belongs to the file and only grows
    } else {
      std::error_code ec;
      // The parent of the file is created, not just the data folder: "a/b.json" needs the folder
      // "a" inside it.
      fs::create_directories(path->parent_path(), ec);
      if (ec) {
        std::string error = "cannot create the data folder " + path->parent_path().string() + ": " + ec.message();
        if (!protectedKeys.empty()) reporter_->tell({*name, "memoryOnly", "noDataFolder"}, error);
        return fail(unavailable, std::move(error));
      }
      ::chmod(folder_.c_str(), 0700);
      store = std::make_shared<StoreFile>(*name, path->string(), keys_);
      store->addProtectedKeys(protectedKeys);
      store->setDefaults(defaults);
      store->setAutoSave(autoSave);
      // A store that could not be read is not put on the shelf, so the next load starts afresh
      // with its own options.
      if (auto loaded = store->load(); !loaded) return fail(unavailable, loaded.error());
      open_->stores.emplace(*name, store);
    }
    // "asking" is told before the waiter starts, so the page hears the states in order: "asking"
    // now, "keyringSilent" if the patience runs out, then the answer. The waiter is needed even
    // though a listener exists, because a store opened after the listener has walked the shelf
    // would otherwise hear nothing.
    if (store->hasProtectedKeys()) {
      // Read before the keyring answered: what it held sealed opens later, and the page hears of it.
      if (keys_->snapshot().state == SealingKeys::State::asking) reporter_->tell({*name, "asking", ""}, "");
      tellWhenAnswered(keys_, reporter_, *name, settings_.keyringPatience());
    }
    // Every successful load adds an id of its own, even for a store already open, so giving up one
    // id leaves the others valid.
    const std::uint64_t rid = resources_.add(std::make_shared<StoreHandle>(StoreHandle{store}));
    open_->rids[*name].push_back(rid);
    return Json(rid);
  }

  CommandResult getStore(Invocation& inv) {
    auto name = bridge::stringArg(inv.args, "path");
    if (!name) return std::unexpected(name.error());
    std::lock_guard lock(open_->mutex);
    auto& rids = open_->rids[*name];
    // Ids whose resource is gone are dropped here, at the next question about the path. The oldest
    // one still alive is returned, or null when the path was not loaded or none is left.
    std::erase_if(rids, [&](std::uint64_t rid) { return !resources_.get<StoreHandle>(rid); });
    if (rids.empty()) return Json(nullptr);
    return Json(rids.front());
  }

  // Finds the store behind `rid` and runs the command on it. `handle` shares ownership, so the
  // StoreFile stays alive until `run` returns even if the id is closed meanwhile.
  template <class Run>
  CommandResult withStore(Invocation& inv, Run run) {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return std::unexpected(rid.error());
    auto handle = resources_.get<StoreHandle>(*rid);
    if (!handle) return std::unexpected(bridge::invalidResource(*rid));
    return run(*handle->store);
  }

  // Checks the key before the store is looked up, so a call with both wrong reports the key.
  template <class Run>
  CommandResult withKey(Invocation& inv, Run run) {
    auto key = bridge::stringArg(inv.args, "key");
    if (!key) return std::unexpected(key.error());
    return withStore(inv, [&](StoreFile& s) { return run(s, *key); });
  }

  StoreBuilder settings_;
  std::string identifier_;
  // Held by reference: the table must outlive the plugin.
  app::ResourceTable& resources_;
  std::string folder_;
  std::shared_ptr<SealingKeys> keys_;
  std::shared_ptr<ProtectionReporter> reporter_;
  // Shared with the keyring's answer, which may come after the plugin has gone.
  struct Shelf {
    // Guards the two maps, not the contents of the stores they point to.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<StoreFile>, std::less<>> stores;
    std::map<std::string, std::vector<std::uint64_t>, std::less<>> rids;
  };
  // Made with the plugin rather than in initialize, so commands and onExit find a shelf even if
  // initialize has not run.
  std::shared_ptr<Shelf> open_ = std::make_shared<Shelf>();
};

}  // namespace

// Building the plugin touches neither the disk nor the keyring; the data folder is chosen and the
// key asked for in initialize.
std::unique_ptr<app::Plugin> buildStorePlugin(StoreBuilder builder, const context::ApplicationConfig& config,
                                              app::ResourceTable& resources) {
  return std::make_unique<StorePlugin>(std::move(builder), config, resources);
}

}  // namespace zuvo::plugins::store
