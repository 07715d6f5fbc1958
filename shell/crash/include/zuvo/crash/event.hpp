#pragma once
// Building one report: the event JSON and its envelope.

#include <map>
#include <string>
#include <vector>

#include "zuvo/crash/dsn.hpp"

namespace zuvo::crash {

struct Frame {
  std::string function;
  std::string module;
  std::string instructionAddress;
};

struct FatalEvent {
  std::string eventId;  // 32 lower-case hex digits
  double timestamp = 0;  // seconds since the epoch
  std::string message;
  std::string file;
  unsigned line = 0;
  std::string threadName;
  std::vector<Frame> frames;  // innermost first, as captured
  std::string release;
  std::string environment;
  std::string serverName;
  std::map<std::string, std::string> tags;
};

std::string newEventId();
std::vector<Frame> captureStack(int skip);
std::string eventJson(const FatalEvent& event);
std::string envelope(const Dsn& dsn, const FatalEvent& event);
std::string authHeader(const Dsn& dsn);

}  // namespace zuvo::crash
