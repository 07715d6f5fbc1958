#pragma once
// One checked call as its handler sees it: the command, its arguments, the caller's labels and
// the grants and scopes the permission set gave it. What else a handler may touch, its plugin
// was given when it was made.

#include <string>
#include <vector>

#include "zuvo/acl/authority.hpp"
#include "zuvo/bridge/result.hpp"

namespace zuvo::bridge {

struct Invocation {
  std::string plugin;   // "window"
  std::string command;  // "maximize"
  std::string key;      // "plugin:window|maximize"
  Json args;
  std::string windowLabel;
  std::string webviewLabel;
  std::vector<const acl::CommandGrant*> grants;  // matching grants (owned by the authority)
  acl::ApplicableScopes scopes;
};

}  // namespace zuvo::bridge
