#include "zuvo/plugins/store.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "store_file.hpp"
#include "zuvo/bridge/args.hpp"

namespace zuvo::plugins::store {
namespace {

using bridge::CommandResult;
using bridge::Invocation;

namespace fs = std::filesystem;

std::string invalidResource(std::uint64_t rid) { return "resource id " + std::to_string(rid) + " is invalid"; }

struct StoreHandle {
  std::shared_ptr<StoreFile> store;
};

std::string defaultDataFolder(const std::string& identifier) {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/" + identifier;
  const char* home = std::getenv("HOME");
  return std::string(home && *home == '/' ? home : "/tmp") + "/.local/share/" + identifier;
}

// A store path stays inside the data folder: relative, no "." or ".." parts.
std::expected<fs::path, std::string> storePath(const std::string& folder, const std::string& name) {
  const fs::path relative(name);
  bool ok = !name.empty() && relative.is_relative() && name.find('\0') == std::string::npos && name.back() != '/';
  for (const auto& part : relative)
    ok = ok && part != "." && part != ".." && !part.empty();
  if (!ok) return std::unexpected("invalid store path `" + name + "`: expected a relative file path inside the data folder");
  return fs::path(folder) / relative;
}

// One key for all stores of the process: kept once given; a failure is asked again next time
// (a keyring may answer its unlock prompt late).
KeySource cached(KeySource source) {
  struct Cache {
    std::mutex mutex;
    std::optional<SealingKey> key;
  };
  auto cache = std::make_shared<Cache>();
  return [cache, source = std::move(source)]() -> std::expected<SealingKey, std::string> {
    std::lock_guard lock(cache->mutex);
    if (cache->key) return *cache->key;
    auto got = source ? source() : std::unexpected(std::string("no key source"));
    if (got) cache->key = *got;
    return got;
  };
}

class StorePlugin final : public app::Plugin {
 public:
  StorePlugin(StoreBuilder settings, const context::ApplicationConfig& config, app::ResourceTable& resources)
      : settings_(std::move(settings)), identifier_(config.identifier), resources_(resources) {}
  std::string_view name() const override { return "store"; }

