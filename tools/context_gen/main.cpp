// zuvo-context-gen --config <config folder> --settings <settings.json> --icon <icon.ico>
//                  --out <folder> [--pubkey-file <minisign .pub>]
// Writes application_context.cpp and default_window_icon.cpp into the output folder.
#include <sodium.h>

#include <cstdio>
#include <map>
#include <string>

#include "../common/write_file.hpp"
#include "context_gen.hpp"
#include "zuvo/acl/glob.hpp"
#include "zuvo/acl/url_pattern.hpp"

namespace {

// Returns the exit status as well as printing, so main can report and leave in one statement. A
// usage error exits with 2 instead.
int failWith(const std::string& message) {
  std::fprintf(stderr, "zuvo-context-gen: %s\n", message.c_str());
  return 1;
}

// The scopes must compile now, not at start-up.
std::expected<void, std::string> checkScopes(const zuvo::tools::Resolved& resolved) {
  // Command scopes are compiled as URL patterns, while the global scopes below are compiled as
  // globs. Each list must go through its own compiler, since a text accepted by one says nothing
  // about the other.
  for (const auto& [id, scope] : resolved.commandScopes) {
    for (const auto* list : {&scope.allow, &scope.deny}) {
      for (const auto& entry : *list) {
        // An entry without a url has no pattern to compile and passes unchecked.
        if (!entry.contains("url")) continue;
        if (auto p = zuvo::acl::UrlPattern::compile(entry["url"].get<std::string>()); !p) {
          return std::unexpected(p.error());
        }
      }
    }
  }
  for (const auto& [plugin, scope] : resolved.globalScopes) {
    for (const auto* list : {&scope.allow, &scope.deny}) {
      for (const auto& entry : *list) {
        if (!entry.contains("url")) continue;
        if (auto g = zuvo::acl::GlobPattern::compile(entry["url"].get<std::string>()); !g) {
          return std::unexpected(g.error());
        }
      }
    }
  }
  for (const auto& [key, grants] : resolved.allowed) {
    for (const auto& grant : grants) {
      for (const auto& w : grant.windows) {
        if (auto g = zuvo::acl::GlobPattern::compile(w); !g) return std::unexpected(g.error());
      }
    }
  }
  return {};
}

}  // namespace

// Runs in stages, each needing the result of the one before: settings, substituted configuration,
// manifests, resolved grants, checked scopes, icon, generated sources. The first failure ends the
// run, and the output folder is touched only after all stages have succeeded.
int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  // Arguments are taken in pairs of name and value. A repeated name keeps its last value, and a
  // final name without a value is not stored, so a required one is then reported by the usage
  // text.
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  for (const char* required : {"--config", "--settings", "--icon", "--out"}) {
    if (!args.contains(required)) {
      std::fprintf(stderr,
                   "usage: zuvo-context-gen --config <dir> --settings <file> --icon <ico> --out <dir> "
                   "[--pubkey-file <file>]\n");
      return 2;
    }
  }
  const std::filesystem::path config = args["--config"];

  std::optional<std::string> pubkey;
  if (args.contains("--pubkey-file")) {
    auto file = zuvo::tools::readText(args["--pubkey-file"]);
    if (!file) return failWith(file.error());
    if (sodium_init() < 0) return failWith("libsodium did not start");
    // The encoded length includes the closing zero byte that sodium_bin2base64 writes. A 4-byte
    // file gives 9: eight characters and the zero, which the resize below cuts off so that it does
    // not end up in the setting.
    std::string encoded(sodium_base64_ENCODED_LEN(file->size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(file->data()),
                      file->size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(encoded.find('\0'));
    pubkey = std::move(encoded);
  }

  // Without a key file, pubkey stays empty and the settings file alone decides UPDATER_PUBKEY.
  auto settings = zuvo::tools::loadSettings(args["--settings"], pubkey);
  if (!settings) return failWith(settings.error());
  auto appText = zuvo::tools::readText(config / "app.json");
  auto capabilityText = zuvo::tools::readText(config / "capabilities" / "main.json");
  if (!appText) return failWith(appText.error());
  if (!capabilityText) return failWith(capabilityText.error());
  zuvo::tools::Json appRaw, capabilityRaw;
  // Json::parse reports bad syntax by throwing, unlike the project's own functions, so it is
  // turned into an ordinary failure message here.
  try {
    appRaw = zuvo::tools::Json::parse(*appText);
    capabilityRaw = zuvo::tools::Json::parse(*capabilityText);
  } catch (const zuvo::tools::Json::exception& e) {
    return failWith(std::string("configuration: ") + e.what());
  }
  // Substitution works on the parsed tree rather than the raw text, so a setting containing quotes
  // or backslashes cannot break the JSON syntax.
  auto app = zuvo::tools::substituteSettings(appRaw, *settings);
  if (!app) return failWith("app.json: " + app.error());
  auto capability = zuvo::tools::substituteSettings(capabilityRaw, *settings);
  if (!capability) return failWith("capabilities/main.json: " + capability.error());

  auto manifests = zuvo::tools::loadManifests(config / "manifests");
  if (!manifests) return failWith(manifests.error());
  // The substituted capability must be used here, because placeholders in its scopes would
  // otherwise reach the pattern checks and the generated source.
  auto resolved = zuvo::tools::resolveCapability(*capability, *manifests);
  if (!resolved) return failWith("capabilities/main.json: " + resolved.error());
  if (auto checked = checkScopes(*resolved); !checked) return failWith(checked.error());

  auto icon = zuvo::tools::readIco256(args["--icon"]);
  if (!icon) return failWith(icon.error());

  auto sources = zuvo::tools::contextSources(*app, *manifests, *resolved, *icon);
  if (!sources) return failWith(sources.error());
  const std::filesystem::path out = args["--out"];
  // Each file is replaced atomically, but the two are not replaced as a pair: if the second write
  // fails, the first file is already the new one.
  if (auto w = zuvo::tools::writeFileAtomically(out / "application_context.cpp", sources->applicationContext); !w) {
    return failWith(w.error());
  }
  if (auto w = zuvo::tools::writeFileAtomically(out / "default_window_icon.cpp", sources->defaultWindowIcon); !w) {
    return failWith(w.error());
  }
  return 0;
}
