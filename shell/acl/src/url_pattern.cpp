/*
 * Compiles a URL pattern into one token list per URL part and matches parsed URLs part by part.
 * compile splits the pattern much as Url::parse splits a URL and brings scheme, host and port to
 * the same normal form, because matching is plain text comparison. Component::matches then runs a
 * token list over one part. A URL matches only when all its parts do, so what compile puts in for
 * a part left out of the pattern decides how wide the pattern is.
 */
#include "zuvo/acl/url_pattern.hpp"

#include "url_parts.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace zuvo::acl {
namespace {

std::string_view defaultPort(std::string_view scheme) noexcept {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return {};
}

bool isSpecial(std::string_view scheme) noexcept {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

}  // namespace

// Handles all ways to split the text at once instead of backtracking. With no tokens only position
// 0 is reachable, so an empty component matches only an empty text.
bool UrlPattern::Component::matches(std::string_view text) const {
  // Set of text positions reachable after each token; linear in the text per token.
  std::vector<char> reach(text.size() + 1, 0);
  std::vector<char> next(text.size() + 1, 0);
  reach[0] = 1;
  for (const Token& token : tokens) {
    std::fill(next.begin(), next.end(), 0);
    switch (token.kind) {
      case Token::Kind::literal:
        // A literal moves each reachable start by its length: "ab" from position 2 reaches
        // position 4 if the text has "ab" there.
        for (std::size_t p = 0; p + token.literal.size() <= text.size(); ++p) {
          if (reach[p] && text.compare(p, token.literal.size(), token.literal) == 0) {
            next[p + token.literal.size()] = 1;
          }
        }
        break;
      case Token::Kind::any: {
        bool on = false;
        for (std::size_t p = 0; p <= text.size(); ++p) {
          // Once one position is reachable, so is every later one, "/" included. The star may also
          // take nothing, since p itself is marked.
          on = on || reach[p];
          next[p] = on;
        }
        break;
      }
      case Token::Kind::segment: {
        // One or more characters, none of them "/".
        bool active = false;
        // On "42/x" from position 0 this marks 1 and 2; the "/" then clears active, so 3 and 4
        // stay unreachable.
        for (std::size_t p = 0; p <= text.size(); ++p) {
          if (p > 0) {
            if (text[p - 1] == '/') {
              active = false;
            } else if (active) {
              next[p] = 1;
            }
          }
          // Tested after next[p] is set, so a segment cannot end where it starts and takes at
          // least one character.
          if (reach[p] && p < text.size() && text[p] != '/') active = true;
        }
        break;
      }
    }
    reach.swap(next);
  }
  return reach[text.size()] != 0;
}

std::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view pattern) {
  const auto fail = [&](std::string_view why) {
    return std::unexpected("bad URL pattern " + std::string(pattern) + ": " + std::string(why));
  };
  const auto tokenize = [&](std::string_view text, bool allowSegments,
                            bool lowerCase) -> std::expected<Component, std::string> {
    Component component;
    std::string literal;
    const auto flush = [&] {
      if (!literal.empty()) {
        component.tokens.push_back({Component::Token::Kind::literal, std::move(literal)});
        // A moved-from string has no promised content, so it is cleared before it collects the
        // next literal.
        literal.clear();
      }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\\') {
        if (++i >= text.size()) return fail("ends with an escape");
        literal += text[i];
      } else if (c == '*') {
        flush();
        // Runs of stars fold into one token: "**" means the same as "*" and costs no second pass.
        if (component.tokens.empty() || component.tokens.back().kind != Component::Token::Kind::any) {
          component.tokens.push_back({Component::Token::Kind::any, {}});
        }
      } else if (c == ':' && allowSegments) {
        std::size_t j = i + 1;
        while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
        // In a path a ":" starts a named segment, such as ":id", whose name is read but not kept.
        // A plain colon there has to be written "\:".
        if (j == i + 1) return fail("\":\" without a name");
        flush();
        component.tokens.push_back({Component::Token::Kind::segment, {}});
        i = j - 1;
      } else if (c == '(' || c == ')' || c == '{' || c == '}') {
        // Group characters are refused rather than taken as plain text, so a pattern that relies
        // on them fails at compile time.
        return fail("groups are not supported");
      } else {
        literal += lowerCase ? detail::lowerAscii(c) : c;
      }
    }
    flush();
    return component;
  };
  // Matches any text, the empty one included, unlike a component without tokens.
  const Component wildcard{{{Component::Token::Kind::any, {}}}};

  UrlPattern result;
  result.text_ = std::string(pattern);

  const std::size_t colon = pattern.find(':');
  if (colon == std::string_view::npos || colon == 0) return fail("no scheme");
  std::string scheme;
  for (const char c : pattern.substr(0, colon)) scheme += detail::lowerAscii(c);
  std::string_view rest = pattern.substr(colon + 1);

  std::string_view username, password, host, port;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t end = rest.find_first_of("/?#");
    const detail::AuthorityParts parts = detail::splitAuthority(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    username = parts.username;
    password = parts.password;
    host = parts.host;
    port = parts.port;
    if (host.empty() && isSpecial(scheme) && scheme != "file") return fail("empty host");
  } else if (isSpecial(scheme) && scheme != "file") {
    return fail("no authority");
  }
  std::string_view fragment, query;
  if (const std::size_t h = rest.find('#'); h != std::string_view::npos) {
    fragment = rest.substr(h + 1);
    rest = rest.substr(0, h);
  }
  if (const std::size_t q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  std::string portText(port);
  if (!portText.empty() && portText.find('*') == std::string::npos) {
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    if (ec != std::errc() || ptr != portText.data() + portText.size() || value > 65535) {
      return fail("bad port");
    }
    portText = std::to_string(value);
    if (portText == defaultPort(scheme)) portText.clear();
  }

  const auto assign = [&](Component& into, std::string_view text, bool segments,
                          bool lowerCase) -> std::expected<void, std::string> {
    auto component = tokenize(text, segments, lowerCase);
    if (!component) return std::unexpected(component.error());
    into = std::move(*component);
    return {};
  };
  // All five parts are compiled before the loop starts; the loop then reports the first error in
  // this order. An empty user name, password or port gives no tokens, so the URL must have none
  // either.
  for (auto step : {assign(result.scheme_, scheme, false, true),
                    assign(result.username_, username, false, false),
                    assign(result.password_, password, false, false),
                    assign(result.host_, host, false, true),
                    assign(result.port_, portText, false, false)}) {
    if (!step) return std::unexpected(step.error());
  }
  if (rest.empty() || rest == "/") {
    result.path_ = wildcard;
  } else if (auto step = assign(result.path_, rest, true, false); !step) {
    return std::unexpected(step.error());
  }
  if (query.empty()) {
    result.query_ = wildcard;
  } else if (auto step = assign(result.query_, query, false, false); !step) {
    return std::unexpected(step.error());
  }
  if (fragment.empty()) {
    result.fragment_ = wildcard;
  } else if (auto step = assign(result.fragment_, fragment, false, false); !step) {
    return std::unexpected(step.error());
  }
  return result;
}

bool UrlPattern::matches(std::string_view url) const {
  auto parsed = Url::parse(url);
  // Text that Url::parse refuses matches no pattern, not even one made of stars.
  return parsed.has_value() && matches(*parsed);
}

bool UrlPattern::matches(const Url& url) const {
  return scheme_.matches(url.scheme) && username_.matches(url.username) &&
         password_.matches(url.password) && host_.matches(url.host) && port_.matches(url.port) &&
         path_.matches(url.path) && query_.matches(url.query) && fragment_.matches(url.fragment);
}

}  // namespace zuvo::acl
