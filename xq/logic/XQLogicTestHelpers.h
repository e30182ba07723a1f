#pragma once
// Helpers of the logic tests: script parameters as the script machine pushes
// them, an event that counts its completions, and a fatal reporter that
// returns and keeps what it was given.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptEvent.h"

// The type of an object of the sets' logic that has a position.
inline constexpr std::int32_t kPositioned = XQ_LFCFS_TYPE_WITH_POSITION;

// A parameter as the script machine pushes it: a cell and its entry type.
struct Arg {
  XQExprCell cell;
  std::int32_t type;
};
inline Arg Int(std::int32_t v) {
  return {XQExprCell::Int(v), TY_INT};
}
inline Arg Float(float v) {
  return {XQExprCell::Float(v), TY_FLOAT};
}
inline Arg Str(const char* s) {
  return {XQExprCell::String(s), TY_STRING};
}

// An event that counts the times it was done.
class CountingEvent : public XQScriptEvent {
 public:
  void OnDone() override {
    XQScriptEvent::OnDone();
    ++done;
  }
  int done = 0;
};

// What `ReturningReporter` was given since the list was last cleared.
inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}
// A fatal reporter that keeps the message and returns.
inline void ReturningReporter(const char*, int, const char* message) {
  Reports().push_back(message);
}
