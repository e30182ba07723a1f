/*
 * Supplies the engine-independent part of a stream: the check on the layer count, and the status
 * names with their on-screen display.
 */
#include "xq/audio/XQAudioStream.h"

#include <cstring>

#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

// Indexed by status value, so the order must follow XQAudioStreamStatus: 5 gives
// "STREAMSTATUS_PLAYING". A status added after STREAMSTATUS_NOMEDIA needs a name here and a new
// upper bound in GetStatusName.
constexpr const char* kStatusNames[] = {
    "NASTREAMSTATUS",       "STREAMSTATUS_OPENING",  "STREAMSTATUS_STOPPED",
    "STREAMSTATUS_PAUSING", "STREAMSTATUS_PAUSED",   "STREAMSTATUS_PLAYING",
    "STREAMSTATUS_STARVED", "STREAMSTATUS_STOPPING", "STREAMSTATUS_NOMEDIA",
};

}  // namespace

void XQAudioStream::SetSubstreamCount(std::int32_t nSubstreams) {
  XQ_ASSERT(nSubstreams <= MAX_SUBSTREAMS);
  XQ_ASSERT(nSubstreams > 0);
  // Repeats the asserted range so that a count outside 1 to 4 is not stored when the assertions
  // return.
  if (nSubstreams > MAX_SUBSTREAMS || nSubstreams <= 0) return;
  m_nSubstreams = nSubstreams;
}

const char* XQAudioStream::GetStatusName(std::int32_t status) {
  if (status < 0 || status > STREAMSTATUS_NOMEDIA) return nullptr;
  return kStatusNames[status];
}

void XQAudioStream::PrintStatus(std::int32_t x, std::int32_t y) {
  const char* name = GetStatusName(GetStatus());
  if (!name) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "0");
    return;
  }
  // Only the debug display prints, which runs with the platform's renderer.
  if (XQPlatform* platform = XQPlatform::FindPlatform()) {
    platform->GetRenderer()->DrawText(x, y, XQColour(255, 255, 255, 255), name, 1.0f);
  }
}

bool XQAudioStream::IsNamed(const char* name) {
  if (!m_hasName || !name) return !m_hasName && !name;
  return std::strcmp(m_name.c_str(), name) == 0;
}
