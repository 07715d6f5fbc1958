/*
 * Turns a fatal error into the text that is sent: an identifier, a captured stack, the event JSON,
 * the envelope around it and the matching authentication header. The envelope builds its payload
 * first, since the item header has to state its size. Stack frames are kept innermost first in
 * memory and reversed only when the JSON is written.
 */
#include "zuvo/crash/event.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

namespace zuvo::crash {
namespace {

// The version also appears in the "sdk" block of eventJson(), so change both together.
constexpr const char* clientName = "zuvo-crash/1.1.23";

std::string hex(const unsigned char* bytes, std::size_t count) {
  std::string out(count * 2, '0');
  // sodium_bin2hex also writes a closing zero, hence the size plus one; it lands on the string's
  // own terminator.
  sodium_bin2hex(out.data(), out.size() + 1, bytes, count);
  return out;
}

std::string isoTime(double seconds) {
  const auto whole = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

}  // namespace

std::string newEventId() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // Sets the version and variant bits of a random (version 4) UUID: a byte 0xab here becomes 0x4b.
  // The result is written without dashes.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  return hex(bytes, sizeof bytes);
}

// `skip` counts from the innermost frame, which is this function itself, and must not be negative.
// At most 64 addresses are captured, and a `skip` beyond the count gives an empty list.
std::vector<Frame> captureStack(int skip) {
  void* addresses[64];
  const int count = ::backtrace(addresses, 64);
  std::vector<Frame> frames;
  for (int i = skip; i < count; ++i) {
    Frame frame;
    char addr[32];
    std::snprintf(addr, sizeof addr, "0x%zx", reinterpret_cast<std::size_t>(addresses[i]));
    frame.instructionAddress = addr;
    Dl_info info{};
    // When the look-up finds nothing, the frame is still kept with its address alone.
    if (::dladdr(addresses[i], &info) != 0) {
      if (info.dli_fname) frame.module = info.dli_fname;
      if (info.dli_sname) {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
        // Names that are not mangled C++, such as those of C functions, fail to demangle and are
        // used raw.
        frame.function = status == 0 && demangled ? demangled.get() : info.dli_sname;
      }
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

std::string eventJson(const FatalEvent& event) {
  using nlohmann::json;
  json frames = json::array();
  // The protocol lists frames oldest first.
  for (auto it = event.frames.rbegin(); it != event.frames.rend(); ++it) {
    json frame = {{"instruction_addr", it->instructionAddress}};
    if (!it->function.empty()) frame["function"] = it->function;
    if (!it->module.empty()) frame["package"] = it->module;
    frames.push_back(std::move(frame));
  }
  json exception = {{"type", "panic"},
                    {"value", event.message},
                    {"mechanism", {{"type", "panic"}, {"handled", false}}}};
  if (!frames.empty()) exception["stacktrace"] = {{"frames", frames}};
  json body = {
      {"event_id", event.eventId},
      {"timestamp", event.timestamp},
      {"platform", "native"},
      {"level", "fatal"},
      {"release", event.release},
      {"environment", event.environment},
      {"server_name", event.serverName},
      {"tags", event.tags},
      {"exception", {{"values", json::array({exception})}}},
      {"extra", {{"location", event.file + ":" + std::to_string(event.line)}, {"thread", event.threadName}}},
      {"sdk", {{"name", "zuvo-crash"}, {"version", "1.1.23"}}},
  };
  // dump() throws on text that is not valid UTF-8, so the event's strings must be UTF-8.
  return body.dump();
}

std::string envelope(const Dsn& dsn, const FatalEvent& event) {
  const std::string payload = eventJson(event);
  nlohmann::json header = {{"event_id", event.eventId}, {"dsn", dsn.text}, {"sent_at", isoTime(event.timestamp)}};
  // The length counts the payload's bytes without the newline that follows it. dump() without
  // indentation keeps each header on one line, which the newline-separated envelope relies on.
  nlohmann::json item = {{"type", "event"}, {"length", payload.size()}};
  return header.dump() + "\n" + item.dump() + "\n" + payload + "\n";
}

std::string authHeader(const Dsn& dsn) {
  // Returns a whole header line, name included, ready for a curl header list.
  return std::string("X-Sentry-Auth: Sentry sentry_version=7, sentry_client=") + clientName +
         ", sentry_key=" + dsn.publicKey;
}

}  // namespace zuvo::crash
