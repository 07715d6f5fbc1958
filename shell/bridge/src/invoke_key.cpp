/*
 * Makes a random key of 32 bytes, written as 64 lowercase hex characters.
 */
#include "zuvo/bridge/invoke_key.hpp"

#include <sodium.h>

namespace zuvo::bridge {

std::string newInvokeKey() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // One character more than the digits, for the NUL sodium_bin2hex writes.
  std::string hex(sizeof bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, sizeof bytes);
  hex.pop_back();
  return hex;
}

}  // namespace zuvo::bridge
