#pragma once
// The languages of the framework: names, folders and codes by language index.

#include <cstdint>

/// Number of languages: 0 English, 1 French, 2 German, 3 Spanish, 4 Italian.
inline constexpr std::int32_t XQ_NUM_LANGUAGES = 5;

/// The names the "-language" switch is compared with (ignoring case), by
/// language index, followed by a null entry.
inline constexpr const char* XQ_LANGUAGE_NAMES[XQ_NUM_LANGUAGES + 1] = {"ENGLISH", "FRENCH",  "GERMAN",
                                                                        "SPANISH", "ITALIAN", nullptr};

/// The folders of the language-dependent logic files, by language index:
/// Spanish and Italian share the English folder.
inline constexpr const char* XQ_LANGUAGE_FOLDERS[XQ_NUM_LANGUAGES] = {"ENGLISH", "FRENCH", "GERMAN",
                                                                      "ENGLISH", "ENGLISH"};

/// The two-letter codes of the languages, by language index.
inline constexpr const char* XQ_LANGUAGE_CODES[XQ_NUM_LANGUAGES] = {"en", "fr", "de", "es", "it"};
