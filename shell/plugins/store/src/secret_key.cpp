/*
 * Fetches the sealing key from the Secret Service through libsecret, or makes a random one with
 * libsodium and stores it there as base64. The source returned at the end checks for a session bus
 * and then runs `lookUpOrCreate`, which blocks until the service answers. Errors are sorted into
 * "unavailable" and "refused", so the caller can tell a missing keyring from one that said no.
 */
#include <libsecret/secret.h>
#include <sodium.h>

#include <cstdlib>
#include <cstring>

#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"
#include "zuvo/plugins/store.hpp"
#include "zuvo/trace/startup_trace.hpp"

namespace zuvo::plugins::store {
namespace {

// A password libsecret handed us: wiped and freed by libsecret itself.
using SecretPtr = glib::Owned<gchar, secret_password_free>;

const SecretSchema* schema() {
  // The schema name and the attributes together identify the stored key. Changing either would
  // make the lookup miss an existing key and create a new one, which cannot open values sealed
  // before.
  static const SecretSchema s = {"com.zuvo.terminal.StoreKey",
                                 SECRET_SCHEMA_NONE,
                                 {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

constexpr const char* kPurpose = "session-store";

// The length check is needed because shorter base64 decodes without an error; text that decodes to
// more than 32 bytes already fails in the call.
std::expected<SealingKey, KeyError> decode(const char* text) {
  SealingKey key{};
  std::size_t length = 0;
  if (sodium_base642bin(key.data(), key.size(), text, std::strlen(text), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != key.size())
    return std::unexpected(KeyError{KeyFailure::refused, "the stored key is malformed"});
  return key;
}

// No Secret Service to talk to, as against one that answered with a refusal.
KeyFailure failureOf(const glib::ErrorSlot& error) {
  const GError* e = error.get();
  if (e != nullptr && e->domain == G_DBUS_ERROR &&
      (e->code == G_DBUS_ERROR_SERVICE_UNKNOWN || e->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
       e->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED || e->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND ||
       e->code == G_DBUS_ERROR_NO_SERVER))
    return KeyFailure::unavailable;
  if (e != nullptr && e->domain == G_IO_ERROR && e->code == G_IO_ERROR_NOT_FOUND) return KeyFailure::unavailable;
  // A failure that left no error also ends up here, as when the store call returns false without
  // setting one.
  return KeyFailure::refused;
}

std::expected<SealingKey, KeyError> lookUpOrCreate(const std::string& identifier) {
  // sodium_init returns 1 when it has already run, so just a negative result is a failure.
  if (sodium_init() < 0) return std::unexpected(KeyError{KeyFailure::unavailable, "libsodium is not usable"});
  glib::ErrorSlot error;
  SecretPtr found(secret_password_lookup_sync(schema(), nullptr, error.out(), "application", identifier.c_str(),
                                              "purpose", kPurpose, nullptr));
  // The error is checked before the result, because a null result without an error means that no
  // key is stored. Taking a failed lookup for that would replace a good key and leave what it
  // sealed unreadable.
  if (error) return std::unexpected(KeyError{failureOf(error), error.text("Secret Service unavailable")});
  if (found) return decode(found.get());

  SealingKey key{};
  randombytes_buf(key.data(), key.size());
  // For 32 bytes the macro gives 45: 44 base64 characters and the closing NUL.
  std::string encoded(sodium_base64_ENCODED_LEN(key.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), key.data(), key.size(), sodium_base64_VARIANT_ORIGINAL);
  const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Zuvo Terminal session store key",
                                                     encoded.c_str(), nullptr, error.out(), "application",
                                                     identifier.c_str(), "purpose", kPurpose, nullptr);
  // The encoded copy is wiped before the outcome is looked at, so it is gone on failure too.
  sodium_memzero(encoded.data(), encoded.size());
  if (!stored || error) return std::unexpected(KeyError{failureOf(error), error.text("Secret Service refused the key")});
  // The new key is handed out after the keyring has taken it; values sealed with an unstored key
  // could not be opened at the next start.
  return key;
}

}  // namespace

KeySource secretServiceKeySource(std::string identifier) {
  return [identifier = std::move(identifier)]() -> std::expected<SealingKey, KeyError> {
    // Without a session bus there is no Secret Service; starting a bus of our own could only
    // end in a prompt nobody sees.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == 0)
      return std::unexpected(KeyError{KeyFailure::unavailable, "Secret Service unavailable: no session bus"});
    trace::startupMark("Secret Service key asked for");
    auto key = lookUpOrCreate(identifier);
    trace::startupMark(key ? "Secret Service key ready" : "Secret Service key unavailable");
    return key;
  };
}

}  // namespace zuvo::plugins::store
