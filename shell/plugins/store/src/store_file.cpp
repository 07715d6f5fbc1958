/*
 * Keeps a key/value store in memory and in one JSON file, writing the values of protected keys to
 * disk only in sealed form. Reading splits the file in two: values the page can see go to values_,
 * while sealed ones that no key can open yet wait in stillSealed_; saving merges both and replaces
 * the file through a temporary one. Methods such as load() and save() take mutex_ once and pass to
 * the Locked helpers, which expect it held, as the mutex is not recursive. Changes only mark the
 * store dirty until save(), changed() or keyArrived() writes them.
 */
#include "store_file.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <sstream>

namespace zuvo::plugins::store {
namespace {

// Reads errno, so it must run straight after the failing call, before a clean-up such as unlink
// can overwrite it.
std::string errnoText(std::string_view what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Closes its descriptor on every way out of the scope; a negative one from a failed open is left
// alone. Copies would close the same number twice, so they are disabled.
struct Fd {
  int fd;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies by length, so the '\0' between store name and key stays part of the authenticated bytes.
std::string additionalData(std::string_view context) { return std::string(context); }

}  // namespace

// The buffer holds nonce, ciphertext and tag in that order. "refresh-1" (9 bytes) gives 24 + 9 +
// 16 = 49 bytes, which is 68 base64 characters after the 18-character prefix.
std::string seal(const SealingKey& key, std::string_view context, std::string_view clear) {
  std::vector<unsigned char> out(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + clear.size() +
                                 crypto_aead_xchacha20poly1305_ietf_ABYTES);
  randombytes_buf(out.data(), crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  const auto ad = additionalData(context);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &written,
                                             reinterpret_cast<const unsigned char*>(clear.data()), clear.size(),
                                             reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr,
                                             out.data(), key.data());
  std::string encoded(sodium_base64_ENCODED_LEN(out.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), out.data(), out.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a closing NUL, which must not end up in the JSON text.
  encoded.resize(std::strlen(encoded.c_str()));
  return std::string(kProtectedPrefix) + encoded;
}

// Undoes seal(): it needs the same key and the same context, and returns an error for a missing
// prefix, bad base64 or a failed tag check.
std::expected<std::string, std::string> unseal(const SealingKey& key, std::string_view context, std::string_view sealed) {
  if (!sealed.starts_with(kProtectedPrefix)) return std::unexpected(std::string("not a protected value"));
  sealed.remove_prefix(kProtectedPrefix.size());
  std::vector<unsigned char> raw(sealed.size());
  std::size_t length = 0;
  // With no end pointer given, trailing characters that are not base64 fail too. The minimum of 24
  // + 16 = 40 bytes keeps the two subtractions below from wrapping around; exactly 40 is a sealed
  // empty text.
  if (sodium_base642bin(raw.data(), raw.size(), sealed.data(), sealed.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length < crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES)
    return std::unexpected(std::string("protected value is malformed"));
  const std::size_t cipherLength = length - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  std::string clear(cipherLength - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  const auto ad = additionalData(context);
  unsigned long long opened = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(clear.data()), &opened, nullptr,
                                                 raw.data() + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, cipherLength,
                                                 reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), raw.data(),
                                                 key.data()) != 0)
    return std::unexpected(std::string("protected value does not open with this key"));
  clear.resize(opened);
  return clear;
}

std::expected<void, std::string> writeFileAtomically(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path target(path);
  const std::string folder = target.parent_path().string();
  // Process id and counter keep saves of the same path apart, both between processes and between
  // threads of this one.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  {
    // O_EXCL refuses a name that already exists instead of writing into it; 0600 lets only the
    // owner read the file, and the rename carries that mode over to the store.
    Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.fd < 0) return std::unexpected(errnoText("cannot create", temp));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
      // A write may be interrupted or take only part of the bytes, so the loop goes on from
      // `done`.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        auto error = errnoText("cannot write", temp);
        ::unlink(temp.c_str());
        return std::unexpected(error);
      }
      done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename; otherwise a power cut could leave the new name pointing at
    // content that never reached the disk.
    if (::fsync(out.fd) != 0) {
      auto error = errnoText("cannot flush", temp);
      ::unlink(temp.c_str());
      return std::unexpected(error);
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    auto error = errnoText("cannot replace", path);
    ::unlink(temp.c_str());
    return std::unexpected(error);
  }
  // The rename itself must reach the disk too.
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new content is already in place, so a failure here does not turn the save into an error.
  if (dir.fd >= 0) ::fsync(dir.fd);
  return {};
}

void removeLeftoverTemporaries(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string prefix = target.filename().string() + ".tmp-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    // ".tmp-<pid>-<n>": a save still under way in another live copy is left alone.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Signal 0 only asks whether the process exists, and EPERM means it does but belongs to
    // another user. Files with this process's own id are removed, so this must not run during one
    // of its own saves of the path.
    if (pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

StoreFile::StoreFile(std::string name, std::string path, std::shared_ptr<SealingKeys> keys)
    : name_(std::move(name)), path_(std::move(path)), keys_(std::move(keys)) {
  if (sodium_init() < 0) std::abort();  // no safe randomness: nothing may be sealed
}

// Opening comes first, so the save works on the complete set of values. Values that were merely
// waiting sealed are already in the file and need no write.
std::expected<void, std::string> StoreFile::keyArrived() {
  std::lock_guard lock(mutex_);
  openStillSealedLocked();
  if (!heldInMemory_) return {};
  return saveLocked();
}

bool StoreFile::hasProtectedKeys() const {
  std::lock_guard lock(mutex_);
  return !protected_.empty();
}

std::expected<void, std::string> StoreFile::load() {
  std::lock_guard lock(mutex_);
  return readLocked();
}

std::expected<void, std::string> StoreFile::readLocked() {
  // Saves that were cut off (the process ended between writing and renaming) leave these.
  removeLeftoverTemporaries(path_);
  std::error_code missing;
  // `missing` is set when the check itself failed; the file may then exist, so it is not
  // overwritten with the defaults but goes on to the open below.
  if (!std::filesystem::exists(path_, missing) && !missing) {
    values_ = defaults_;
    dirty_ = false;
    return saveLocked();
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) return std::unexpected(errnoText("cannot read", path_));
  std::ostringstream text;
  text << in.rdbuf();
  Json parsed = Json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    // Kept for inspection, never silently replaced.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string aside = path_ + ".corrupt-" + std::to_string(stamp);
    // Once it is moved aside, the next load finds no file and starts from the defaults. The values
    // in memory stay as they were.
    if (::rename(path_.c_str(), aside.c_str()) != 0) return std::unexpected(errnoText("store file is corrupt and cannot be moved aside:", path_));
    return std::unexpected("store file " + name_ + " is not a JSON object; it was kept as " + aside);
  }
  // The file decides from here on: sealed values from an earlier read would otherwise come back at
  // the next save.
  stillSealed_.clear();
  for (auto it = parsed.begin(); it != parsed.end();) {
    if (!protected_.contains(it.key()) || !it->is_string() || !it->get_ref<const std::string&>().starts_with(kProtectedPrefix)) {
      ++it;  // a protected key in the clear was written by an earlier version: read as it is
      continue;
    }
    const auto key = keyLocked();
    if (!key) {
      // Not openable now (the Secret Service is slow or away): kept sealed, not lost.
      stillSealed_[it.key()] = it->get<std::string>();
      it = parsed.erase(it);
      continue;
    }
    // The context is store name, '\0', key, so a sealed value copied under another key or into
    // another store does not open.
    if (auto opened = unseal(*key, name_ + '\0' + it.key(), it->get_ref<const std::string&>())) {
      *it = *opened;
      ++it;
    } else {
      it = parsed.erase(it);  // fails authentication with the key: tampered, gone at the next save
    }
  }
  values_ = std::move(parsed);
  dirty_ = false;
  return {};
}

void StoreFile::openStillSealedLocked() {
  const auto key = keyLocked();
  if (!key) return;
  // Taking the map out first means a value that fails to open is dropped, not tried again. A value
  // already present under that name is newer and wins.
  for (auto& [name, sealed] : std::exchange(stillSealed_, {}))
    if (auto opened = unseal(*key, name_ + '\0' + name, sealed); opened && !values_.contains(name)) values_[name] = *opened;
}

std::expected<void, std::string> StoreFile::save() {
  std::lock_guard lock(mutex_);
  return saveLocked();
}

std::expected<void, std::string> StoreFile::saveLocked() {
  // Each save asks again for a key that could not be had before; the answer comes later.
  if (!keyLocked() && !protected_.empty()) keys_->ask();
  // A key that came since the read is used now, so its values are sealed afresh below and not
  // copied over.
  openStillSealedLocked();
  bool held = false;
  Json out = Json::object();
  // Written first, so a value of the same name in values_ replaces the old sealed one.
  for (const auto& [name, sealed] : stillSealed_) out[name] = sealed;
  for (const auto& [key, value] : values_.items()) {
    if (!protected_.contains(key)) {
      out[key] = value;
      continue;
    }
    const auto sealing = keyLocked();
    if (!value.is_string()) continue;
    if (!sealing) {
      held = true;  // without a key: memory only, never the clear text
      continue;
    }
    out[key] = seal(*sealing, name_ + '\0' + key, value.get_ref<const std::string&>());
  }
  auto written = writeFileAtomically(path_, out.dump(2) + "\n");
  // On failure dirty_ and heldInMemory_ keep their state, so a later changed() or keyArrived()
  // tries again.
  if (!written) return written;
  dirty_ = false;
  heldInMemory_ = held;
  return {};
}

// Before the first load values_ is empty and only the names are recorded; readLocked() then does
// the opening. A clear text value stays as it is and is sealed at the next save.
void StoreFile::addProtectedKeys(const std::vector<std::string>& names) {
  std::lock_guard lock(mutex_);
  for (const auto& name : names) {
    if (!protected_.insert(name).second) continue;
    // Newly protected in a store already read: a sealed value it holds is opened now.
    const auto it = values_.find(name);
    if (it == values_.end() || !it->is_string() || !it->get_ref<const std::string&>().starts_with(kProtectedPrefix)) continue;
    const auto key = keyLocked();
    if (!key) {
      stillSealed_[name] = it->get<std::string>();  // opened when the key comes
      values_.erase(it);
      continue;
    }
    if (auto opened = unseal(*key, name_ + '\0' + name, it->get_ref<const std::string&>())) *it = *opened;
    else values_.erase(it);
  }
}

std::optional<Json> StoreFile::get(const std::string& key) {
  std::lock_guard lock(mutex_);
  // The key may have come since the read; until it does, a sealed value reads as absent.
  if (stillSealed_.contains(key)) openStillSealedLocked();
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return *it;
}

std::expected<void, std::string> StoreFile::set(const std::string& key, Json value) {
  std::lock_guard lock(mutex_);
  if (protected_.contains(key) && !value.is_string())
    return std::unexpected("the value of protected key `" + key + "` must be a text");
  values_[key] = std::move(value);
  // The old sealed value must go, or the next save would write it back whenever no key is there to
  // seal the new one.
  stillSealed_.erase(key);
  dirty_ = true;
  return {};
}

bool StoreFile::remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Both maps are erased from, so a value still sealed counts as existing even though get() cannot
  // show it.
  const bool existed = values_.erase(key) + stillSealed_.erase(key) > 0;
  dirty_ = dirty_ || existed;
  return existed;
}

void StoreFile::clear() {
  std::lock_guard lock(mutex_);
  values_ = Json::object();
  stillSealed_.clear();
  dirty_ = true;
}

void StoreFile::reset() {
  std::lock_guard lock(mutex_);
  values_ = defaults_;
  stillSealed_.clear();
  dirty_ = true;
}

// Sorted by key, as nlohmann::json keeps its objects. Values still sealed are missing here, and
// likewise from values(), entries() and length().
Json StoreFile::keys() const {
  std::lock_guard lock(mutex_);
  Json out = Json::array();
  for (const auto& [key, value] : values_.items()) out.push_back(key);
  return out;
}

Json StoreFile::values() const {
  std::lock_guard lock(mutex_);
  Json out = Json::array();
  for (const auto& [key, value] : values_.items()) out.push_back(value);
  return out;
}

Json StoreFile::entries() const {
  std::lock_guard lock(mutex_);
  Json out = Json::array();
  for (const auto& [key, value] : values_.items()) out.push_back(Json::array({key, value}));
  return out;
}

std::size_t StoreFile::length() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

std::expected<void, std::string> StoreFile::changed() {
  std::lock_guard lock(mutex_);
  // Removing an absent key leaves the store clean, so it causes no write.
  if (!autoSave_ || !dirty_) return {};
  return saveLocked();
}

bool StoreFile::dirty() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

}  // namespace zuvo::plugins::store
