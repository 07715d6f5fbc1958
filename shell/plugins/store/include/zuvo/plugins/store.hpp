#pragma once
// The store plugin: JSON key-value files in the per-user data folder, written atomically. Values
// of the keys a file names as protected never reach the disk in the clear: they are sealed with a
// key kept in the Secret Service, or, without one, kept in memory only.

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zuvo/app/plugin.hpp"
#include "zuvo/app/resource_table.hpp"
#include "zuvo/context/config.hpp"

namespace zuvo::plugins::store {

using SealingKey = std::array<std::uint8_t, 32>;

// Why a key source gave no key: none is there to ask (no session bus, no Secret Service), or the
// one there refused (locked and not unlocked, or it would not keep the key).
enum class KeyFailure : std::uint8_t { unavailable, refused };
struct KeyError {
  KeyFailure failure = KeyFailure::unavailable;
  std::string message;
};

// Gives the per-user key that seals protected values, creating it on first use. It may take as
// long as the keyring does (an unlock prompt): the store asks it on a thread of its own.
using KeySource = std::function<std::expected<SealingKey, KeyError>()>;

// Where the protected values of a store are kept, as the page is told: "sealed" (on disk, sealed
// with the key), "asking" (the keyring has not answered yet: in memory until it does; told at a
// load, with the reason "keyringSilent" once it has kept silent a few seconds) or "memoryOnly"
// with the reason.
struct Protection {
  std::string path;    // the page's store path ("session.json")
  std::string state;   // "sealed", "asking" or "memoryOnly"
  std::string reason;  // "", "keyringSilent", "noKeyring", "keyringRefused" or "noDataFolder"
};
using ProtectionReport = std::function<void(const Protection&)>;
// The event the program delivers a report to the page as: {path, state, reason}.
inline constexpr std::string_view kProtectionEvent = "store://protection";

// The key in the Secret Service: attributes application = `identifier`, purpose = "session-store".
KeySource secretServiceKeySource(std::string identifier);

class StoreBuilder {
 public:
  // Default: $XDG_DATA_HOME/<identifier> (~/.local/share/<identifier> when unset).
  StoreBuilder& dataFolder(std::string folder) {
    dataFolder_ = std::move(folder);
    return *this;
  }
  // Default: the Secret Service.
  StoreBuilder& keySource(KeySource source) {
    keySource_ = std::move(source);
    return *this;
  }
  // Told, from any thread, where the protected values of each store loaded with protected keys
  // are kept: once the keyring has answered (or did not within a few seconds, and again when it
  // does), and when the data folder cannot be made.
  StoreBuilder& onProtection(ProtectionReport report) {
    report_ = std::move(report);
    return *this;
  }
  // How long a load waits for the keyring before the page is told it has not answered yet
  // (default 3 s).
  StoreBuilder& keyringPatience(std::chrono::milliseconds patience) {
    patience_ = patience;
    return *this;
  }
  [[nodiscard]] const std::optional<std::string>& dataFolder() const { return dataFolder_; }
  [[nodiscard]] const KeySource& keySource() const { return keySource_; }
  [[nodiscard]] const ProtectionReport& protectionReport() const { return report_; }
  [[nodiscard]] std::chrono::milliseconds keyringPatience() const { return patience_; }

 private:
  std::optional<std::string> dataFolder_;
  KeySource keySource_;
  ProtectionReport report_;
  std::chrono::milliseconds patience_{3000};
};

[[nodiscard]] inline StoreBuilder newStoreBuilder() { return {}; }
// Stores of the application `config` names (its identifier), handed to the page as resources.
std::unique_ptr<app::Plugin> buildStorePlugin(StoreBuilder builder, const context::ApplicationConfig& config,
                                              app::ResourceTable& resources);

}  // namespace zuvo::plugins::store
