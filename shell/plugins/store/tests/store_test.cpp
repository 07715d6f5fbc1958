// The store plugin's commands over files in a fresh data folder; protected values with a fixed
// key, without any key, and with the Secret Service (run by with_secret_service.sh).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "store_file.hpp"
#include "test_context.hpp"
#include "zuvo/plugins/store.hpp"

namespace zuvo::plugins::store {
namespace {

using bridge::CommandError;
using bridge::CommandResult;
using enum bridge::ErrorCategory;
namespace fs = std::filesystem;

// Searched for as a whole and in part in the saved files, so it must not occur there for any other
// reason.
const std::string kToken = "eyJhbGciOi.secret-access-token.value";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Equal seeds give equal keys, so a second session can stand for a restart with the same key (7
// and 7) or with a wrong one (7 and 8).
SealingKey keyOf(std::uint8_t seed) {
  SealingKey key{};
  key.fill(seed);
  return key;
}

// Answers at once with the same key at every ask.
KeySource fixedKey(std::uint8_t seed) {
  return [seed]() -> std::expected<SealingKey, KeyError> { return keyOf(seed); };
}

// Fails at once at every ask; the kind of failure decides the reason the page is told.
KeySource noKey(KeyFailure failure = KeyFailure::unavailable) {
  return [failure]() -> std::expected<SealingKey, KeyError> { return std::unexpected(KeyError{failure, "no key"}); };
}

// A keyring whose answers the test hands out one at a time: each ask waits until `answer` is
// called (an unlock prompt answered late), or takes the answer queued for it.
class LateKeyring {
 public:
  // The function holds the shared state itself, so it may outlive this object. The ask is counted
  // before the wait, which lets waitForAsks() see a call that is still blocked. Answers are taken
  // first in, first out.
  KeySource source() {
    return [shared = shared_]() -> std::expected<SealingKey, KeyError> {
      std::unique_lock lock(shared->mutex);
      ++shared->asks;
      shared->changed.notify_all();
      shared->changed.wait(lock, [&] { return !shared->answers.empty(); });
      auto answer = shared->answers.front();
      shared->answers.erase(shared->answers.begin());
      return answer;
    };
  }
  // May be called before anyone asks: the answer stays queued, and the next ask takes it without
  // waiting.
  void answer(std::expected<SealingKey, KeyError> answer) {
    std::lock_guard lock(shared_->mutex);
    shared_->answers.push_back(std::move(answer));
    shared_->changed.notify_all();
  }
  // Counts asks begun, answered or not, and returns false after 20 seconds instead of hanging the
  // test.
  bool waitForAsks(int count) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, std::chrono::seconds(20), [&] { return shared_->asks >= count; });
  }
  ~LateKeyring() {
    // Nothing is left waiting on a keyring the test has gone from.
    for (int i = 0; i < 8; ++i) answer(std::unexpected(KeyError{KeyFailure::refused, "test over"}));
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    int asks = 0;
    std::vector<std::expected<SealingKey, KeyError>> answers;
  };
  // Shared with every function handed out by source(), so a late ask after destruction still finds
  // the mutex and the queued refusals.
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// One run of the plugin over a data folder: it collects what the page is told about protection and
// runs commands by name. A second Session on the same folder plays the part of a restart, with
// only the files carried over.
class Session {
 public:
  Session(const fs::path& folder, KeySource keys) {
    // The short patience of 20 ms makes a silent keyring show up quickly as a report of its own.
    plugin_ = buildStorePlugin(newStoreBuilder()
                                   .dataFolder(folder.string())
                                   .keySource(std::move(keys))
                                   .keyringPatience(std::chrono::milliseconds(20))
                                   .onProtection([this](const Protection& p) {
                                     std::lock_guard lock(reportsMutex_);
                                     // With an empty reason the text ends in a space, as in
                                     // "session.json sealed ", and the tests compare it exactly.
                                     reports_.push_back(p.path + " " + p.state + " " + p.reason);
                                     reported_.notify_all();
                                   }),
                               context_.config, *resources_);
    EXPECT_TRUE(plugin_->initialize(nullptr).has_value());
    for (auto& c : plugin_->commands()) commands_.emplace(c.name, std::move(c));
  }
  // Waits until the page has been told `report` ("session.json sealed ").
  bool told(const std::string& report) {
    std::unique_lock lock(reportsMutex_);
    // Looks through all reports so far, so one that came before the call counts as well.
    return reported_.wait_for(lock, std::chrono::seconds(20),
                              [&] { return std::ranges::find(reports_, report) != reports_.end(); });
  }
  std::vector<std::string> reports() {
    std::lock_guard lock(reportsMutex_);
    return reports_;
  }
  // Returns errors to the caller, for tests that expect them; an unknown command name throws from
  // at().
  CommandResult call(const std::string& name, Json args) {
    bridge::Invocation inv;
    inv.args = std::move(args);
    return commands_.at(name).run(inv);
  }
  // For commands that must succeed: a failure is recorded with its message and null returned, so
  // the test goes on to its next check.
  Json ok(const std::string& name, Json args) {
    auto r = call(name, std::move(args));
    EXPECT_TRUE(r.has_value()) << name << ": " << (r ? "" : r.error().message);
    return r ? std::get<Json>(*r) : Json();
  }
  // Does not wait for the keyring, so a test can look at the store while the key is still being
  // asked for.
  std::uint64_t loadSessionNow(bool autoSave = true) {
    return ok("load", {{"path", "session.json"},
                       {"options", {{"autoSave", autoSave}, {"defaults", Json::object()},
                                    {"protectedKeys", {"zuvo:accessToken", "zuvo:refreshToken"}}}}})
        .get<std::uint64_t>();
  }
  // Loaded, and the keyring has answered.
  std::uint64_t loadSession(bool autoSave = true) {
    const auto rid = loadSessionNow(autoSave);
    std::unique_lock lock(reportsMutex_);
    // Any report other than "asking" ends the wait, a refusal included. Earlier reports count too,
    // so a second load in the same Session does not wait again.
    EXPECT_TRUE(reported_.wait_for(lock, std::chrono::seconds(20), [&] {
      return std::ranges::any_of(reports_, [](const std::string& r) { return r.find(" asking ") == std::string::npos; });
    })) << "the keyring's answer was never told";
    return rid;
  }
  app::ResourceTable& resources() { return *resources_; }

