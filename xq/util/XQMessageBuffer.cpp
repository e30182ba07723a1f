/*
 * Collects debug text during a frame and draws it through the engine overlay. Posted messages go
 * into a per-frame list that drawing empties, while a persistent list stays. The heads-up ring is
 * separate static storage, so it takes messages even without a buffer; its lines reach the screen
 * by being posted like any other message, one frame later.
 */
#include "xq/util/XQMessageBuffer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/common/QyVector3.h"
#include "engine/overlay/QyROSManager.h"
#include "xq/util/XQFatalError.h"

XQMessageBuffer* g_ptrMessageBuffer = nullptr;

namespace {

// The heads-up ring: the last five messages; `next` is the slot written next.
constexpr std::uint32_t kHeadsUpSlots = 5;
constexpr std::uint32_t kHeadsUpTextSize = 200;

struct HeadsUpEntry {
  char text[kHeadsUpTextSize] = {};
  XQColour colour{0, 0, 0, 0};
};

struct HeadsUpRing {
  HeadsUpEntry entries[kHeadsUpSlots];
  std::uint32_t next = 0;
  bool display = false;
};

HeadsUpRing& Ring() {
  // Built on first use and independent of the message buffer, so its texts and display flag
  // outlive XQDestroyMessageBuffer.
  static HeadsUpRing ring;
  return ring;
}

// The engine's 32-bit colour: alpha in the top byte, then red, green, blue.
std::uint32_t ToEngineColour(const XQColour& colour) {
  // Red 0x11, green 0x22, blue 0x33 and alpha 0x44 give 0x44112233. Widening first keeps the shift
  // by 24 out of the sign bit of an int.
  return std::uint32_t{colour.a} << 24 | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 |
         colour.b;
}

}  // namespace

void XQMessageBuffer::Add(std::int32_t x, std::int32_t y, const XQColour* colour,
                          const char* formattedMessage, bool perFrame) {
  XQ_ASSERT(formattedMessage);
  if (!formattedMessage) return;
  // clang-format off
  XQ_ASSERT(strlen( formattedMessage ) < XQ_STRLEN_LARGE);
  // clang-format on
  if (formattedMessage[0] == '\0') return;
  List& list = perFrame ? m_perFrame : m_persistent;
  if (list.count >= kMaxMessages) return;
  Message& message = list.entries[list.count++];
  message.x = x;
  message.y = y;
  message.colour = colour ? *colour : XQColour(0, 0, 0, 255);
  // Going through "%s" keeps percent signs in the finished text from being read as formats.
  std::snprintf(message.text, sizeof message.text, "%s", formattedMessage);
}

void XQMessageBuffer::DrawList(const List& list) {
  QyROSManager& overlay = QyROSManager::Get();
  for (std::uint32_t i = 0; i < list.count; ++i) {
    const Message& message = list.entries[i];
    overlay.DrawText2D(ToEngineColour(message.colour),
                       QyVector3(static_cast<float>(message.x), static_cast<float>(message.y), 0.1f), 0,
                       message.text, -1);
  }
}

void XQMessageBuffer::Draw() {
  DrawList(m_persistent);
  DrawList(m_perFrame);
  // Resetting the count is enough, as Add overwrites the entries from slot 0.
  m_perFrame.count = 0;
}

void XQCreateMessageBuffer() {
  XQ_ASSERT(!g_ptrMessageBuffer);
  if (g_ptrMessageBuffer) return;
  g_ptrMessageBuffer = new XQMessageBuffer();
}

void XQDestroyMessageBuffer() {
  delete g_ptrMessageBuffer;
  g_ptrMessageBuffer = nullptr;
}

void XQPostMessage(std::int32_t x, std::int32_t y, const XQColour* colour, const char* formatString, ...) {
  XQ_ASSERT(formatString);
  if (!formatString) return;
  char message[XQ_STRLEN_LARGE];
  va_list args;
  va_start(args, formatString);
  // Bounded: a longer message is cut here and then refused by the check.
  const int formatted = std::vsnprintf(message, sizeof message, formatString, args);
  va_end(args);
  const std::uint32_t lenMessage = formatted > 0 ? static_cast<std::uint32_t>(formatted) : 0;
  // After a failed format the buffer's contents are not reliable, so it is made an empty text,
  // which Add ignores.
  if (formatted < 0) message[0] = '\0';
  // vsnprintf returns the length the full text would have had, so a cut message is still detected
  // here.
  XQ_ASSERT(lenMessage < XQ_STRLEN_LARGE);
  if (g_ptrMessageBuffer) g_ptrMessageBuffer->Add(x, y, colour, message, true);
}

void XQDrawMessages() {
  // Drawing comes first because it empties the per-frame list; heads-up lines posted before it
  // would appear in this same frame.
  if (g_ptrMessageBuffer) g_ptrMessageBuffer->Draw();
  HeadsUpRing& ring = Ring();
  if (!ring.display) return;
  std::int32_t y = 10;
  // Slot `next` holds the oldest of the five and is left out. With `next` at 1 the order is 2, 3,
  // 4, 0.
  for (std::uint32_t slot = (ring.next + 1) % kHeadsUpSlots; slot != ring.next;
       slot = (slot + 1) % kHeadsUpSlots) {
    const HeadsUpEntry& entry = ring.entries[slot];
    // An unused slot posts an empty text, which adds nothing, but its row stays reserved.
    XQPostMessage(10, y, &entry.colour, "%s", entry.text);
    y += 20;
  }
}

void XQSetHeadsUpDisplay(bool on) {
  Ring().display = on;
}

void XQAddHeadsUpMessage(const XQColour& colour, const char* format, ...) {
  HeadsUpRing& ring = Ring();
  HeadsUpEntry& entry = ring.entries[ring.next];
  va_list args;
  va_start(args, format);
  // A text that is too long is cut and kept; a null format or a failed one leaves the slot empty,
  // though it still uses up a place in the ring.
  if (!format || std::vsnprintf(entry.text, sizeof entry.text, format, args) < 0) entry.text[0] = '\0';
  va_end(args);
  entry.colour = colour;
  ring.next = (ring.next + 1) % kHeadsUpSlots;
}
