#pragma once
// The one trimming of spaces and tabs for the line-based text files.

#include <string_view>

/// Whether `c` is a blank of a text line: a space or a tab.
constexpr bool QyIsBlank(char c) {
  return c == ' ' || c == '\t';
}

/// `text` without the blanks at its start and end.
constexpr std::string_view QyTrimBlanks(std::string_view text) {
  while (!text.empty() && QyIsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && QyIsBlank(text.back())) text.remove_suffix(1);
  return text;
}