 private:
  context::ApplicationContext context_ = app::testing::testContext();
  std::shared_ptr<app::ResourceTable> resources_ = std::make_shared<app::ResourceTable>();
  // Declared before plugin_ and so destroyed after it: the protection callback reaches these three
  // through `this` for as long as the plugin lives.
  std::mutex reportsMutex_;
  std::condition_variable reported_;
  std::vector<std::string> reports_;
  std::unique_ptr<app::Plugin> plugin_;
  std::map<std::string, app::Command> commands_;
};

class StoreTest : public ::testing::Test {
 protected:
  // Process id and test name keep parallel runs apart, and leftovers of a run that was cut off are
  // cleared. The folder is not created here, so a test that writes files itself must make it
  // first.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zuvo-store-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path file() const { return folder_ / "session.json"; }
  // A session file whose refresh token "refresh-1" is sealed with key 7; its sealed text.
  std::string saveSealedRefreshToken() {
    // The session ends on return, leaving only the file. Each seal draws a new nonce, so a later
    // value equal to the returned text was copied through and not sealed again.
    Session first(folder_, fixedKey(7));
    const auto rid = first.loadSession();
    first.ok("set", {{"rid", rid}, {"key", "zuvo:refreshToken"}, {"value", "refresh-1"}});
    first.ok("save", {{"rid", rid}});
    return Json::parse(readText(file()))["zuvo:refreshToken"].get<std::string>();
  }
  fs::path folder_;
};

// Walks one store through the commands in order; each expectation builds on the state the earlier
// steps left.
TEST_F(StoreTest, MissingFileIsCreatedEmptyAndEveryCommandWorks) {
  Session s(folder_, fixedKey(7));
  const auto rid = s.ok("load", {{"path", "prefs.json"}, {"options", {{"defaults", {{"theme", "dark"}}}}}}).get<std::uint64_t>();
  // The load alone has written the file, with the defaults in it.
  EXPECT_EQ(Json::parse(readText(folder_ / "prefs.json")), (Json{{"theme", "dark"}}));
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "theme"}}), Json::array({"dark", true}));
  // The second element tells an absent key apart from one that holds null.
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "nope"}}), Json::array({nullptr, false}));
  s.ok("set", {{"rid", rid}, {"key", "zoom"}, {"value", 1.25}});
  s.ok("set", {{"rid", rid}, {"key", "layout"}, {"value", {{"tabs", {1, 2}}}}});
  EXPECT_EQ(s.ok("has", {{"rid", rid}, {"key", "zoom"}}), true);
  // Sorted by key, not by time of setting: "layout" was set last and comes first, which also puts
  // "zoom" at index 2 of the entries below.
  EXPECT_EQ(s.ok("keys", {{"rid", rid}}), Json::array({"layout", "theme", "zoom"}));
  EXPECT_EQ(s.ok("values", {{"rid", rid}}), Json::array({{{"tabs", {1, 2}}}, "dark", 1.25}));
  EXPECT_EQ(s.ok("entries", {{"rid", rid}})[2], Json::array({"zoom", 1.25}));
  EXPECT_EQ(s.ok("length", {{"rid", rid}}), 3);
  // Not saved automatically: reload drops the changes.
  s.ok("reload", {{"rid", rid}});
  // Only "theme" was ever written, so "zoom" and "layout" are gone.
  EXPECT_EQ(s.ok("length", {{"rid", rid}}), 1);
  s.ok("set", {{"rid", rid}, {"key", "zoom"}, {"value", 2}});
  s.ok("save", {{"rid", rid}});
  EXPECT_EQ(Json::parse(readText(folder_ / "prefs.json")), (Json{{"theme", "dark"}, {"zoom", 2}}));
  EXPECT_EQ(s.ok("delete", {{"rid", rid}, {"key", "zoom"}}), true);
  EXPECT_EQ(s.ok("delete", {{"rid", rid}, {"key", "zoom"}}), false);
  s.ok("clear", {{"rid", rid}});
  EXPECT_EQ(s.ok("length", {{"rid", rid}}), 0);
  s.ok("reset", {{"rid", rid}});
  // The defaults outlive clear(), so reset brings "theme" back into an empty store.
  EXPECT_EQ(s.ok("keys", {{"rid", rid}}), Json::array({"theme"}));
}

