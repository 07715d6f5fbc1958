#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "zuvo/assets/table.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::context::testing {

// The build settings this tree was generated with.
inline nlohmann::json settings() {
  std::ifstream in(ZUVO_SETTINGS_FILE);
  return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// One shared context; building it is what start-up does, so it must also work in a test.
inline const ApplicationContext& context() {
  static const ApplicationContext built = buildApplicationContext(assets::EmbeddedAssetTable{});
  return built;
}

}  // namespace zuvo::context::testing
