#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/assets/provider.hpp"
#include "zuvo/assets/table.hpp"

namespace zuvo::assets {

// Placeholders that a served HTML page may carry in nonce attributes; each occurrence is
// replaced by its own fresh nonce, which the response's policy then allows.
inline constexpr std::string_view kScriptNoncePlaceholder = "__ZUVO_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__ZUVO_STYLE_NONCE__";

// Request path (the URL's path part, still percent-encoded) → lookup key: drop one trailing
// "/", percent-decode, drop one leading "/", empty → "index.html", then "/" before each segment
// ("\" separates segments too).
[[nodiscard]] std::string assetKeyForPath(std::string_view requestPath);

// The keys tried for a request, in order: key, key + ".html", key + "/index.html", "/index.html".
[[nodiscard]] std::vector<std::string> assetCandidates(std::string_view requestPath);

// MIME type by file extension of a key ("text/html", "text/javascript", …).
[[nodiscard]] std::string_view mimeTypeForKey(std::string_view key) noexcept;

// 16 random bytes, standard base64.
[[nodiscard]] std::string freshNonce();

// `policy` with its script-src extended by 'self', the script nonces and the hashes, and its
// style-src by 'self' and the style nonces (a missing directive is appended).
[[nodiscard]] std::string extendPolicy(std::string_view policy, std::span<const CspHash> hashes,
                                       std::span<const std::string> scriptNonces,
                                       std::span<const std::string> styleNonces);

struct ServedAsset {
  std::string key;        // the entry that answered
  std::string mimeType;
  std::vector<std::uint8_t> body;
  // Set for HTML pages: the configured policy extended for this response.
  std::optional<std::string> contentSecurityPolicy;
};

using NonceGenerator = std::function<std::string()>;

// Answers one request of the web view from the provider: fallbacks, inflate, nonces and
// policy for HTML. notFound only when not even "/index.html" exists.
[[nodiscard]] std::expected<ServedAsset, AssetError> serveAsset(
    const AssetProvider& provider, std::string_view requestPath, std::string_view policy,
    const NonceGenerator& nonce = freshNonce);

}  // namespace zuvo::assets