// Two loads of one path give two handles on one store: closing one must not end the store for the
// other.
TEST_F(StoreTest, SamePathSharesOneStoreAndStaleHandlesAreInvalid) {
  Session s(folder_, fixedKey(7));
  const auto a = s.loadSession();
  const auto b = s.loadSession();
  EXPECT_NE(a, b);
  s.ok("set", {{"rid", a}, {"key", "zuvo:user"}, {"value", "{}"}});
  EXPECT_EQ(s.ok("get", {{"rid", b}, {"key", "zuvo:user"}}), Json::array({"{}", true}));
  // The first handle is the one found while it is open; after its close the lookup falls to the
  // second.
  EXPECT_EQ(s.ok("get_store", {{"path", "session.json"}}), a);
  EXPECT_EQ(s.ok("get_store", {{"path", "other.json"}}), nullptr);
  ASSERT_TRUE(s.resources().close(a).has_value());
  EXPECT_EQ(s.ok("get_store", {{"path", "session.json"}}), b);
  EXPECT_EQ(s.ok("has", {{"rid", b}, {"key", "zuvo:user"}}), true);
  // One set of arguments serves all eight commands, because the handle is refused whatever else
  // they carry.
  for (const char* command : {"get", "set", "has", "delete", "save", "keys", "length", "reload"})
    EXPECT_EQ(s.call(command, {{"rid", a}, {"key", "k"}, {"value", 1}}).error(),
              (CommandError{notFound, "resource id " + std::to_string(a) + " is invalid"}));
}

