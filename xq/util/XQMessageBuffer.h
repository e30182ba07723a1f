#pragma once
// On-screen debug messages: lines of text posted by any code of the framework
// or the game at a screen position, drawn once per frame through the engine
// overlay; and a ring of the last heads-up messages for the top-left corner.

#include <cstdint>

#include "xq/graphics2d/XQColour.h"
#include "xq/util/XQStrLen.h"

/// The messages to draw: a persistent list and a list for the current frame,
/// 128 entries each. Created by `XQCreateMessageBuffer`, reached through
/// `g_ptrMessageBuffer`. Main thread only.
class XQMessageBuffer {
 public:
  /// Entries per list.
  static constexpr std::uint32_t kMaxMessages = 128;

  /// Adds an entry at (x, y) to the per-frame list when `perFrame` is set,
  /// else to the persistent list. Asserts "formattedMessage" and that it is
  /// shorter than `XQ_STRLEN_LARGE`. An empty text adds nothing; a null colour
  /// is opaque black; a full list drops the message.
  void Add(std::int32_t x, std::int32_t y, const XQColour* colour, const char* formattedMessage,
           bool perFrame);

  /// Draws the persistent entries, then the per-frame ones, through the
  /// overlay's screen text at (x, y) with depth 0.1, and empties the
  /// per-frame list.
  void Draw();

 private:
  struct Message {
    std::int32_t x = 0;
    std::int32_t y = 0;
    XQColour colour{0, 0, 0, 255};
    char text[XQ_STRLEN_LARGE] = {};
  };
  struct List {
    Message entries[kMaxMessages];
    std::uint32_t count = 0;
  };

  static void DrawList(const List& list);

  List m_persistent;
  List m_perFrame;
};

/// The message buffer, or null outside `XQCreateMessageBuffer` and `XQDestroyMessageBuffer`.
extern XQMessageBuffer* g_ptrMessageBuffer;

/// Creates the message buffer with both lists empty. Asserts "!g_ptrMessageBuffer".
void XQCreateMessageBuffer();
/// Deletes the message buffer; the global becomes null.
void XQDestroyMessageBuffer();

/// Formats a message (printf style) for the current frame at (x, y) in
/// `colour` (null: opaque black). Asserts "formatString", and that the message
/// is shorter than `XQ_STRLEN_LARGE` (it is formatted bounded, so a longer one
/// never overruns the buffer before the check). Without a buffer nothing happens.
void XQPostMessage(std::int32_t x, std::int32_t y, const XQColour* colour, const char* formatString, ...)
    __attribute__((format(printf, 4, 5)));

/// Once per frame: draws and clears the frame's messages (`XQMessageBuffer::Draw`),
/// then, while the heads-up display is on, posts the four heads-up messages
/// before the next ring slot, oldest first, at x 10 and y 10, 30, 50 and 70, to
/// be drawn with the next frame.
void XQDrawMessages();

/// Shows or hides the heads-up ring (hidden at start).
void XQSetHeadsUpDisplay(bool on);

/// Formats (printf style) the next heads-up message into the ring's next slot,
/// cut at 199 characters, in `colour`; the ring holds five.
void XQAddHeadsUpMessage(const XQColour& colour, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
