/*
 * Serialises a list of scene entries into a fixed-size record and a separate table of booking
 * names, then wraps both in a one-chunk save image. Record and Strings run independently but walk
 * the same entries and bookings in the same order with the same limits of eight, and this alone
 * keeps the name offsets in the one valid for the other. A change to either loop must be made in
 * both.
 */
#include "tests/support/SceneRecordBuilder.h"

#include "tests/support/SaveImageBuilder.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameImage.h"

namespace {
constexpr std::size_t kEntrySize = 120;
// Eight entries of 120 bytes and a 4-byte count make 964.
constexpr std::size_t kRecordSize = 8 * kEntrySize + 4;
}  // namespace

std::vector<std::uint8_t> SceneRecordBuilder::Record() const {
  std::vector<std::uint8_t> record(kRecordSize, 0);
  std::uint32_t stringOffset = 0;
  for (std::size_t e = 0; e < entries.size() && e < 8; ++e) {
    const Entry& entry = entries[e];
    const std::size_t at = e * kEntrySize;
    SaveImageBuilder::PutU32(record, at, static_cast<std::uint32_t>(entry.sceneIndex));
    SaveImageBuilder::PutU32(record, at + 4, static_cast<std::uint32_t>(entry.processId));
    for (std::size_t b = 0; b < entry.bookings.size() && b < 8; ++b) {
      const Booking& booking = entry.bookings[b];
      std::uint32_t nameId = stringOffset;
      // Advances by the name and its terminator, even when a raw id replaces the offset, because
      // Strings still writes that name. Names "AB" and "C" get offsets 0 and 3.
      stringOffset += static_cast<std::uint32_t>(booking.name.size() + 1);
      if (booking.rawNameId) nameId = booking.nameId;
      // Bookings take 12 bytes each from offset 8, so the eighth ends at 104, where the count is
      // stored.
      SaveImageBuilder::PutU32(record, at + 8 + 12 * b, nameId);
      SaveImageBuilder::PutU32(record, at + 12 + 12 * b, static_cast<std::uint32_t>(booking.value));
      SaveImageBuilder::PutU32(record, at + 16 + 12 * b, static_cast<std::uint32_t>(booking.state));
    }
    const auto count = static_cast<std::uint32_t>(entry.bookings.size());
    // The count follows the vector and not the limit of eight: nine bookings store 9 while eight
    // are written.
    SaveImageBuilder::PutU32(record, at + 104, entry.rawNumBookings ? entry.numBookings : count);
    SaveImageBuilder::PutU32(record, at + 112, static_cast<std::uint32_t>(entry.active));
    SaveImageBuilder::PutU32(record, at + 116, static_cast<std::uint32_t>(entry.hadCode));
  }
  SaveImageBuilder::PutU32(record, 8 * kEntrySize,
                           rawNumEntries ? numEntries : static_cast<std::uint32_t>(entries.size()));
  return record;
}

std::vector<std::uint8_t> SceneRecordBuilder::Strings() const {
  std::vector<std::uint8_t> strings;
  for (std::size_t e = 0; e < entries.size() && e < 8; ++e) {
    for (std::size_t b = 0; b < entries[e].bookings.size() && b < 8; ++b) {
      const std::string& name = entries[e].bookings[b].name;
      strings.insert(strings.end(), name.begin(), name.end());
      strings.push_back(0);
    }
  }
  return strings;
}

std::vector<std::uint8_t> SceneRecordBuilder::Image() const {
  return ImageOf(Record(), Strings());
}

std::vector<std::uint8_t> SceneRecordBuilder::ImageOf(const std::vector<std::uint8_t>& record,
                                                      const std::vector<std::uint8_t>& strings) {
  return SaveImageBuilder().Add("LOGICCOR", record, strings).Build();
}

const XQSaveGameChunkHeader* SceneRecordBuilder::FindChunk(const XQSaveGameImage& image) {
  return image.FindChunk(nullptr, XQSaveGameChunkId("LOGICCOR", 0, 0), 0);
}