TEST_F(StoreTest, PathsStayInsideTheDataFolder) {
  Session s(folder_, fixedKey(7));
  // Climbing out, an absolute path, an empty one, climbing from the middle, a leading "./" and a
  // trailing slash: each must be refused, even where the resolved path would lie inside the
  // folder.
  for (const char* path : {"../escape.json", "/etc/passwd", "", "a/../../b.json", "./x.json", "dir/"}) {
    SCOPED_TRACE(path);
    auto r = s.call("load", {{"path", path}});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().category, invalidInput);
    EXPECT_TRUE(r.error().message.starts_with("invalid store path")) << r.error();
  }
  // Options of the wrong type are refused: a bare text where a list belongs, and a text where a
  // boolean belongs.
  EXPECT_EQ(s.call("load", {{"path", "x.json"}, {"options", {{"protectedKeys", "zuvo:accessToken"}}}}).error().category,
            invalidInput);
  EXPECT_EQ(s.call("load", {{"path", "x.json"}, {"options", {{"autoSave", "yes"}}}}).error().category, invalidInput);
}

TEST_F(StoreTest, ProtectedValuesNeverReachTheFileInTheClear) {
  {
    Session s(folder_, fixedKey(7));
    const auto rid = s.loadSession();
    s.ok("set", {{"rid", rid}, {"key", "zuvo:accessToken"}, {"value", kToken}});
    s.ok("set", {{"rid", rid}, {"key", "zuvo:user"}, {"value", R"({"id":"u1"})"}});
    s.ok("save", {{"rid", rid}});
    EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "zuvo:accessToken"}}), Json::array({kToken, true}));
    // Only texts can be sealed, so a number under a protected key is an error and not a clear
    // value in the file.
    EXPECT_EQ(s.call("set", {{"rid", rid}, {"key", "zuvo:refreshToken"}, {"value", 42}}).error().category, invalidInput);
  }
  const std::string text = readText(file());
  EXPECT_EQ(text.find(kToken), std::string::npos);
  // The middle part alone must be absent too, which would catch a token that was cut up or altered
  // but still readable.
  EXPECT_EQ(text.find("secret-access-token"), std::string::npos);
  const Json saved = Json::parse(text);
  EXPECT_TRUE(saved["zuvo:accessToken"].get<std::string>().starts_with("zuvo-protected:v1:"));
  EXPECT_EQ(saved["zuvo:user"], R"({"id":"u1"})");

  // After a restart the same key opens it; another key cannot, and the value reads as absent.
  {
    Session s(folder_, fixedKey(7));
    EXPECT_EQ(s.ok("get", {{"rid", s.loadSession()}, {"key", "zuvo:accessToken"}}), Json::array({kToken, true}));
  }
  {
    Session s(folder_, fixedKey(8));
    // The value sealed with key 7 fails authentication under key 8, is dropped while reading, and
    // so looks like a key never set.
    EXPECT_EQ(s.ok("get", {{"rid", s.loadSession()}, {"key", "zuvo:accessToken"}}), Json::array({nullptr, false}));
  }
}

