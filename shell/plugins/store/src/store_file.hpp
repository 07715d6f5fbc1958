#pragma once
// One store: its values in memory, the file they are saved to, and the sealing of protected keys.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "sealing_keys.hpp"
#include "zuvo/plugins/store.hpp"

namespace zuvo::plugins::store {

using Json = nlohmann::json;

inline constexpr std::string_view kProtectedPrefix = "zuvo-protected:v1:";

// "zuvo-protected:v1:" + base64(nonce ‖ ciphertext); `context` is bound in as additional data.
std::string seal(const SealingKey& key, std::string_view context, std::string_view clear);
std::expected<std::string, std::string> unseal(const SealingKey& key, std::string_view context, std::string_view sealed);

// Writes `bytes` to `path` through a temporary file in the same folder: written, flushed to disk,
// then renamed over the old file, so a reader finds the old or the new content, never a mix.
std::expected<void, std::string> writeFileAtomically(const std::string& path, std::string_view bytes);
// Removes the temporary files of saves of `path` that were cut off (by this process or by one
// that has ended).
void removeLeftoverTemporaries(const std::string& path);

class StoreFile {
 public:
  // `name` is the page's path ("session.json"), `path` the file. Nothing waits on `keys`: what
  // cannot be opened or sealed yet is kept as it is until `keyArrived`.
  StoreFile(std::string name, std::string path, std::shared_ptr<SealingKeys> keys);

  // Reads the file (a missing one is created from the defaults), after removing what cut-off
  // saves left behind. A file that does not parse as a JSON object is moved aside and the error
  // names where it went.
  std::expected<void, std::string> load();
  std::expected<void, std::string> save();

  void addProtectedKeys(const std::vector<std::string>& names);
  void setDefaults(Json defaults) { defaults_ = std::move(defaults); }
  void setAutoSave(bool on) { autoSave_ = on; }

  // The key has come: values read sealed are opened, and values kept in memory for want of it
  // are sealed and saved.
  std::expected<void, std::string> keyArrived();
  [[nodiscard]] bool hasProtectedKeys() const;

  // The values as the page sees them (protected ones in the clear).
  std::optional<Json> get(const std::string& key);
  std::expected<void, std::string> set(const std::string& key, Json value);
  bool remove(const std::string& key);
  void clear();
  void reset();
  [[nodiscard]] Json keys() const;
  [[nodiscard]] Json values() const;
  [[nodiscard]] Json entries() const;
  [[nodiscard]] std::size_t length() const;
  // Back to the file's content; changes not saved are dropped.
  std::expected<void, std::string> reload() { return load(); }

  // After a change: saved at once when the store saves automatically.
  std::expected<void, std::string> changed();
  [[nodiscard]] bool dirty() const;

 private:
  std::expected<void, std::string> readLocked();
  std::expected<void, std::string> saveLocked();
  std::optional<SealingKey> keyLocked() const { return keys_->key(); }

  std::string name_;
  std::string path_;
  std::shared_ptr<SealingKeys> keys_;
  mutable std::mutex mutex_;
  Json values_ = Json::object();
  Json defaults_ = Json::object();
  std::set<std::string> protected_;
  bool autoSave_ = false;
  bool dirty_ = false;
  // Protected values the last save left out of the file for want of a key.
  bool heldInMemory_ = false;
  // Sealed values read while no key could be had: never erased, written back as they are, and
  // opened once the key comes (a later save asks for it again).
  std::map<std::string, std::string> stillSealed_;
  void openStillSealedLocked();
};

}  // namespace zuvo::plugins::store
