#include <libsecret/secret.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <memory>
#include <mutex>
#include <optional>

#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"
#include "zuvo/plugins/store.hpp"
#include "zuvo/trace/startup_trace.hpp"

namespace zuvo::plugins::store {
namespace {

// A password libsecret handed us: wiped and freed by libsecret itself.
using SecretPtr = glib::Owned<gchar, secret_password_free>;

const SecretSchema* schema() {
  static const SecretSchema s = {"com.zuvo.terminal.StoreKey",
                                 SECRET_SCHEMA_NONE,
                                 {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

constexpr const char* kPurpose = "session-store";

std::expected<SealingKey, std::string> decode(const char* text) {
  SealingKey key{};
  std::size_t length = 0;
  if (sodium_base642bin(key.data(), key.size(), text, std::strlen(text), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != key.size())
    return std::unexpected(std::string("the stored key is malformed"));
  return key;
}

constexpr std::chrono::seconds kAnswerTime{5};

std::expected<SealingKey, std::string> lookUpOrCreate(const std::string& identifier) {
  if (sodium_init() < 0) return std::unexpected(std::string("libsodium is not usable"));
  glib::ErrorSlot error;
  SecretPtr found(secret_password_lookup_sync(schema(), nullptr, error.out(), "application", identifier.c_str(),
                                              "purpose", kPurpose, nullptr));
  if (error) return std::unexpected(error.text("Secret Service unavailable"));
  if (found) return decode(found.get());

  SealingKey key{};
  randombytes_buf(key.data(), key.size());
  std::string encoded(sodium_base64_ENCODED_LEN(key.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), key.data(), key.size(), sodium_base64_VARIANT_ORIGINAL);
  const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Zuvo Terminal session store key",
                                                     encoded.c_str(), nullptr, error.out(), "application",
                                                     identifier.c_str(), "purpose", kPurpose, nullptr);
  sodium_memzero(encoded.data(), encoded.size());
  if (!stored || error) return std::unexpected(error.text("Secret Service refused the key"));
  return key;
}

}  // namespace

KeySource secretServiceKeySource(std::string identifier) {
  using Answer = std::expected<SealingKey, std::string>;
  struct Asking {
    std::mutex mutex;
    std::optional<std::shared_future<Answer>> inFlight;
  };
  auto asking = std::make_shared<Asking>();
  return [identifier = std::move(identifier), asking]() -> Answer {
    // Without a session bus there is no Secret Service; starting a bus of our own could only
    // end in a prompt nobody sees.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == 0) return std::unexpected(std::string("Secret Service unavailable: no session bus"));
    std::shared_future<Answer> answer;
    {
      std::lock_guard lock(asking->mutex);
      if (!asking->inFlight) {
        auto result = std::make_shared<std::promise<Answer>>();
        asking->inFlight = result->get_future().share();
        std::thread([identifier, result] {
          auto key = lookUpOrCreate(identifier);
          trace::startupMark(key ? "Secret Service key ready" : "Secret Service key unavailable");
          result->set_value(std::move(key));
        }).detach();
        trace::startupMark("Secret Service key asked for");
      }
      answer = *asking->inFlight;
    }
    // A locked keyring may wait on its unlock prompt: the store does not wait that long now, and
    // the next ask waits on the same look-up (one prompt), which may have answered meanwhile.
    if (answer.wait_for(kAnswerTime) != std::future_status::ready)
      return std::unexpected(std::string("Secret Service did not answer in time"));
    std::lock_guard lock(asking->mutex);
    asking->inFlight.reset();
    return answer.get();
  };
}

}  // namespace zuvo::plugins::store