// Each check changes one thing, the key name, the file name or the sealed text, and any one of
// them must be enough to stop the opening.
TEST_F(StoreTest, SealedValuesAreBoundToFileAndKey) {
  SealingKey key{};
  key.fill(3);
  const auto sealed = seal(key, std::string("session.json") + '\0' + "zuvo:accessToken", kToken);
  EXPECT_EQ(unseal(key, std::string("session.json") + '\0' + "zuvo:accessToken", sealed).value_or(""), kToken);
  EXPECT_FALSE(unseal(key, std::string("session.json") + '\0' + "zuvo:refreshToken", sealed).has_value());
  EXPECT_FALSE(unseal(key, std::string("other.json") + '\0' + "zuvo:accessToken", sealed).has_value());
  std::string tampered = sealed;
  // The 36-character token seals to 24 + 36 + 16 = 76 bytes, so the base64 ends in "==" and the
  // third character from the end is the last that carries data. The letter put there always
  // differs from the old one.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(unseal(key, std::string("session.json") + '\0' + "zuvo:accessToken", tampered).has_value());
  EXPECT_NE(seal(key, "c", kToken), seal(key, "c", kToken));  // a fresh nonce each time
}

// The access token is never set here, yet it must leave the file as well: a save seals every
// protected text, not just the changed ones.
TEST_F(StoreTest, EarlierClearValueReadsBackAndIsProtectedAtItsNextWrite) {
  fs::create_directories(folder_);
  std::ofstream(file()) << Json{{"zuvo:accessToken", kToken}, {"zuvo:refreshToken", "refresh-1"}, {"zuvo:user", "{}"}}.dump();
  Session s(folder_, fixedKey(7));
  const auto rid = s.loadSession();
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "zuvo:accessToken"}}), Json::array({kToken, true}));
  s.ok("set", {{"rid", rid}, {"key", "zuvo:refreshToken"}, {"value", "refresh-2"}});
  s.ok("save", {{"rid", rid}});
  const std::string text = readText(file());
  EXPECT_EQ(text.find(kToken), std::string::npos);
  // The common start covers both the old "refresh-1" and the new "refresh-2".
  EXPECT_EQ(text.find("refresh-"), std::string::npos);
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "zuvo:refreshToken"}}), Json::array({"refresh-2", true}));
}

TEST_F(StoreTest, WithoutASecretServiceProtectedKeysStayInMemoryOnly) {
  fs::create_directories(folder_);
  std::ofstream(file()) << Json{{"zuvo:refreshToken", "old-clear-refresh"}}.dump();
  Session s(folder_, noKey());
  const auto rid = s.loadSession();
  ASSERT_TRUE(s.call("set", {{"rid", rid}, {"key", "zuvo:accessToken"}, {"value", kToken}}).has_value());
  s.ok("set", {{"rid", rid}, {"key", "zuvo:user"}, {"value", "{}"}});
  s.ok("save", {{"rid", rid}});
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "zuvo:accessToken"}}), Json::array({kToken, true}));
  // Compares the whole file: neither the new token nor the old clear refresh token may be written
  // back without a key.
  EXPECT_EQ(Json::parse(readText(file())), (Json{{"zuvo:user", "{}"}}));
}

