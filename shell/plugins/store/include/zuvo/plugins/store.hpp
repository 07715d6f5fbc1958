#pragma once
// The store plugin: JSON key-value files in the per-user data folder, written atomically. Values
// of the keys a file names as protected never reach the disk in the clear: they are sealed with a
// key kept in the Secret Service, or, without one, kept in memory only.

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zuvo/app/plugin.hpp"
#include "zuvo/app/resource_table.hpp"
#include "zuvo/context/config.hpp"

namespace zuvo::plugins::store {

using SealingKey = std::array<std::uint8_t, 32>;
// Gives the per-user key that seals protected values, creating it on first use; an error when no
// Secret Service can hold it.
using KeySource = std::function<std::expected<SealingKey, std::string>()>;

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
  [[nodiscard]] const std::optional<std::string>& dataFolder() const { return dataFolder_; }
  [[nodiscard]] const KeySource& keySource() const { return keySource_; }

 private:
  std::optional<std::string> dataFolder_;
  KeySource keySource_;
};

[[nodiscard]] inline StoreBuilder newStoreBuilder() { return {}; }
// Stores of the application `config` names (its identifier), handed to the page as resources.
std::unique_ptr<app::Plugin> buildStorePlugin(StoreBuilder builder, const context::ApplicationConfig& config,
                                              app::ResourceTable& resources);

}  // namespace zuvo::plugins::store
