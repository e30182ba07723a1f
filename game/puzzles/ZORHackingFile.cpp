/*
 * Reads and writes puzzle layouts between a grid and its binary file. Loading turns a name into a
 * path, reads the whole file into memory and passes it to ReadHackingPuzzle, which adds entries to
 * the grid as it meets them. Writing goes the other way: it builds all bytes first, writes them to
 * a temporary file and renames that over the layout. Both directions share the name check and the
 * type codes, so a change to the format has to be made on both sides.
 */
#include "game/puzzles/ZORHackingFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyFileManager.h"
#include "game/puzzles/ZORHackingCheck.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQPlainName.h"

// A layout, every field a signed 32-bit little-endian integer:
//
//   offset      field        meaning
//   0           version      1; any other version reads nothing more
//   4           entryCount   N records follow (none when N <= 0)
//   8 + 16 i    x, y         column and row (-1 either: the first free holder)
//   16 + 16 i   typeCode     entry type - 1 (0..12); -1 skips the record
//   20 + 16 i   direction    0..7 clockwise from up, -1 none (clamped)
//   8 + 16 N    timeLimit    seconds; 0 or less is no limit
//
// A well-formed file is exactly 12 + 16 N bytes.

namespace {

constexpr std::int32_t kVersion = 1;
constexpr std::size_t kRecordSize = 16;

void DebugLine(const std::string& text) {
  XQDebugLine((text + "\n").c_str());
}

void PutI32(std::string& out, std::int32_t value) {
  // Going through unsigned keeps the shifts free of the sign: -1 becomes four FF bytes, and 258
  // becomes 02 01 00 00.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

// The folder of a disk path as it is spelled on disk, when it exists.
std::string DiskPath(XQFile& file) {
  const std::string resolved = file.GetResolvedPath();
  if (QyFileManager* files = QyFileManager::Find()) {
    // Tries the full path first, for a layout that is being replaced. For a new one only the
    // folder can be found, so its spelling on disk is joined with the name as given. If neither is
    // found, the resolved path is used with forward slashes.
    const QyString existing = files->GetExistingPath(resolved.c_str());
    if (existing.GetText()[0] != '\0') return existing.GetText();
    const std::size_t cut = resolved.find_last_of("\\/");
    if (cut != std::string::npos) {
      const QyString folder = files->GetExistingPath(resolved.substr(0, cut).c_str());
      if (folder.GetText()[0] != '\0') return std::string(folder.GetText()) + "/" + resolved.substr(cut + 1);
    }
  }
  std::string path = resolved;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

std::string ZORHackingPuzzlePath(const char* fileName) {
  if (!fileName) return {};
  std::string stem = fileName;
  // The suffix is taken off only for the check. The path is built from the name as given, so
  // "case" stays "case" and gets no ".hp" added.
  if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, ".hp") == 0) stem.resize(stem.size() - 3);
  if (!XQIsPlainName(stem.c_str())) return {};
  return std::string(kZORHackingPuzzleFolder) + fileName;
}

std::int32_t EntryTypeToFileCode(ZORHackingGridEntry::EntryType type) {
  const std::int32_t value = type;
  // Types 1 to 13 become 0 to 12. Any other value is reported and becomes -1, the code that the
  // reader skips.
  const std::int32_t result = value >= 1 && value <= 13 ? value - 1 : -1;
  ZOR_HACKING_CHECK(result != -1, "result!=-1");
  return result;
}

ZORHackingGridEntry::EntryType FileCodeToEntryType(std::int32_t code) {
  const auto result = code >= 0 && code <= 12 ? static_cast<ZORHackingGridEntry::EntryType>(code + 1)
                                              : ZORHackingGridEntry::NONE;
  ZOR_HACKING_CHECK(result != ZORHackingGridEntry::NONE, "result!=NONE");
  return result;
}

// Adds to whatever the grid already holds and does not clear it. Null data is read as an empty
// file. When the records end early, the entries already added stay, but the time limit is left as
// it was.
void ReadHackingPuzzle(ZORHackingGrid& grid, const std::uint8_t* data, std::size_t size) {
  const QyByteReader reader(data ? std::span<const std::uint8_t>(data, size)
                                 : std::span<const std::uint8_t>());
  std::uint64_t index = 0;
  const std::optional<std::int32_t> version = reader.ReadI32LE(0);
  // From here index counts the bytes a well-formed file would have used so far, whether or not
  // they were there, so the last check can compare it with the size.
  index = 4;
  if (version && *version == kVersion) {
    const std::optional<std::int32_t> count = reader.ReadI32LE(4);
    index = 8;
    bool whole = count.has_value();
    // A count of zero or less runs no round, and the time limit is then read at offset 8.
    for (std::int64_t i = 0; whole && i < count.value_or(0); ++i) {
      // A count past the records held stops here, short of the end.
      if (!reader.Has(index, kRecordSize)) {
        whole = false;
        break;
      }
      // The four reads are dereferenced without a test because Has has just confirmed all 16
      // bytes.
      const std::int32_t x = *reader.ReadI32LE(index);
      const std::int32_t y = *reader.ReadI32LE(index + 4);
      const std::int32_t code = *reader.ReadI32LE(index + 8);
      const std::int32_t direction = *reader.ReadI32LE(index + 12);
      index += kRecordSize;
      // -1 is skipped silently, while other unknown codes are reported by FileCodeToEntryType and
      // then skipped. The index has already moved on, so the next record is read from its proper
      // place.
      if (code == -1) continue;
      const ZORHackingGridEntry::EntryType type = FileCodeToEntryType(code);
      if (type == ZORHackingGridEntry::NONE) continue;
      grid.AddEntry(type, x, y, direction);
    }
    if (!whole) {
      // Records claimed past the end: the file is short, wherever it was cut.
      ZOR_HACKING_CHECK(false, "filesize == index");
      return;
    }
    if (const std::optional<std::int32_t> limit = reader.ReadI32LE(index)) {
      grid.SetTimeLimit(*limit);
      grid.SetElapsed(0.0f);
    }
    // Moves on even when the limit is missing. With two records the limit sits at 40 and index
    // ends at 44, so a file of 40 bytes fails the check below.
    index += 4;
  }
  ZOR_HACKING_CHECK(size == index, "filesize == index");
}

void LoadHackingPuzzleFile(ZORHackingGrid& grid, const char* fileName) {
  const std::string path = ZORHackingPuzzlePath(fileName);
  if (path.empty()) {
    DebugLine(std::string("LoadHackingPuzzleFile: refused the layout name \"") + (fileName ? fileName : "") +
              "\"");
    return;
  }
  XQPlatform* platform = XQPlatform::FindPlatform();
  if (!platform) return;
  const std::unique_ptr<XQFile> file(platform->CreateFile());
  if (!file) return;
  file->SetPathAndName(path.c_str());
  // A missing layout leaves the grid as it was, without a message.
  if (!file->Exists() || !file->Open(1)) return;
  const std::uint32_t size = file->GetSize();
  std::vector<std::uint8_t> buffer(size);
  const std::uint32_t read = size == 0 ? 0 : file->Read(buffer.data(), size);
  file->Close();
  // A short read is dropped whole, so no half-read layout reaches the grid.
  if (read == size) ReadHackingPuzzle(grid, buffer.data(), buffer.size());
}

// Returns true only after the new file has taken the layout's place. On each failure path the
// layout already on disk is left as it was.
bool WriteHackingPuzzleFile(const ZORHackingGrid& grid, const char* fileName) {
  const std::string path = ZORHackingPuzzlePath(fileName);
  if (path.empty()) {
    DebugLine(std::string("WriteHackingPuzzleFile: refused the layout name \"") + (fileName ? fileName : "") +
              "\"; nothing written");
    return false;
  }
  // The whole file is built first: the count check comes before anything on disk changes.
  std::string records;
  std::int32_t entryNum = 0;
  const std::int32_t cells = grid.GetWidth() * grid.GetHeight();
  for (std::int32_t i = 0; i < cells; ++i) {
    const ZORHackingGridEntryHolder* holder = grid.GetHolder(i);
    const ZORHackingGridEntry* entry = holder ? holder->GetEntry() : nullptr;
    if (!entry) continue;
    PutI32(records, holder->GetX());
    PutI32(records, holder->GetY());
    PutI32(records, EntryTypeToFileCode(entry->GetType()));
    PutI32(records, entry->GetRotation().Get());
    ++entryNum;
  }
  // The header carries the grid's own count. If it differed from the records collected, a reader
  // would stop too early or run past them.
  if (!ZOR_HACKING_CHECK(entryNum == grid.GetNumItems(), "entryNum == grid.GetNumItems()")) return false;
  std::string bytes;
  PutI32(bytes, kVersion);
  PutI32(bytes, grid.GetNumItems());
  bytes += records;
  PutI32(bytes, grid.GetTimeLimit());

  XQPlatform* platform = XQPlatform::FindPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) {
    DebugLine("WriteHackingPuzzleFile: no file layer; nothing written");
    return false;
  }
  file->SetPathAndName(path.c_str());
  const std::string target = DiskPath(*file);
  // The temporary file lies in the same folder as the layout, so the rename stays within one file
  // system and needs no copying.
  const std::string temporary = target + ".tmp";
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so a full disk may show up only here. The
    // stream is therefore tested after the close.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      DebugLine("WriteHackingPuzzleFile: could not write \"" + temporary + "\"; the layout is unchanged");
      return false;
    }
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    // A second error code keeps the clean-up from overwriting the rename's error, which the
    // message below still needs.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    DebugLine("WriteHackingPuzzleFile: could not replace \"" + target + "\": " + error.message());
    return false;
  }
  return true;
}
