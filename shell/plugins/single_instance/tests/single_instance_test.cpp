/*
 * Tests the single-instance pieces from the inside out: the message text and its framing, the
 * parser, the lock, the forward and listener pair, and the plugin's start when its runtime folder
 * is missing. The last test joins them in two real processes, running the probe program twice
 * through `spawn` and reading its output through pipes. Tests that touch the disk work in a
 * `TempDir` of their own, so their locks and sockets do not meet those of a running program.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fake_runtime.hpp"
#include "test_context.hpp"
#include "zuvo/plugins/single_instance.hpp"

namespace zuvo::plugins::single_instance {
namespace {

namespace fs = std::filesystem;

// The bytes are taken by the view's length. A literal with a NUL inside must therefore come as a
// string_view with an explicit length, since a bare literal would end at its first NUL.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's in place, so the template has to be a mutable
    // string.
    std::string tmpl = (fs::temp_directory_path() / "zuvo-si-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(MessageText, JoinsWorkingDirectoryAndArgumentsWithBarsAndEndsWithNul) {
  const std::vector<std::string> args{"/usr/bin/zuvo-terminal", "zuvo://asset/AAPL"};
  const auto text = messageText("/home/u", args);
  // The explicit length keeps the closing NUL in the comparison: 7 + 1 + 22 + 1 + 17 characters
  // make 48, and the NUL makes 49.
  EXPECT_EQ(text, std::string("/home/u|/usr/bin/zuvo-terminal|zuvo://asset/AAPL\0", 49));
  const auto framed = frame(kMessageCode, text);
  // The frame puts 12 bytes before the text. 1542 is 6 * 256 + 6, so bytes 0 and 1 are both 6; the
  // text's length, 49, fits in one byte and is found at byte 8.
  ASSERT_EQ(framed.size(), 12 + text.size());
  EXPECT_EQ(framed[0], 1542 & 0xff);
  EXPECT_EQ(framed[1], 1542 >> 8);
  EXPECT_EQ(framed[8], text.size());
}

TEST(ParseMessageText, SplitsAtEveryBarAndStopsAtTheFirstNul) {
  struct Case {
    std::vector<std::uint8_t> input;
    std::string cwd;
    std::vector<std::string> args;
  };
  // The first input is 18 bytes long, but the parser stops at the NUL after "a", so "junk|x" is
  // dropped. An empty input gives an empty folder and no arguments. In the fifth case 0xff is not
  // valid UTF-8 and becomes U+FFFD; 0xc3 opens a two-byte character that 0x28 cannot finish, so it
  // is replaced too and the "(" stays. Well-formed UTF-8 passes unchanged.
  const Case cases[] = {
      {bytes(std::string_view("/w|/bin/p|a\0junk|x", 18)), "/w", {"/bin/p", "a"}},
      {bytes("/dir|with|bar|/bin/p"), "/dir", {"with", "bar", "/bin/p"}},
      {bytes(std::string_view("|/bin/p\0", 8)), "", {"/bin/p"}},
      {bytes(""), "", {}},
      {{'/', 0xff, '|', 'a', 0xc3, 0x28}, "/\xEF\xBF\xBD", {"a\xEF\xBF\xBD("}},
      {bytes("caf\xC3\xA9|x"), "caf\xC3\xA9", {"x"}},
  };
  for (const auto& c : cases) {
    const auto request = parseMessageText(c.input);
    EXPECT_EQ(request.workingDirectory, c.cwd);
    EXPECT_EQ(request.arguments, c.args);
  }
}

TEST(Plugin, AnUnusableRuntimeFolderStartsWithoutSingleInstanceAndSaysSo) {
  TempDir dir;
  const std::string missing = (dir.path / "no-such-folder").string();
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate the pointer getenv gave. After this `saved`
  // serves just to tell an unset variable from an empty one.
  const std::string previous = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", missing.c_str(), 1);
  auto runtime = std::make_unique<app::testing::FakeRuntime>(std::make_shared<app::testing::FakeRuntime::Shared>());
  auto mainThread = std::make_shared<app::MainThread>(*runtime);
  app::ProcessControls process({}, nullptr);
  const auto context = app::testing::testContext();
  auto plugin = createSingleInstancePlugin(context.config, process, *mainThread, [](std::vector<std::string>, std::string) {});
  ::testing::internal::CaptureStderr();
  const auto started = plugin->initialize(nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The environment is put back before the expectations run, so a failure here does not leak the
  // missing folder into later tests.
  if (saved) ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  // A lock that cannot be opened must not keep the program from starting: initialize still
  // succeeds, and the trouble shows on stderr alone.
  EXPECT_TRUE(started.has_value());
  EXPECT_NE(said.find("[single-instance] cannot open " + missing + "/com.zuvo.terminal-sim"), std::string::npos) << said;
  EXPECT_NE(said.find("starting without single-instance"), std::string::npos) << said;
}

TEST(InstanceLock, ASecondHolderSeesItHeld) {
  TempDir dir;
  const auto names = Names::in(dir.path.string(), "com.zuvo.terminal");
  EXPECT_EQ(names.lockPath, (dir.path / "com.zuvo.terminal-sim").string());
  EXPECT_EQ(names.socketPath, (dir.path / "com.zuvo.terminal-sic").string());
  InstanceLock::Outcome first{};
  InstanceLock::Outcome second{};
  auto a = InstanceLock::tryAcquire(names.lockPath, first);
  // Both attempts come from one process, so the lock has to tell two holders apart even there. `a`
  // must still be alive at this point, or the second attempt could succeed.
  auto b = InstanceLock::tryAcquire(names.lockPath, second);
  // A lock held elsewhere is an outcome, not an error: both calls return a value, and `second`
  // carries the difference.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(first, InstanceLock::Outcome::acquired);
  EXPECT_EQ(second, InstanceLock::Outcome::heldElsewhere);
}

TEST(Forward, WithoutAListenerSaysSo) {
  TempDir dir;
  // Nothing has created this socket path. The call must still return a value, noListener, which
  // callers can tell from a real failure.
  auto sent = forward((dir.path / "none-sic").string(), kMessageCode, "x");
  ASSERT_TRUE(sent);
  EXPECT_EQ(*sent, Forwarded::noListener);
}

TEST(Listener, AcknowledgesOtherCodesWithoutHandingThemOn) {
  TempDir dir;
  std::vector<std::uint64_t> codes;
  auto listener = Listener::start((dir.path / "x-sic").string(), [&](std::uint64_t code, auto, auto done) {
    // The code is recorded before done() is called, so it is already in `codes` when the sender
    // has its acknowledgement.
    codes.push_back(code);
    done();
  });
  ASSERT_TRUE(listener);
  auto sent = forward((dir.path / "x-sic").string(), 7, "ignored");
  ASSERT_TRUE(sent);
  EXPECT_EQ(*sent, Forwarded::delivered);
  EXPECT_EQ(codes, std::vector<std::uint64_t>{7});  // the handler decides; the plugin ignores code 7
}

// Whoever spawns a child closes `out` and reaps `pid` with waitExit.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
};

// Starts argv[0] in `cwd` with its stdout going to a pipe. execv does not search PATH, so argv[0]
// must be a path, absolute if it is to hold after the chdir. The child leaves with 70 when the
// chdir fails and 71 when the exec does. The parent closes its copy of the write end, without
// which reading would not reach end of file after the child exits.
Child spawn(const std::vector<std::string>& argv, const fs::path& cwd) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(70);
    std::vector<char*> raw;
    for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(71);
  }
  ::close(pipeFds[1]);
  return Child{pid, ::fdopen(pipeFds[0], "r")};
}

// An empty line and the end of the output both come back as "", which the reading loop below takes
// as the end.
std::string readLine(FILE* f) {
  char buf[4096];
  if (!std::fgets(buf, sizeof buf, f)) return "";
  std::string line(buf);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

int waitExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code and gives -1, which no expected code matches.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoProcesses, TheSecondForwardsAndExitsZeroAndTheFirstGetsCwdAndArguments) {
  TempDir runtime;
  const fs::path odd = runtime.path / "work|dir";
  fs::create_directories(odd);
  Child first = spawn({ZUVO_PROBE, runtime.path.string()}, runtime.path);
  // Waiting for "ready" means that the first process holds the lock and listens before the second
  // starts; otherwise the second might take the lock itself.
  ASSERT_EQ(readLine(first.out), "ready");
  Child second = spawn({ZUVO_PROBE, runtime.path.string(), "zuvo://asset/AAPL", "two|parts"}, odd);
  EXPECT_EQ(readLine(second.out), "forwarded");
  EXPECT_EQ(waitExit(second.pid), 0);
  std::vector<std::string> lines;
  // The loop ends when the first process exits and its end of the pipe closes, so the wait that
  // follows does not block for long.
  for (std::string line; !(line = readLine(first.out)).empty();) lines.push_back(line);
  EXPECT_EQ(waitExit(first.pid), 0);
  // The working directory's "|" splits it, as does the argument's.
  const std::string dir = runtime.path.string();  // the probe takes its runtime folder first, not forwarded
  EXPECT_EQ(lines, (std::vector<std::string>{"cwd=" + dir + "/work", "arg=dir", std::string("arg=") + ZUVO_PROBE,
                                             "arg=zuvo://asset/AAPL", "arg=two", "arg=parts"}));
  std::fclose(first.out);
  std::fclose(second.out);
}

}  // namespace
}  // namespace zuvo::plugins::single_instance
