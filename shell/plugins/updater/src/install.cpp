/*
 * Swaps a new program file in for the installed one. installVerified checks the signature, then
 * hands the same bytes in memory to replaceExecutable, which writes a temporary file and renames
 * it over the target. Once that file exists, a step that fails, up to the rename, removes it and
 * returns the system's error text.
 */
#include "install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zuvo::plugins::updater {
namespace {

std::string why(const std::string& what) { return what + ": " + std::strerror(errno); }

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

app::Status replaceExecutable(const std::string& target, std::span<const std::uint8_t> package) {
  struct stat installed {};
  if (::stat(target.c_str(), &installed) != 0) return std::unexpected(why("cannot read the installed program " + target));
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  // Using the same folder keeps both names on one filesystem, as rename needs. mkostemp writes the
  // chosen name back into temp, so the later rename and unlink use it.
  std::string temp = (folder / ".zuvo-update-XXXXXX").string();
  Fd file{::mkostemp(temp.data(), O_CLOEXEC)};
  if (file.fd < 0) return std::unexpected(why("cannot write the update beside " + target));
  const auto fail = [&](const std::string& what) -> app::Status {
    // Built before unlink, which may overwrite errno.
    auto error = why(what);
    ::unlink(temp.c_str());
    return std::unexpected(std::move(error));
  };
  for (std::size_t done = 0; done < package.size();) {
    const ssize_t n = ::write(file.fd, package.data() + done, package.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write the update beside " + target);
    done += static_cast<std::size_t>(n);
  }
  // mkostemp creates the file without execute bits, so the installed program's mode is copied
  // over.
  if (::fchmod(file.fd, installed.st_mode & 07777) != 0) return fail("cannot set the update's mode");
  if (::fsync(file.fd) != 0) return fail("cannot sync the update");
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot put the update in place of " + target);
  // The rename itself is made durable with the folder.
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // Best effort: the new program is already in place, so a failure here is not reported.
  if (dir.fd >= 0) ::fsync(dir.fd);
  return {};
}

app::Status installVerified(const PublicKey& key, std::string_view signatureFile, std::span<const std::uint8_t> package,
                            const std::string& target) {
  if (auto verified = verifySignature(key, signatureFile, package); !verified) return std::unexpected(verified.error());
  return replaceExecutable(target, package);
}

}  // namespace zuvo::plugins::updater