TEST_F(StoreTest, ASlowKeyringDelaysNothingAndTheSessionOpensWhenItAnswers) {
  const std::string sealed = saveSealedRefreshToken();
  LateKeyring keyring;
  Session slow(folder_, keyring.source());
  // The key is asked for before any store is loaded.
  ASSERT_TRUE(keyring.waitForAsks(1));
  // The keyring sits on its prompt: the load, reads and saves answer at once.
  const auto rid = slow.loadSessionNow(false);
  // Told once the patience has run out; the plain "asking" without a reason must have come before
  // it.
  EXPECT_TRUE(slow.told("session.json asking keyringSilent"));
  EXPECT_EQ(slow.reports().front(), "session.json asking ") << "read before the keyring answered, and not told at once";
  // Absent for now, not lost: the save below has to carry the sealed text along unchanged.
  EXPECT_EQ(slow.ok("get", {{"rid", rid}, {"key", "zuvo:refreshToken"}}), Json::array({nullptr, false}));
  slow.ok("set", {{"rid", rid}, {"key", "zuvo:accessToken"}, {"value", kToken}});
  slow.ok("save", {{"rid", rid}});
  Json saved = Json::parse(readText(file()));
  EXPECT_EQ(saved["zuvo:refreshToken"], sealed) << "a value not opened yet was not kept as it was";
  EXPECT_FALSE(saved.contains("zuvo:accessToken")) << "a token reached the file without its key";

  keyring.answer(keyOf(7));
  ASSERT_TRUE(slow.told("session.json sealed "));
  // No command was called in between: the arrival of the key alone opens the value that was
  // waiting.
  EXPECT_EQ(slow.ok("get", {{"rid", rid}, {"key", "zuvo:refreshToken"}}), Json::array({"refresh-1", true}));
  // Read straight after the report, so the token held in memory must already be sealed and saved
  // when the page is told.
  saved = Json::parse(readText(file()));
  EXPECT_EQ(unseal(keyOf(7), std::string("session.json") + '\0' + "zuvo:accessToken",
                   saved["zuvo:accessToken"].get<std::string>()).value_or(""),
            kToken);
  EXPECT_EQ(readText(file()).find(kToken), std::string::npos);
}

TEST_F(StoreTest, AKeyringThatRefusedIsAskedAgainAtTheNextSave) {
  const std::string sealed = saveSealedRefreshToken();
  LateKeyring keyring;
  // Queued before the session starts, so the first ask is refused without a wait and loadSession()
  // ends on that report.
  keyring.answer(std::unexpected(KeyError{KeyFailure::refused, "prompt dismissed"}));
  Session s(folder_, keyring.source());
  const auto rid = s.loadSession(false);
  EXPECT_TRUE(s.told("session.json memoryOnly keyringRefused"));
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "zuvo:refreshToken"}}), Json::array({nullptr, false}));
  s.ok("set", {{"rid", rid}, {"key", "zuvo:user"}, {"value", "{}"}});
  s.ok("save", {{"rid", rid}});  // asks again; the keyring answers later
  ASSERT_TRUE(keyring.waitForAsks(2));
  // A refusal says nothing about the value itself, so it is kept in its sealed form.
  EXPECT_EQ(Json::parse(readText(file()))["zuvo:refreshToken"], sealed);
  keyring.answer(keyOf(7));
  ASSERT_TRUE(s.told("session.json sealed "));
  EXPECT_EQ(s.ok("get", {{"rid", rid}, {"key", "zuvo:refreshToken"}}), Json::array({"refresh-1", true}));

  // Only a value that fails authentication with the key counts as tampered.
  Session other(folder_, fixedKey(9));
  // Key 9 is a real answer, unlike the refusal above: the value fails to open and is dropped, not
  // kept waiting.
  const auto otherRid = other.loadSession();
  EXPECT_EQ(other.ok("get", {{"rid", otherRid}, {"key", "zuvo:refreshToken"}}), Json::array({nullptr, false}));
}