  app::Status initialize(const Json&) override {
    folder_ = settings_.dataFolder().value_or(defaultDataFolder(identifier_));
    keys_ = cached(settings_.keySource() ? settings_.keySource() : secretServiceKeySource(identifier_));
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
        auto value = s.get(key);
        return Json::array({value ? *value : Json(nullptr), value.has_value()});
      });
    });
    add("set", [this](Invocation& inv) {
      return withKey(inv, [&inv](StoreFile& s, const std::string& key) -> CommandResult {
        const auto value = inv.args.find("value");
        auto done = s.set(key, value == inv.args.end() ? Json(nullptr) : *value);
        if (!done) return std::unexpected(done.error());
        if (auto saved = s.changed(); !saved) return std::unexpected(saved.error());
        return Json(nullptr);
      });
    });
    add("has", [this](Invocation& inv) {
      return withKey(inv, [](StoreFile& s, const std::string& key) -> CommandResult { return Json(s.get(key).has_value()); });
    });
    add("delete", [this](Invocation& inv) {
      return withKey(inv, [](StoreFile& s, const std::string& key) -> CommandResult {
        const bool existed = s.remove(key);
        if (auto saved = s.changed(); !saved) return std::unexpected(saved.error());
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
        if (auto done = s.reload(); !done) return std::unexpected(done.error());
        return Json(nullptr);
      });
    });
    add("save", [this](Invocation& inv) {
      return withStore(inv, [](StoreFile& s) -> CommandResult {
        if (auto done = s.save(); !done) return std::unexpected(done.error());
        return Json(nullptr);
      });
    });
    return out;
  }

  void onExit() override {
    std::lock_guard lock(mutex_);
    for (auto& [path, store] : stores_)
      if (store->dirty()) (void)store->save();
  }

 private:
  static CommandResult afterChange(StoreFile& s) {
    if (auto saved = s.changed(); !saved) return std::unexpected(saved.error());
    return Json(nullptr);
  }

  CommandResult load(Invocation& inv) {
    auto name = bridge::stringArg(inv.args, "path");
    if (!name) return std::unexpected(name.error());
    auto path = storePath(folder_, *name);
    if (!path) return std::unexpected(path.error());
    Json options = inv.args.contains("options") && !inv.args["options"].is_null() ? inv.args["options"] : Json::object();
    if (!options.is_object()) return std::unexpected(std::string("invalid args `options`: expected an object"));
    bool autoSave = false;
    if (auto a = options.find("autoSave"); a != options.end() && !a->is_null()) {
      if (!a->is_boolean()) return std::unexpected(std::string("invalid args `options.autoSave`: expected a boolean"));
      autoSave = a->get<bool>();
    }
    Json defaults = Json::object();
    if (auto d = options.find("defaults"); d != options.end() && !d->is_null()) {
      if (!d->is_object()) return std::unexpected(std::string("invalid args `options.defaults`: expected an object"));
      defaults = *d;
    }
    std::vector<std::string> protectedKeys;
    if (auto p = options.find("protectedKeys"); p != options.end() && !p->is_null()) {
      if (!p->is_array()) return std::unexpected(std::string("invalid args `options.protectedKeys`: expected a list of key names"));
      for (const auto& k : *p) {
        if (!k.is_string()) return std::unexpected(std::string("invalid args `options.protectedKeys`: expected a list of key names"));
        protectedKeys.push_back(k.get<std::string>());
      }
    }

    std::lock_guard lock(mutex_);
    std::shared_ptr<StoreFile> store;
    if (auto it = stores_.find(*name); it != stores_.end()) {
      store = it->second;
      store->addProtectedKeys(protectedKeys);  // the list belongs to the file and only grows
    } else {
      std::error_code ec;
      fs::create_directories(path->parent_path(), ec);
      if (ec) return std::unexpected("cannot create the data folder " + path->parent_path().string() + ": " + ec.message());
      ::chmod(folder_.c_str(), 0700);
      store = std::make_shared<StoreFile>(*name, path->string(), keys_);
      store->addProtectedKeys(protectedKeys);
      store->setDefaults(defaults);
      store->setAutoSave(autoSave);
      if (auto loaded = store->load(); !loaded) return std::unexpected(loaded.error());
      stores_.emplace(*name, store);
    }
    const std::uint64_t rid = resources_.add(std::make_shared<StoreHandle>(StoreHandle{store}));
    rids_[*name].push_back(rid);
    return Json(rid);
  }

  CommandResult getStore(Invocation& inv) {
    auto name = bridge::stringArg(inv.args, "path");
    if (!name) return std::unexpected(name.error());
    std::lock_guard lock(mutex_);
    auto& rids = rids_[*name];
    std::erase_if(rids, [&](std::uint64_t rid) { return !resources_.get<StoreHandle>(rid); });
    if (rids.empty()) return Json(nullptr);
    return Json(rids.front());
  }

  template <class Run>
  CommandResult withStore(Invocation& inv, Run run) {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return std::unexpected(rid.error());
    auto handle = resources_.get<StoreHandle>(*rid);
    if (!handle) return std::unexpected(invalidResource(*rid));
    return run(*handle->store);
  }

  template <class Run>
  CommandResult withKey(Invocation& inv, Run run) {
    auto key = bridge::stringArg(inv.args, "key");
    if (!key) return std::unexpected(key.error());
    return withStore(inv, [&](StoreFile& s) { return run(s, *key); });
  }

  StoreBuilder settings_;
  std::string identifier_;
  app::ResourceTable& resources_;
  std::string folder_;
  KeySource keys_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<StoreFile>, std::less<>> stores_;
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> rids_;
};

}  // namespace

std::unique_ptr<app::Plugin> buildStorePlugin(StoreBuilder builder, const context::ApplicationConfig& config,
                                              app::ResourceTable& resources) {
  return std::make_unique<StorePlugin>(std::move(builder), config, resources);
}

}  // namespace zuvo::plugins::store
