#pragma once
// Builds the scene manager's 964-byte save record and its string table field
// by field, so tests and fuzz seeds can make well-formed records and damage
// them one field at a time.

#include <cstdint>
#include <string>
#include <vector>

class XQSaveGameChunkHeader;
class XQSaveGameImage;

/// The record: 8 entries of 120 bytes, then the entry count. Entries not
/// given are zero. Booking names go into the string table in order (each
/// name once per booking), unless a booking gives its raw string id.
class SceneRecordBuilder {
 public:
  struct Booking {
    std::string name;
    std::int32_t value = 0;
    std::int32_t state = 0;
    /// When set, stored in place of the name's offset.
    bool rawNameId = false;
    std::uint32_t nameId = 0;
  };
  struct Entry {
    std::int32_t sceneIndex = -1;
    std::int32_t processId = 2;
    std::vector<Booking> bookings;
    /// When set, stored in place of the number of bookings given.
    bool rawNumBookings = false;
    std::uint32_t numBookings = 0;
    std::int32_t active = 0;
    std::int32_t hadCode = 0;
  };

  std::vector<Entry> entries;
  /// When set, stored in place of the number of entries given.
  bool rawNumEntries = false;
  std::uint32_t numEntries = 0;

  /// The 964 bytes.
  std::vector<std::uint8_t> Record() const;
  /// The string table the record's name offsets point into.
  std::vector<std::uint8_t> Strings() const;
  /// A saved-game image of one chunk "LOGICCOR" holding the record and table.
  std::vector<std::uint8_t> Image() const;

  /// The "LOGICCOR" chunk of an image built by `Image`, or null.
  static const XQSaveGameChunkHeader* FindChunk(const XQSaveGameImage& image);
  /// An image of one chunk "LOGICCOR" with these bytes.
  static std::vector<std::uint8_t> ImageOf(const std::vector<std::uint8_t>& record,
                                           const std::vector<std::uint8_t>& strings);
};
