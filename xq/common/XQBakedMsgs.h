#pragma once
// Texts built into the program, for the moments before any pack file can be
// read: the window title, start-up failures and the language names.

#include <cstdint>

/// Number of built-in messages: 0 the window title (and the caption of the
/// message boxes that show the others), 1 the game is not installed, 2 the
/// graphics could not start, 3 a required file could not be read, 4 the
/// language's name in that language, 5 virtual memory is disabled, 6 the game
/// is already running.
inline constexpr std::int32_t XQ_BAKED_NUM_MSGS = 7;

/// The built-in message `msgId` in `language` (the platform's language order,
/// 0 English to 4 Italian), a zero-terminated UTF-16 text that lives for the
/// whole run. Asserts "msgId>=0&&msgId<XQ_BAKED_NUM_MSGS" and
/// "language>=0&&language<XQ_NUM_LANGUAGES"; a language without the text falls
/// back to the English one, and a message without any text asserts "msg".
const char16_t* XQBakedMsgs(std::int32_t msgId, std::int32_t language);
