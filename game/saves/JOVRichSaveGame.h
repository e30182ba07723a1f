#pragma once
// The fixed header in front of a saved-game slot file, with the texts of the
// load list.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class JOVSaveThumbnail;
class XQSaveGameImage;

/// The 8240-byte header of a slot file (the layout of a rich saved-game
/// header) and the parts written behind it. All numbers little-endian.
///
/// | offset | field |
/// |---|---|
/// | 0 | "RGMH" |
/// | 4 | u32 header version 1 |
/// | 8 | u32 header size 8240 |
/// | 16 | u32 file offset of the thumbnail byte count, 8240 (64-bit with 20) |
/// | 24 | u32 thumbnail byte count when a picture was captured, else 0 |
/// | 44, 2092, 4140, 6188 | UTF-16 texts of 2048 bytes: game name, level, chapter, play time |
///
/// Every other byte is 0. A text holds at most 1023 characters and its
/// terminator; a longer one is cut. The save body and the thumbnail are
/// referred to, not owned. Main thread only.
class JOVRichSaveGame {
 public:
  static constexpr std::uint32_t kHeaderSize = 8240;
  /// UTF-16 units of one text field, terminator included.
  static constexpr std::uint32_t kTextUnits = 1024;

  /// The four text fields, by their offsets.
  enum class Text : std::uint32_t {
    GameName = 44,
    Level = 2092,
    Chapter = 4140,
    PlayTime = 6188,
  };

  /// The header with its fixed fields, empty texts, no body, no thumbnail.
  JOVRichSaveGame();

  /// Stores a text, cut to 1023 characters.
  void SetText(Text field, std::u16string_view text);
  std::u16string GetText(Text field) const { return ReadText(m_header, field); }

  /// The text of a field in stored header bytes: up to its terminator, or
  /// the whole field when it has none; empty when the bytes end before it.
  static std::u16string ReadText(std::span<const std::uint8_t> header, Text field);

  /// The body written behind the header (not owned).
  void SetSaveGame(const XQSaveGameImage* saveGame) { m_pSaveGame = saveGame; }
  /// The body; asserts "m_pSaveGame".
  const XQSaveGameImage& GetSaveBody() const;

  /// The thumbnail written in front of the body (not owned; null: none).
  /// Records its byte count at header offset 24.
  void SetThumbnail(const JOVSaveThumbnail* thumbnail);
  const JOVSaveThumbnail* GetThumbnail() const { return m_pThumbnail; }

  const std::array<std::uint8_t, kHeaderSize>& GetHeaderBytes() const { return m_header; }

 private:
  std::array<std::uint8_t, kHeaderSize> m_header{};
  const XQSaveGameImage* m_pSaveGame = nullptr;
  const JOVSaveThumbnail* m_pThumbnail = nullptr;
};

/// The play time as the load list shows it: whole hours, minutes and
/// seconds of `seconds`, each at least two digits, joined by ":".
std::u16string JOVFormatPlayTime(double seconds);