// A save that asks while a refusal is still being reported (its listeners running) is not lost.
TEST(SealingKeysTest, AnAskMadeWhileARefusalIsReportedIsMadeOnceItIsDone) {
  std::atomic<int> asks = 0;
  auto keys = std::make_shared<SealingKeys>([&asks]() -> std::expected<SealingKey, KeyError> {
    ++asks;
    return std::unexpected(KeyError{KeyFailure::refused, "prompt dismissed"});
  });
  // A plain pointer, because a listener holding the shared one would keep its own owner alive.
  SealingKeys* raw = keys.get();
  std::atomic<int> reports = 0;
  keys->onAnswer([raw, &reports](const SealingKeys::Snapshot&) {
    // Only the first report asks again, so the sequence ends by itself: ask, refusal, report, ask,
    // refusal, report.
    if (++reports == 1) raw->ask();
  });
  keys->ask();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Leaves after ten seconds at the latest, so a lost ask fails the counts below instead of
  // hanging.
  while (reports < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(asks, 2);
  EXPECT_EQ(reports, 2);
}

TEST_F(StoreTest, ThePageIsToldWhySessionsStayInMemory) {
  fs::create_directories(folder_);
  // A plain file where a folder is needed: the "data" folder of the last case cannot be created
  // beneath it.
  std::ofstream(folder_ / "not-a-folder") << "x";
  const struct {
    const char* name;
    fs::path folder;
    KeySource keys;
    const char* told;
  } cases[] = {
      {"sealed", folder_ / "a", fixedKey(7), "session.json sealed "},
      {"no Secret Service", folder_ / "b", noKey(KeyFailure::unavailable), "session.json memoryOnly noKeyring"},
      {"refused", folder_ / "c", noKey(KeyFailure::refused), "session.json memoryOnly keyringRefused"},
      {"no data folder", folder_ / "not-a-folder" / "data", fixedKey(7), "session.json memoryOnly noDataFolder"},
  };
  // Each case has a folder of its own, so no session finds a file left by another.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(c.folder, c.keys);
    (void)s.call("load", {{"path", "session.json"}, {"options", {{"protectedKeys", {"zuvo:refreshToken"}}}}});
    EXPECT_TRUE(s.told(c.told));
    // A store without protected keys is not a matter for the page.
    if (std::string(c.name) != "no data folder") {
      s.ok("load", {{"path", "prefs.json"}});
      for (const auto& report : s.reports()) EXPECT_FALSE(report.starts_with("prefs.json")) << report;
    }
  }
}

TEST_F(StoreTest, CorruptFileIsKeptAsideAndReported) {
  fs::create_directories(folder_);
  // An object cut short, valid JSON that is not an object, and an empty file: all three must take
  // the same way out.
  for (const char* content : {"{\"zuvo:user\": \"{}\"", "[1,2]", ""}) {
    SCOPED_TRACE(content);
    std::ofstream(file()) << content;
    Session s(folder_, fixedKey(7));
    auto r = s.call("load", {{"path", "session.json"}});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().category, unavailable);
    EXPECT_NE(r.error().message.find("kept as"), std::string::npos) << r.error();
    // "kept as " is 8 characters long, and the path runs from there to the end of the message.
    const fs::path aside = r.error().message.substr(r.error().message.find("kept as ") + 8);
    EXPECT_EQ(readText(aside), content);
    // The original name is free again, which lets the next round write its own file there.
    EXPECT_FALSE(fs::exists(file()));
    fs::remove(aside);
  }
}

TEST_F(StoreTest, AutoSaveWritesEveryChange) {
  Session s(folder_, fixedKey(7));
  const auto rid = s.loadSession(true);
  s.ok("set", {{"rid", rid}, {"key", "zuvo:user"}, {"value", "{\"id\":1}"}});
  // No save command was sent: the change itself must have written the file.
  EXPECT_EQ(Json::parse(readText(file()))["zuvo:user"], "{\"id\":1}");
  s.ok("delete", {{"rid", rid}, {"key", "zuvo:user"}});
  EXPECT_EQ(Json::parse(readText(file())), Json::object());
}

