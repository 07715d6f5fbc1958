/*
 * Reads the process's arguments back from the kernel, and builds the application context on a
 * named thread with a large stack while the caller waits.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "zuvo/fatal/thread.hpp"
#include "zuvo/program/program.hpp"

namespace zuvo::program {

std::vector<std::string> processArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    const auto end = all.find('\0', start);
    // Each argument ends in a null, so empty ones are kept. Without a final null, the count
    // reaches past the end and substr takes the rest.
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return args;
}

context::ApplicationContext buildContextOnThread(std::function<context::ApplicationContext()> build) {
  auto thread = fatal::spawnNamedThread(std::string(kContextThreadName), kContextThreadStack, std::move(build));
  if (!thread) fatal::fatal("unable to create thread with 8MiB stack: " + thread.error());
  auto context = thread->join();
  if (!context) {
    (void)!::write(STDERR_FILENO, kContextPanicLine.data(), kContextPanicLine.size());
    // Ends the process at once, without running destructors or exit handlers.
    std::_Exit(101);
  }
  return std::move(*context);
}

}  // namespace zuvo::program
