/*
 * Builds the "path" command family: small handlers that read JSON arguments, do their work with
 * std::filesystem and return a text, a boolean or an error. Argument helpers run first, and their
 * error is passed back unchanged before any path work starts. Except for the base-directory, temp
 * and working-directory look-ups, the results come from the text of the path alone, so the named
 * file need not exist and symbolic links are not followed. Most results go through one normalizing
 * step, while the commands that take a path apart return the piece as it stands.
 */
#include <cstdlib>
#include <filesystem>

#include "zuvo/bridge/args.hpp"
#include "zuvo/core/core.hpp"

namespace zuvo::core {
namespace {

namespace fs = std::filesystem;
using bridge::CommandError;
using bridge::CommandResult;
using bridge::fail;
using bridge::Invocation;
using enum bridge::ErrorCategory;
using bridge::Json;

// Accepts only values that start with "/". An unset, empty or relative variable gives the
// fallback, so a base directory never depends on the working directory.
std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? std::string(value) : fallback;
}

std::string home() { return envOr("HOME", "/"); }

// The folders the page may name, resolved as the desktop's base-directory rules say.
std::expected<fs::path, CommandError> baseDirectory(const std::string& name, const std::string& identifier) {
  const fs::path data = envOr("XDG_DATA_HOME", home() + "/.local/share");
  const fs::path config = envOr("XDG_CONFIG_HOME", home() + "/.config");
  const fs::path cache = envOr("XDG_CACHE_HOME", home() + "/.cache");
  if (name == "home") return fs::path(home());
  if (name == "data" || name == "localData") return data;
  if (name == "config") return config;
  if (name == "cache") return cache;
  if (name == "temp") return fs::temp_directory_path();
  if (name == "appData" || name == "appLocalData") return data / identifier;
  if (name == "appConfig") return config / identifier;
  if (name == "appCache") return cache / identifier;
  if (name == "appLog") return data / identifier / "logs";
  if (name == "runtime") {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return fs::path(runtime);
    // Unlike the other folders, this one has no fallback: without an absolute XDG_RUNTIME_DIR the
    // call fails.
    return fail(unavailable, "unknown path");
  }
  return fail(invalidInput, "unknown base directory: " + name);
}

// One element that is not a text rejects the whole list. An empty list is accepted: "resolve" then
// gives the working directory and "join" gives ".".
std::expected<std::vector<std::string>, CommandError> pathsArg(const Json& args) {
  const auto it = args.find("paths");
  if (it == args.end() || !it->is_array()) return fail(invalidInput, "invalid args `paths`: expected a list");
  std::vector<std::string> out;
  for (const auto& p : *it) {
    if (!p.is_string()) return fail(invalidInput, "invalid args `paths`: expected texts");
    out.push_back(p.get<std::string>());
  }
  return out;
}

// Works on the text alone: "a/b/.." becomes "a/" and then "a", since the trailing slash is
// dropped. The size check keeps the root "/" whole, and an empty path comes out as ".".
std::string normalized(const fs::path& path) {
  std::string out = path.lexically_normal().string();
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out.empty() ? "." : out;
}

bridge::Command command(std::string name, std::function<CommandResult(Invocation&)> run) {
  return bridge::Command{.name = std::move(name), .execution = bridge::Execution::mainThread, .run = std::move(run)};
}

// Calls `f` before it returns and does not keep it, so a handler may capture its Invocation by
// reference.
CommandResult withPath(Invocation& inv, const std::function<CommandResult(const fs::path&)>& f) {
  auto path = bridge::stringArg(inv.args, "path");
  if (!path) return std::unexpected(path.error());
  return f(fs::path(*path));
}

}  // namespace

Family pathFamily(const context::ApplicationConfig& config) {
  Family f{"path", {}};
  auto& c = f.commands;
  // The handler keeps a reference to `config`, not a copy, so the configuration must outlive the
  // returned family.
  c.push_back(command("resolve_directory", [&config](Invocation& inv) -> CommandResult {
    auto directory = bridge::stringArg(inv.args, "directory");
    if (!directory) return std::unexpected(directory.error());
    auto base = baseDirectory(*directory, config.identifier);
    if (!base) return std::unexpected(base.error());
    fs::path result = *base;
    // The "path" argument is optional here. When it is absent or not a text, the result is the
    // base directory itself.
    if (const auto p = inv.args.find("path"); p != inv.args.end() && p->is_string()) {
      const fs::path relative(p->get<std::string>());
      // Needed because `/=` with an absolute right side would replace the base directory instead
      // of extending it.
      if (relative.is_absolute()) return fail(invalidInput, "the path must be relative to the directory");
      result /= relative;
    }
    return Json(normalized(result));
  }));
  c.push_back(command("resolve", [](Invocation& inv) -> CommandResult {
    auto paths = pathsArg(inv.args);
    if (!paths) return std::unexpected(paths.error());
    // From /home/u, the parts "a", "/etc" and "../b" go through /home/u/a, /etc and /etc/../b, and
    // come out as /b.
    fs::path result = fs::current_path();
    for (const auto& p : *paths) result /= p;  // an absolute part starts over
    return Json(normalized(result));
  }));
  c.push_back(command("normalize", [](Invocation& inv) {
    return withPath(inv, [](const fs::path& p) -> CommandResult { return Json(normalized(p)); });
  }));
  c.push_back(command("join", [](Invocation& inv) -> CommandResult {
    auto paths = pathsArg(inv.args);
    if (!paths) return std::unexpected(paths.error());
    fs::path result;
    for (const auto& p : *paths) result /= fs::path(p).relative_path();  // joined, never restarted
    return Json(normalized(result));
  }));
  c.push_back(command("dirname", [](Invocation& inv) {
    return withPath(inv, [](const fs::path& p) -> CommandResult {
      // A bare name such as "file" has no parent path, and the root is its own parent, so both are
      // refused.
      if (!p.has_parent_path() || p.parent_path() == p) return fail(invalidInput, "Path has no parent");
      return Json(p.parent_path().string());
    });
  }));
  c.push_back(command("extname", [](Invocation& inv) {
    return withPath(inv, [](const fs::path& p) -> CommandResult {
      if (!p.has_extension()) return fail(invalidInput, "Path has no extension");
      // extension() includes the dot, which is cut off here: "a.tar.gz" gives "gz". A name such as
      // ".profile" counts as having no extension and was refused above.
      return Json(p.extension().string().substr(1));
    });
  }));
  c.push_back(command("basename", [](Invocation& inv) {
    return withPath(inv, [&inv](const fs::path& p) -> CommandResult {
      std::string name = p.filename().string();
      // A trailing slash leaves filename() empty, so "/a/b/" takes its name from "/a/b" and gives
      // "b". The root stays empty and fails below.
      if (name.empty()) name = p.parent_path().filename().string();
      if (name.empty()) return fail(invalidInput, "Path has no file name");
      if (const auto ext = inv.args.find("ext"); ext != inv.args.end() && ext->is_string()) {
        const auto suffix = ext->get<std::string>();
        // The name must be longer than the suffix, so the result is never empty: "notes.txt"
        // without ".txt" gives "notes", but ".txt" stays ".txt".
        if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix))
          name.resize(name.size() - suffix.size());
      }
      return Json(name);
    });
  }));
  c.push_back(command("is_absolute", [](Invocation& inv) {
    return withPath(inv, [](const fs::path& p) -> CommandResult { return Json(p.is_absolute()); });
  }));
  return f;
}

}  // namespace zuvo::core
