#pragma once
// Puts a verified package in place of the installed executable: written beside it with its mode,
// synced, then renamed over it, so the old file stays whole until the new one is complete.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "minisign.hpp"
#include "zuvo/app/status.hpp"

namespace zuvo::plugins::updater {

app::Status replaceExecutable(const std::string& target, std::span<const std::uint8_t> package);

// Verifies the package against the signature file's text and the key, and only then replaces
// `target` with it; a refusal leaves `target` as it was.
app::Status installVerified(const PublicKey& key, std::string_view signatureFile, std::span<const std::uint8_t> package,
                            const std::string& target);

}  // namespace zuvo::plugins::updater