// Kills a child process at random moments of endless saving; after each kill the file must be
// whole JSON without the clear token, whether it holds the old or the new content.
TEST_F(StoreTest, KilledDuringSavesTheFileAlwaysParses) {
  fs::create_directories(folder_);
  {
    // The file exists before the first kill: from then on it must always be whole.
    StoreFile first("session.json", file().string(), std::make_shared<SealingKeys>(fixedKey(7)));
    ASSERT_TRUE(first.load().has_value());
  }
  // The fixed seed keeps the draws the same from run to run, though where each kill lands still
  // depends on timing.
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Built after the fork, since only the calling thread lives on in the child.
      auto keys = std::make_shared<SealingKeys>(fixedKey(7));
      keys->ask();
      StoreFile store("session.json", file().string(), keys);
      store.addProtectedKeys({"zuvo:accessToken"});
      // Leaves without the parent's exit handlers. The child then has not ended by a signal, so
      // the parent's check fails the round.
      if (!store.load()) ::_exit(2);
      // Has no end of its own; the kill is the only way out. The text of some 200000 bytes makes
      // each write long enough to be hit midway.
      for (int i = 0;; ++i) {
        (void)store.set("zuvo:accessToken", kToken + std::to_string(i));
        (void)store.set("zuvo:user", std::string(std::size_t{200000} + static_cast<std::size_t>(i % 7), 'u'));
        (void)store.set("n", i);
        (void)store.save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(random)));
    ::kill(child, SIGKILL);
    // Reaping matters for the end of the test: a child not waited for still counts as existing,
    // and its temporary files would be taken for those of a live copy.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    ASSERT_TRUE(fs::exists(file())) << "round " << round;
    const Json parsed = Json::parse(readText(file()), nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << "round " << round;
    // Holds whether or not the key had come in time: without it the token is left out, with it the
    // token is sealed.
    EXPECT_EQ(readText(file()).find(kToken), std::string::npos);
  }
  // What cut-off saves left behind goes at the next load.
  StoreFile next("session.json", file().string(), std::make_shared<SealingKeys>(fixedKey(7)));
  // All the children have ended, so their temporary files are no longer protected by a live
  // process.
  ASSERT_TRUE(next.load().has_value());
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(StoreTest, LeftoverTemporariesOfALiveCopyStay) {
  fs::create_directories(folder_);
  const fs::path ended = folder_ / "session.json.tmp-999999999-0";  // no such process
  // The parent process is certainly running and is not this one, whose own files would be removed.
  const fs::path live = folder_ / ("session.json.tmp-" + std::to_string(::getppid()) + "-0");
  // Its process is gone as well, but the name belongs to another store, so cleaning up for
  // session.json must not touch it.
  const fs::path other = folder_ / "other.json.tmp-999999999-0";
  for (const auto& path : {ended, live, other}) std::ofstream(path) << "{";
  removeLeftoverTemporaries(file().string());
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

// Needs a running Secret Service, hence the skip unless the environment variable is set.
TEST(SecretService, KeyIsCreatedOnceAndSealsAcrossRestarts) {
  if (std::getenv("ZUVO_TEST_SECRET_SERVICE") == nullptr) GTEST_SKIP() << "run by with_secret_service.sh";
  const fs::path folder = fs::temp_directory_path() / ("zuvo-store-secret-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  auto first = secretServiceKeySource("com.zuvo.terminal.test")();
  ASSERT_TRUE(first.has_value()) << first.error().message;
  auto again = secretServiceKeySource("com.zuvo.terminal.test")();
  ASSERT_TRUE(again.has_value()) << again.error().message;
  // The first call may have to create the key; the second must find that same one and not make
  // another.
  EXPECT_EQ(*first, *again);
  {
    Session s(folder, secretServiceKeySource("com.zuvo.terminal.test"));
    const auto rid = s.loadSession();
    s.ok("set", {{"rid", rid}, {"key", "zuvo:refreshToken"}, {"value", kToken}});
    s.ok("save", {{"rid", rid}});
  }
  EXPECT_EQ(readText(folder / "session.json").find(kToken), std::string::npos);
  {
    // A new source and a new session: nothing is carried over but the file and the keyring, so the
    // token opens only if both kept their part.
    Session s(folder, secretServiceKeySource("com.zuvo.terminal.test"));
    EXPECT_EQ(s.ok("get", {{"rid", s.loadSession()}, {"key", "zuvo:refreshToken"}}), Json::array({kToken, true}));
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zuvo::plugins::store
