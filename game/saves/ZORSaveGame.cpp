/*
 * Turns the running game into a chunked save image and back, and keeps such images in slot files.
 * A slot file holds a fixed header, a four-byte thumbnail size, the thumbnail and the body; it is
 * written to a temporary file and renamed into place, and its sizes are checked against the file
 * before they are used. Saving collects chunks from the logic, its processes, the events, the
 * world managers and the engine nodes. Restoring first checks what it can without touching the
 * game, then applies the chunks in a fixed order, as later ones need the variables, set and
 * objects brought back earlier.
 */
#include "game/saves/ZORSaveGame.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/scene/QyCameraManager.h"
#include "game/app/QyJovApp.h"
#include "game/app/QySgJovMain.h"
#include "game/app/ZORApplication.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/saves/JOVRichSaveGame.h"
#include "game/saves/JOVSaveAlphaMask.h"
#include "game/saves/JOVSaveThumbnail.h"
#include "game/saves/ZOREngineNodeChunks.h"
#include "game/saves/ZORSavedGamesFolder.h"
#include "platform/shared/Utf16.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/camera/XQCameraManager.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQEventRecord.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQLogicObjectBase.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQByteBuffer.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"
#include "xq/util/XQSaveItemsReadContext.h"
#include "xq/util/XQSaveItemsWriteContext.h"
#include "xq/util/XQStrLen.h"

namespace {

// The thumbnail size follows the header directly. The thumbnail starts four bytes later, or the
// body does when the size is 0.
constexpr std::uint32_t kCountOffset = JOVRichSaveGame::kHeaderSize;
constexpr std::uint32_t kThumbnailOffset = kCountOffset + 4;
// The longest file name the file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
// Seconds from 1601-01-01 to 1970-01-01, and file-time units a second.
constexpr std::uint64_t kEpochDifference = 11644473600ULL;
// One unit is 100 ns, which is why ToFileTime divides the nanoseconds by 100.
constexpr std::uint64_t kFileTimeUnits = 10000000ULL;

// A file descriptor closed when it goes.
class ScopedFd {
 public:
  // Takes over the descriptor. A negative one from a failed open is allowed and is not closed.
  explicit ScopedFd(int fd) : m_fd(fd) {}
  ~ScopedFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same descriptor twice, and the second close could hit a file opened in
  // between.
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return m_fd; }
  // Closes now; the error of the close, or 0.
  int Close() {
    const int fd = m_fd;
    // Cleared before the close, so the destructor does not try again even when the close reports
    // an error.
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int m_fd;
};

// Writes all of the bytes; 0 or the error.
int WriteAll(int fd, const void* data, std::size_t size) {
  // A write may take fewer bytes than asked for, so the loop goes on from where the last one
  // stopped until nothing is left.
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, at, size);
    if (written < 0) {
      // A signal arrived before a byte was written; the same call is simply made again.
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress and no error would loop for ever, so it is reported as an input/output error.
    if (written == 0) return EIO;
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Reads exactly `size` bytes from `offset`; 0, the error, or EINVAL when
// the file ends first.
int ReadAt(int fd, std::uint64_t offset, void* data, std::size_t size) {
  auto* at = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    // pread takes its own offset and leaves the file position alone, so callers can read the parts
    // of a file in whatever order they like.
    const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // The file ended before the wanted bytes were there, for example when it was cut short after
    // its size was taken.
    if (got == 0) return EINVAL;
    at += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return 0;
}

// Puts the value together from its lowest byte up, whatever the byte order or alignment of the
// machine: the bytes 01 02 00 00 give 0x0201, or 513.
std::uint32_t GetU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// A path without a slash belongs to the current folder, and "/a.JOV" to the root, where cutting at
// the slash would leave an empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The slot name made safe as one file name, without the extension.
std::string SafeSlotFileName(const std::u16string& slotName) {
  // Works on a copy and replaces characters one for one: "Day 1/2" becomes "Day 1_2", so the slot
  // name cannot lead into another folder.
  std::u16string cleaned;
  cleaned.reserve(slotName.size());
  for (const char16_t c : slotName) {
    if (c == u'"') {
      cleaned.push_back(u'\'');
    } else if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) {
      cleaned.push_back(u'_');
    } else {
      cleaned.push_back(c);
    }
  }
  // Leading dots are dropped, which rules out hidden names, ".." and a clash with the temporary
  // files, whose names start with a dot. A name of dots alone becomes empty, and MakeSaveFilePath
  // refuses that.
  const std::size_t first = cleaned.find_first_not_of(u'.');
  std::string name =
      first == std::u16string::npos ? std::string() : platform::Utf16::ToUtf8(cleaned.substr(first));
  // Cut at a character boundary so that the name and ".JOV" fit.
  const std::size_t limit = kMaxFileNameBytes - std::strlen(ZOR_SAVE_FILE_EXTENSION);
  if (name.size() > limit) {
    // The byte at the cut is the first one to go. While it is a continuation byte (10xxxxxx) the
    // cut moves back to the start of its character: a three-byte character at 250 to 252 moves the
    // cut from 251 to 250 and is dropped whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

bool HasSaveExtension(const char* name) {
  const std::size_t length = std::strlen(name);
  const std::size_t extension = std::strlen(ZOR_SAVE_FILE_EXTENSION);
  if (length < extension) return false;
  for (std::size_t i = 0; i < extension; ++i) {
    char c = name[length - extension + i];
    // Folds the file's name alone, so the extension constant has to be in upper case; "a.jov" and
    // "a.JOV" both match.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ZOR_SAVE_FILE_EXTENSION[i]) return false;
  }
  return true;
}

// Moves the start from 1970 to 1601 and changes to units of 100 ns: 0 s and 500 ns give
// 116444736000000005. A time before 1601 gives 0, which CreationTime also returns when it cannot
// read the file's times.
std::uint64_t ToFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
  const std::int64_t since1601 = seconds + static_cast<std::int64_t>(kEpochDifference);
  if (since1601 < 0) return 0;
  return static_cast<std::uint64_t>(since1601) * kFileTimeUnits + nanoseconds / 100;
}

// The birth time of the file when the file system keeps one, else its
// modification time, as a file time.
std::uint64_t CreationTime(int folderFd, const char* name) {
  struct statx info {};
  // The link itself is asked, not its target. The call may succeed without a birth time, so the
  // returned mask decides which of the two times is used.
  if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0) return 0;
  if ((info.stx_mask & STATX_BTIME) != 0) return ToFileTime(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
  return ToFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
}

// The header and thumbnail byte count of an open slot file, checked against
// its size: the offset and size of the thumbnail and of the body.
struct SlotLayout {
  // The thumbnail's size, headers included; 0 in a slot saved without a picture.
  std::uint32_t thumbnailBytes = 0;
  std::uint64_t bodyOffset = 0;
  std::uint64_t bodySize = 0;
};

int ReadLayout(int fd, SlotLayout& layout) {
  struct stat info {};
  // Asks the open descriptor and not the path, so the size belongs to the same file that is read
  // afterwards, even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return errno;
  const auto fileSize = static_cast<std::uint64_t>(info.st_size);
  std::array<std::uint8_t, 4> count{};
  if (fileSize < kThumbnailOffset) return EINVAL;
  if (const int error = ReadAt(fd, kCountOffset, count.data(), count.size())) return error;
  layout.thumbnailBytes = GetU32(count.data());
  // Added in 64 bits: a damaged count near 4 GiB would wrap round in 32 bits and slip past the
  // check on the next line.
  layout.bodyOffset = std::uint64_t{kThumbnailOffset} + layout.thumbnailBytes;
  // An offset equal to the file size is let through and means an empty body, so callers have to
  // cope with a body of 0 bytes.
  if (layout.bodyOffset > fileSize) return EINVAL;
  layout.bodySize = fileSize - layout.bodyOffset;
  return 0;
}

}  // namespace

// Builds the path in a local string and hands it over at the end, so the caller's path stays as it
// was on a refusal.
bool MakeSaveFilePath(const std::u16string& slotName, std::string& path) {
  const bool gotSavesFolder = !GetSavedGamesFolderPath().empty();
  XQ_ASSERT(gotSavesFolder);
  if (!gotSavesFolder) return false;
  const std::string name = SafeSlotFileName(slotName);
  // Nothing usable was left of the slot name, for example when it was empty or made of dots.
  if (name.empty()) return false;
  std::string joined = GetSavedGamesFolderPath() + "/" + name + ZOR_SAVE_FILE_EXTENSION;
  // PATH_MAX counts the end mark, so the length itself has to stay below it.
  if (joined.size() >= PATH_MAX) return false;
  path = std::move(joined);
  return true;
}

int WriteSaveFile(const std::string& path, const JOVRichSaveGame& save) {
  GetSavedGamesFolder();
  const XQSaveGameImage& body = save.GetSaveBody();
  // The temporary file lies in the target's own folder because a rename works within one file
  // system. IsTemporarySaveName knows this name pattern, so the two have to change together.
  std::string temporary = FolderOf(path) + "/.save-XXXXXX";
  // mkstemp writes the chosen letters into the string, which is why it gets the string's own
  // buffer; the rename and the clean-up below use the resulting name.
  ScopedFd file(::mkstemp(temporary.data()));
  if (file.Get() < 0) return errno;
  int error = WriteAll(file.Get(), save.GetHeaderBytes().data(), JOVRichSaveGame::kHeaderSize);
  const JOVSaveThumbnail* thumbnail = save.GetThumbnail();
  std::array<std::uint8_t, 4> count{};
  const std::uint64_t thumbnailBytes = thumbnail ? thumbnail->GetFileSize() : 0;
  // The count field has 32 bits. An earlier write error is kept, since the first error is the one
  // returned.
  if (thumbnailBytes > UINT32_MAX) error = error ? error : EFBIG;
  // Lowest byte first, as GetU32 reads it; without a thumbnail the four bytes are 0.
  for (int i = 0; i < 4; ++i) count[i] = static_cast<std::uint8_t>(thumbnailBytes >> (8 * i));
  // From here on each step runs while there is no error, so a failure falls through to the one
  // clean-up below.
  if (!error) error = WriteAll(file.Get(), count.data(), count.size());
  if (!error && thumbnail) {
    const auto headers = thumbnail->GetHeaders();
    error = WriteAll(file.Get(), headers.data(), headers.size());
    if (!error) error = WriteAll(file.Get(), thumbnail->GetPixels().data(), thumbnail->GetPixels().size());
  }
  if (!error) error = WriteAll(file.Get(), body.GetData(), body.GetSize());
  // The data has to reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  if (!error && ::fsync(file.Get()) != 0) error = errno;
  // Closed even after an error, and its own result counts, because some file systems report a
  // failed write at the close.
  const int closeError = file.Close();
  if (!error) error = closeError;
  // Replaces an existing slot in one step: whoever opens the path finds the old save or the new
  // one, not a mixture.
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  // The error was kept in a variable, so the unlink cannot overwrite it through errno.
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename itself lasts once the folder is synced.
  const ScopedFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failure here is not reported, as the save is already in place under its name.
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return 0;
}

// Gives the text key for the player's message, or null when there is nothing to report. The return
// after the switch covers a value outside the enumeration.
const char* ZORSaveSlotMessage(ZORSaveSlotResult result) {
  switch (result) {
    case ZORSaveSlotResult::Done:
      return nullptr;
    case ZORSaveSlotResult::SaveFailed:
      return "S_SAVE_GAME_FAILED";
    case ZORSaveSlotResult::DeleteFailed:
      return "FE_DELETE_FAILED";
  }
  return nullptr;
}

ZORSaveSlotResult ZORSaveIntoSlot(const std::string& oldPath, const std::string& newPath,
                                  const JOVRichSaveGame& save) {
  // The new file is written before the old one goes, so a failed write costs the player nothing.
  if (WriteSaveFile(newPath, save) != 0) return ZORSaveSlotResult::SaveFailed;
  // With equal paths the rename has already replaced the old save, and removing the old path would
  // delete the new one.
  if (oldPath.empty() || oldPath == newPath) return ZORSaveSlotResult::Done;
  // An old file that is already gone counts as done. After another failure the new file is taken
  // back, so that the slot does not show up twice.
  if (::unlink(oldPath.c_str()) != 0 && errno != ENOENT) {
    ::unlink(newPath.c_str());
    return ZORSaveSlotResult::DeleteFailed;
  }
  return ZORSaveSlotResult::Done;
}

// Fills the caller's body as the last step, so it is unchanged when an error is returned.
int ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& body) {
  const ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return errno;
  SlotLayout layout;
  if (const int error = ReadLayout(file.Get(), layout)) return error;
  // Checked before the buffer is made, so a huge file cannot ask for that much memory.
  if (layout.bodySize > ZOR_MAX_SAVE_BODY_SIZE) return EFBIG;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bodySize));
  if (const int error = ReadAt(file.Get(), layout.bodyOffset, bytes.data(), bytes.size())) return error;
  body = std::move(bytes);
  return 0;
}

namespace {

// When this program started: a temporary file of `WriteSaveFile` last
// changed before then was left by a program that ended before its rename.
const std::chrono::system_clock::time_point kProgramStart = std::chrono::system_clock::now();

// True for the name of a temporary file of `WriteSaveFile`.
bool IsTemporarySaveName(const char* name) {
  // The prefix and the six letters mkstemp fills in, 12 characters in all, as in ".save-aB3xY9".
  constexpr std::string_view kPrefix = ".save-";
  const std::string_view text(name);
  return text.size() == kPrefix.size() + 6 && text.starts_with(kPrefix);
}

// Removes the temporary file when it is a plain file older than this program.
void RemoveIfStale(int folderFd, const char* name) {
  struct stat info {};
  // Links are not followed, and anything but a plain file is left alone even when its name fits
  // the pattern.
  if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return;
  const auto changed =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
  // A file changed since the start may belong to a save this program is writing at this moment, so
  // only older ones are removed.
  if (changed < kProgramStart) ::unlinkat(folderFd, name, 0);
}

}  // namespace

bool ListSaveFiles(std::vector<ZORSaveFileEntry>& list) {
  RefreshSavedGamesFolder();
  if (!GetSavedGamesFolder()) return false;
  // Cleared once the folder is known to be there, so the earlier refusal leaves the caller's list
  // alone. When the reading breaks off later, the list holds what was found so far and the result
  // is false.
  list.clear();
  DIR* folder = ::opendir(GetSavedGamesFolderPath().c_str());
  if (!folder) return false;
  // Belongs to the open directory and is closed with it, so it must not go into a ScopedFd.
  const int folderFd = ::dirfd(folder);
  bool ended = true;
  for (;;) {
    // readdir returns null both at the end and on an error, and errno alone tells them apart. The
    // calls in the loop body may set it, so it is cleared before each read.
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) {
      ended = errno == 0;
      break;
    }
    if (IsTemporarySaveName(entry->d_name)) {
      RemoveIfStale(folderFd, entry->d_name);
      continue;
    }
    if (!HasSaveExtension(entry->d_name)) continue;
    struct stat info {};
    // Links are followed here, so a link to a save is listed, while folders and links that lead
    // nowhere are passed over.
    if (::fstatat(folderFd, entry->d_name, &info, 0) != 0 || S_ISDIR(info.st_mode)) continue;
    ZORSaveFileEntry slot;
    slot.path = GetSavedGamesFolderPath() + "/" + entry->d_name;
    slot.creationTime = CreationTime(folderFd, entry->d_name);
    const ScopedFd file(::openat(folderFd, entry->d_name, O_RDONLY | O_CLOEXEC));
    std::vector<std::uint8_t> header(JOVRichSaveGame::kHeaderSize);
    // A file whose header cannot be read is still listed, with its three texts left empty, so its
    // slot does not vanish from the list.
    if (file.Get() >= 0 && ReadAt(file.Get(), 0, header.data(), header.size()) == 0) {
      slot.level = JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::Level);
      slot.chapter = JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::Chapter);
      slot.playTime = JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::PlayTime);
    }
    // The slots come in directory order, which the file system chooses; sorting is left to the
    // caller.
    list.push_back(std::move(slot));
  }
  ::closedir(folder);
  return ended;
}

// The picture is filled after the last read has succeeded, so a false result leaves it as it was.
bool ReadSaveThumbnailPicture(const std::string& path, const JOVSaveAlphaMask& mask,
                              ZORSaveThumbnailPicture& picture) {
  const ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return false;
  SlotLayout layout;
  // A slot saved without a thumbnail has a count of 0 and ends here too.
  if (ReadLayout(file.Get(), layout) != 0 || layout.thumbnailBytes < JOVSaveThumbnail::kHeadersSize)
    return false;
  std::array<std::uint8_t, JOVSaveThumbnail::kHeadersSize> headers{};
  if (ReadAt(file.Get(), kThumbnailOffset, headers.data(), headers.size()) != 0) return false;
  // The headers are judged together with the byte count, because the loop below takes three bytes
  // a pixel without padding between rows and depends on the two agreeing.
  const std::optional<JOVSaveThumbnail::Size> size =
      JOVSaveThumbnail::ReadHeaders(headers, layout.thumbnailBytes);
  if (!size || size->width == 0 || size->height == 0) return false;
  // The byte count lies inside the file (`ReadLayout`), so this is bounded by it.
  std::vector<std::uint8_t> bgr(layout.thumbnailBytes - JOVSaveThumbnail::kHeadersSize);
  if (ReadAt(file.Get(), kThumbnailOffset + JOVSaveThumbnail::kHeadersSize, bgr.data(), bgr.size()) != 0) {
    return false;
  }
  picture.width = size->width;
  picture.height = size->height;
  // Multiplied as size_t, so that a large width and height do not overflow 32 bits.
  picture.pixels.resize(std::size_t{size->width} * size->height);
  std::size_t i = 0;
  for (std::uint32_t row = 0; row < size->height; ++row) {
    for (std::uint32_t column = 0; column < size->width; ++column, ++i) {
      const std::uint8_t* p = &bgr[i * 3];
      // Blue goes into the lowest byte, then green, red and the mask's alpha: the bytes 10 20 30
      // with an alpha of FF make 0xFF302010. The rows keep the order they have in the file.
      picture.pixels[i] = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                          std::uint32_t{mask.GetAlpha(row, column)} << 24;
    }
  }
  return true;
}

XQTextureQy* ReadSaveThumbnail(const std::string& path) {
  ZORSaveThumbnailPicture picture;
  if (!ReadSaveThumbnailPicture(path, JOVSaveAlphaMask::Get(), picture)) return nullptr;
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return nullptr;
  std::vector<std::uint8_t> bytes(picture.pixels.size() * 4);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // Takes each pixel apart from its lowest byte, so the texture gets blue, green, red, alpha in
    // memory on a machine of either byte order.
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(picture.pixels[i] >> (8 * b));
  }
  const QyNodePtr texture =
      textures->CreateTexture(picture.width, picture.height, 1, 0, bytes.data(), bytes.size());
  // Null covers each way to fail, from an unreadable file to a texture that could not be made; on
  // success the caller gets a new object.
  if (!texture) return nullptr;
  return new XQTextureQy(texture.Get());
}

// True means that the request was passed on, not that a picture is ready. False means that the
// scene root or its thumbnail node is not there.
bool ZORRequestSaveThumbnail() {
  auto* root = dynamic_cast<QySgJovMain*>(QyJovApp::GetSceneRoot());
  const QyNodePtr node = root ? root->GetThumbnail() : QyNodePtr();
  auto* thumbnail = dynamic_cast<QySgThumbnail*>(node.Get());
  if (!thumbnail) return false;
  thumbnail->RequestCapture();
  return true;
}

std::unique_ptr<XQSaveGameImage> ZORCheckSaveGameFile(const std::string& path) {
  std::vector<std::uint8_t> body;
  if (ReadSaveFile(path, body) != 0) return nullptr;
  // 32 bytes cover both reads on the next line, the magic at 0 to 7 and the version at 16 to 19.
  if (body.size() > ZOR_MAX_SAVE_BODY_SIZE || body.size() < 32) return nullptr;
  if (std::memcmp(body.data(), "ZOR_SAVE", 8) != 0 || GetU32(&body[16]) != ZOR_SAVE_VERSION) return nullptr;
  auto image = std::make_unique<XQSaveGameImage>(body.data(), static_cast<std::uint32_t>(body.size()));
  // The chunk structure is checked last, once the magic and the version have shown that this is a
  // save of the expected kind.
  if (!image->IsValid()) return nullptr;
  return image;
}

// ---------------------------------------------------------------------------
// The whole game.

namespace {

// This and the identifiers below are eight characters long, since ChunkIndex copies exactly eight
// bytes to build its key.
constexpr const char* kNdsSave = "NDS_SAVE";
constexpr const char* kGraphicObject = "GFXOBJ__";
constexpr const char* kProcess = "PROCESS_";
constexpr const char* kForcedVolume = "FVVN____";
constexpr const char* kEventGenerator = "EVENTGEN";
constexpr const char* kPathNodes = "PATHNODE";
constexpr const char* kBirds = "BIRDINTE";
constexpr const char* kInventories = "INVSTATU";
constexpr const char* kNotepads = "NOTEPADS";
constexpr const char* kMusic = "MUSIC___";
constexpr const char* kMemorySave = "MEMSAVE_";
// Three words (pending, object event, number of registrations) and then two name offsets for each
// slot. Unused slots are stored as well, so every record has the same size and can be found by its
// index.
constexpr std::uint32_t kEventRecordSize = 12 + XQ_MAX_VAR_REGISTRATIONS * 8;
constexpr std::uint32_t kNoString = XQSaveGameChunkWriter::kNoString;

// Writes the lowest byte first. It does not check the range, so the buffer must already reach to
// at + 4.
void PutU32At(XQByteBuffer& buffer, std::uint32_t at, std::uint32_t value) {
  unsigned char* bytes = buffer.GetData() + at;
  bytes[0] = static_cast<unsigned char>(value);
  bytes[1] = static_cast<unsigned char>(value >> 8);
  bytes[2] = static_cast<unsigned char>(value >> 16);
  bytes[3] = static_cast<unsigned char>(value >> 24);
}

void AppendU32(XQStreamGrowableMemory& stream, std::uint32_t value) {
  XQSaveItems::WriteU32(stream, value);
}

// The process ids of the core in save order: the compulsory ones, then the
// game objects first to last.
template <class Function>
void ForEachProcessId(XQLogicCore& core, Function function) {
  for (std::uint32_t id = 0; id < core.GetNumCompulsoryProcesses(); ++id) function(id);
  // These starting values form an empty range, so nothing is visited if the core leaves them as
  // they are.
  std::int32_t first = 0;
  std::int32_t last = -1;
  core.GetGameObjectIdRange(first, last);
  // Counts in 64 bits, as a 32-bit counter would overflow after the highest id. Starting at 0 or
  // above keeps a negative id from turning into a huge unsigned one.
  for (std::int64_t id = std::max<std::int32_t>(first, 0); id <= last; ++id) {
    function(static_cast<std::uint32_t>(id));
  }
}

// The graphic object of a positioned logic object, else null.
XQObjectForSetsRW* GraphicObjectOf(XQLogicObject* lob) {
  // Takes null, so callers can pass the result of a lookup straight in. The type bit is tested
  // before the typed object is asked for.
  if (!lob || !lob->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) return nullptr;
  auto* positioned = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(lob->GetTypedObject());
  return positioned ? positioned->GetGraphicObject() : nullptr;
}

void AddItemsChunk(XQSaveGame& save, const char* ident, std::uint32_t instance, XQSaveItems& items,
                   void* object) {
  XQSaveGameChunkWriter chunk(ident, instance);
  const XQSaveItemsWriteContext context{&save, &chunk};
  items.WriteToChunk(object, context);
  save.AddChunk(chunk);
}

void AddStreamChunk(XQSaveGame& save, XQSaveGameChunkWriter& chunk, const XQStreamGrowableMemory& stream) {
  chunk.GetDataBuffer().AssignFromStream(stream);
  save.AddChunk(chunk);
}

// Calls `visit(variable name)` for each declared inventory item's variable
// of the "global" scope.
template <typename Visit>
void ForEachInventoryVariable(ZORLogic& logic, Visit visit) {
  ZORInventoryManager& inventories = *logic.GetInventoryManager();
  for (std::uint32_t i = 0; i < inventories.GetNumInventories(); ++i) {
    const ZORInventory& inventory = *inventories.GetInventory(i);
    for (std::int32_t item = 0; item < inventory.GetNumDeclarations(); ++item) {
      // An inventory "bag" with an item "key" gives "inventory_bag_key"; a longer name is cut to
      // the buffer. The buffer lives for one round, so a visitor must not keep the pointer.
      char name[XQ_STRLEN_LARGE];
      std::snprintf(name, sizeof name, "inventory_%s_%s", inventory.GetName(),
                    inventory.GetDeclarationName(item));
      visit(name);
    }
  }
}

// True when the restored scopes hold every declared item's variable: a
// damaged name would make the next declaration a fatal report.
bool HasInventoryVariables(ZORLogic& logic) {
  XQStateVariables& variables = *logic.GetCore()->GetStateVariables();
  bool all = true;
  ForEachInventoryVariable(logic, [&](const char* name) {
    // The visit cannot be stopped early, so one miss sets the result to false and the remaining
    // names are still looked up.
    if (!variables.GetVariable("global", name, XQ_NDT_BOOLEAN)) all = false;
  });
  return all;
}

// True when the restored scopes hold every variable the logic's data files
// declare ("global_variables" and the restored section's
// "section_variables"): the logic reads and writes them by name, and a
// missing one would be a fatal report at its first use. A file the data
// lacks declares nothing.
bool HasDeclaredVariables(ZORLogicCore& core) {
  // Needs the restored logic, because the path of the section's file depends on the section now
  // current.
  XQStateVariables& variables = *core.GetStateVariables();
  for (const auto& [name, isSection] :
       {std::pair{"global_variables", false}, std::pair{"section_variables", true}}) {
    const std::string path = core.LogicDataPath(name, isSection, ".txt");
    // An empty path gives no file object, and the round then counts as declaring nothing, as does
    // a file that does not open.
    std::unique_ptr<XQFile> file(path.empty() ? nullptr : XQPlatform::GetPlatform()->CreateFile());
    if (!file) continue;
    file->SetPathAndName(path.c_str());
    if (!file->Open(1)) continue;
    XQNamedDataStore declared;
    // An empty file is not parsed; the store stays empty and the loop below has no work.
    if (file->GetSize() > 0) {
      XQStreamFile stream(file.get());
      declared.TextRead(stream);
    }
    file->Close();
    for (std::uint32_t i = 0; i < declared.GetNumValues(); ++i) {
      const char* block = nullptr;
      const XQNamedDataValue* value = declared.GetVarByIndex(i, block);
      if (!value || !block) return false;
      // Any type is asked for: a saved value of another type is refused here, not reported.
      const XQNamedDataValue* saved = variables.GetVariable(block, value->GetName(), XQ_NDT_NO_TYPE_SET);
      // The type has to match as well: the code that uses the variable expects the declared type,
      // so a saved text in place of a number is refused.
      if (!saved || saved->GetType() != value->GetType()) return false;
    }
  }
  return true;
}

void AddProcessChunks(XQSaveGame& save, XQLogicCore& core) {
  ForEachProcessId(core, [&](std::uint32_t id) {
    XQLogicObject* lob = core.GetLogicObjectById(id);
    // Objects of other classes are passed over entirely, so no chunk is saved under their ids.
    auto* gameLob = dynamic_cast<ZORLogicObject*>(lob);
    if (!gameLob) return;
    // A graphic object and a typed object are optional here; an object without one simply gets no
    // such chunk.
    if (XQObjectForSetsRW* graphic = GraphicObjectOf(lob)) {
      AddItemsChunk(save, kGraphicObject, id, graphic->GetSaveItems(), graphic);
    }
    if (XQLogicObjectBase* typed = lob->GetTypedObject()) {
      AddItemsChunk(save, XQLogicObjectBase::GetTypedChunkId(), id, typed->GetSaveItems(), typed);
    }
    // The chunks of one object share its id as their instance, which is how a restore finds the
    // others from the object's own record.
    XQSaveGameChunkWriter process(kProcess, id);
    core.GetProcessById(id)->Save(process);
    save.AddChunk(process);
    // This record is the one RestoreProcesses walks, so an object takes part in a restore because
    // it has one.
    XQSaveGameChunkWriter record(ZORLogicObject::GetSaveId(), id);
    gameLob->WriteSaveChunk(record);
    save.AddChunk(record);
  });
}

void AddEventChunk(XQSaveGame& save, XQLogicCore& core) {
  const XQEventGenerator& events = *core.GetEventGenerator();
  XQStateVariables& variables = *core.GetStateVariables();
  const std::uint32_t count = events.GetNumLogicObjects();
  XQSaveGameChunkWriter chunk(kEventGenerator, 0);
  XQByteBuffer& data = chunk.GetDataBuffer();
  // The records have a fixed size, so the buffer is made in full at once and filled by position:
  // the count first, then record id at 4 + id * kEventRecordSize.
  data.Assign(nullptr, 4 + count * kEventRecordSize);
  PutU32At(data, 0, count);
  for (std::uint32_t id = 0; id < count; ++id) {
    const XQEventRecord& record = events.GetRecord(id);
    const std::uint32_t at = 4 + id * kEventRecordSize;
    PutU32At(data, at, record.IsEventPending() ? 1 : 0);
    PutU32At(data, at + 4, record.IsObjectEventSet() ? 1 : 0);
    PutU32At(data, at + 8, record.GetNumVarRegistrations());
    for (std::uint32_t slot = 0; slot < XQ_MAX_VAR_REGISTRATIONS; ++slot) {
      // A slot without a registration keeps the no-string mark for both names.
      std::uint32_t objectName = kNoString;
      std::uint32_t variableName = kNoString;
      // The names are stored and not the id, because a restore looks the ids up anew among its own
      // variables. An id of 0 stands for an unused slot.
      if (const std::int32_t varId = record.GetVarId(slot); varId != 0) {
        const char* object = nullptr;
        const char* variable = nullptr;
        // A registered id that leads to no variable means that the running game's own tables
        // disagree, so it ends in a fatal report and not in a save with a gap.
        if (varId < 0 || !variables.GetVariableByAbsoluteId(varId, object, variable) || !object ||
            !variable) {
          XQFatalError(__FILE__, __LINE__, "Internal error. (eventing var not found.)");
        } else {
          objectName = chunk.AddString(object);
          variableName = chunk.AddString(variable);
        }
      }
      PutU32At(data, at + 12 + slot * 8, objectName);
      PutU32At(data, at + 16 + slot * 8, variableName);
    }
  }
  save.AddChunk(chunk);
}

void AddWorldChunks(XQSaveGame& save, ZORLogic& logic) {
  {
    // Eight bytes a node: the offset of its name and the bits of its cost scale.
    ZORPathFinder& pathFinder = ZORPathFinder::Instance();
    XQSaveGameChunkWriter chunk(kPathNodes, 0);
    XQStreamGrowableMemory stream;
    for (std::uint32_t i = 0; i < pathFinder.GetNumNodes(); ++i) {
      AppendU32(stream, chunk.AddString(pathFinder.GetNodeName(i)));
      AppendU32(stream, std::bit_cast<std::uint32_t>(pathFinder.GetNodeCostScale(i)));
    }
    AddStreamChunk(save, chunk, stream);
  }
  {
    // The list stays empty when the object manager is of another class, but the chunk is still
    // written, since CheckChunks refuses a save without it.
    std::vector<std::int32_t> enabled;
    if (auto* objects = dynamic_cast<ZORObjectManagerForSets*>(logic.GetObjectManager())) {
      const ZORBirdManager& birds = objects->GetBirdManager();
      for (std::uint32_t i = 0; i < birds.GetNumInterestingPositions(); ++i) {
        if (birds.IsInterestingPositionEnabled(i)) {
          enabled.push_back(static_cast<std::int32_t>(birds.GetInterestingPositionId(i)));
        }
      }
    }
    // Sorted first because unique drops equal neighbours only: 7, 3, 7 becomes 3, 7, 7 and then 3,
    // 7.
    std::sort(enabled.begin(), enabled.end());
    enabled.erase(std::unique(enabled.begin(), enabled.end()), enabled.end());
    XQSaveGameChunkWriter chunk(kBirds, 0);
    XQStreamGrowableMemory stream;
    for (const std::int32_t identifier : enabled) AppendU32(stream, static_cast<std::uint32_t>(identifier));
    AddStreamChunk(save, chunk, stream);
  }
  {
    // The enabled inventories' names.
    const ZORInventoryManager& inventories = *logic.GetInventoryManager();
    XQSaveGameChunkWriter chunk(kInventories, 0);
    XQStreamGrowableMemory stream;
    for (std::uint32_t i = 0; i < inventories.GetNumInventories(); ++i) {
      const ZORInventory& inventory = *inventories.GetInventory(i);
      // An inventory that is not in the list is off, which is why a restore first switches them
      // all off.
      if (inventory.GetEnabled()) AppendU32(stream, chunk.AddString(inventory.GetName()));
    }
    AddStreamChunk(save, chunk, stream);
  }
  {
    // The notepads: their count, then per notepad its entry count, name and
    // text indices, the count of its external notepads and each of those as
    // count, name and text indices.
    const ZORNotepadManager& notepads = *logic.GetNotepadManager();
    XQSaveGameChunkWriter chunk(kNotepads, 0);
    XQStreamGrowableMemory stream;
    // A plain run of words without a table of positions, so ReadNotepads has to take them in
    // exactly this order. A notepad with two entries and no external notepads takes five words: 2,
    // name, two indices, 0.
    AppendU32(stream, notepads.GetNumNotepads());
    for (std::uint32_t i = 0; i < notepads.GetNumNotepads(); ++i) {
      const ZORNotepad& notepad = *notepads.GetNotepad(i);
      AppendU32(stream, static_cast<std::uint32_t>(notepad.GetNumEntries()));
      AppendU32(stream, chunk.AddString(notepad.GetName()));
      for (std::int32_t entry = 0; entry < notepad.GetNumEntries(); ++entry)
        AppendU32(stream, static_cast<std::uint32_t>(notepad.GetEntryTextIndex(entry)));
      const std::int32_t numExternals = notepad.CountExternalNotepads();
      // Written even when it is 0. This gives each notepad at least three words, the minimum
      // ReadNotepads uses to judge the notepad count.
      AppendU32(stream, static_cast<std::uint32_t>(numExternals));
      for (std::int32_t external = 0; external < numExternals; ++external) {
        const std::int32_t count = notepad.GetExternalNumEntries(external);
        AppendU32(stream, static_cast<std::uint32_t>(count));
        AppendU32(stream, chunk.AddString(notepad.GetExternalName(external)));
        for (std::int32_t entry = 0; entry < count; ++entry)
          AppendU32(stream, static_cast<std::uint32_t>(notepad.GetExternalEntryTextIndex(external, entry)));
      }
    }
    AddStreamChunk(save, chunk, stream);
  }
}

// The chunks of a body by identifier and exact instance (the image's own
// lookup takes instance 0 for any instance); the first of each pair wins.
class ChunkIndex {
 public:
  // The index keeps pointers to the image's chunk headers, so the image has to outlive it.
  explicit ChunkIndex(const XQSaveGameImage& image) {
    const XQSaveGameChunkId any;
    // Each call goes on from the chunk found before, starting with null for the first one.
    for (const XQSaveGameChunkHeader* chunk = image.FindChunk(nullptr, any, 0); chunk;
         chunk = image.FindChunk(chunk, any, 0)) {
      if (chunk->GetOffset() == 0) continue;  // the file header
      // emplace does not replace an entry, so the first chunk of a pair stays in the map; a later
      // duplicate still appears in the ordered list.
      m_chunks.emplace(Key(chunk->GetIdent(), chunk->GetInstance()), chunk);
      m_inOrder.push_back(chunk);
    }
  }
  const XQSaveGameChunkHeader* Find(const char* ident, std::uint32_t instance = 0) const {
    const auto found = m_chunks.find(Key(ident, instance));
    return found == m_chunks.end() ? nullptr : found->second;
  }
  const std::vector<const XQSaveGameChunkHeader*>& InOrder() const { return m_inOrder; }

 private:
  static std::pair<std::uint64_t, std::uint32_t> Key(const char* ident, std::uint32_t instance) {
    std::uint64_t key = 0;
    // Copies eight bytes without looking for an end mark, so an identifier must have at least that
    // many. The number is used for comparison alone, so the machine's byte order does not matter.
    std::memcpy(&key, ident, 8);
    return {key, instance};
  }
  struct KeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint32_t>& key) const {
      // The multiplication spreads the identifier over the whole hash before the instance is mixed
      // in. Two keys with one hash cost some time but are not confused, as the map compares the
      // full pair.
      return std::hash<std::uint64_t>{}(key.first * 0x9E3779B97F4A7C15ULL ^ key.second);
    }
  };
  std::unordered_map<std::pair<std::uint64_t, std::uint32_t>, const XQSaveGameChunkHeader*, KeyHash> m_chunks;
  std::vector<const XQSaveGameChunkHeader*> m_inOrder;
};

// A text of a chunk's string table: false for an offset outside it; a null
// text for 0xFFFFFFFF.
bool ChunkString(const XQSaveGameChunkHeader& chunk, std::uint32_t offset, const char*& text) {
  // On false the caller's text is unchanged. On true it may be null, so callers have to tell a
  // null name from an empty one.
  if (!chunk.IsStringIdValid(offset)) return false;
  text = chunk.GetString(offset);
  return true;
}

std::int32_t RestoreProcesses(const XQSaveGameImage& image, const ChunkIndex& chunks, ZORLogicCore& core) {
  // Walks the object records in file order and fetches the partner chunks by instance. A refusal
  // in the middle leaves the objects before it already restored.
  for (const XQSaveGameChunkHeader* lobChunk : chunks.InOrder()) {
    if (std::memcmp(lobChunk->GetIdent(), ZORLogicObject::GetSaveId(), 8) != 0) continue;
    const std::uint32_t id = lobChunk->GetInstance();
    // Saved together with each object record, so a record without its process chunk shows that the
    // file is not a complete save.
    const XQSaveGameChunkHeader* processChunk = chunks.Find(kProcess, id);
    if (!processChunk) return ZOR_RESTORE_NOT_A_SAVE;
    // An id that names no process of the running core cannot be restored.
    if (!core.IsProcessId(id)) return ZOR_RESTORE_BAD_CHUNK;
    XQProcess* process = core.GetProcessById(id);
    if (!process || !process->HasLob()) return ZOR_RESTORE_BAD_CHUNK;
    // The process is restored first, and its logic object is asked for again afterwards and only
    // then read.
    if (const std::int32_t result = process->Restore(*processChunk); result != 0) return result;
    auto* lob = dynamic_cast<ZORLogicObject*>(process->GetLob());
    XQ_ASSERT(lob == core.GetZORLogicObjectByID(lobChunk->GetInstance()));
    if (!lob) return ZOR_RESTORE_BAD_CHUNK;
    if (const std::int32_t result = lob->ReadSaveChunk(*lobChunk); result != 0) return result;
    // A save may lack the typed chunk for an object that had no typed object, but a restore
    // insists on the object itself.
    XQLogicObjectBase* typed = lob->GetTypedObject();
    if (!typed) return ZOR_RESTORE_BAD_CHUNK;
    // The lookup may give null; ReadFromChunk gets it as it is, and its result decides.
    const XQSaveItemsReadContext typedContext{&image, chunks.Find(XQLogicObjectBase::GetTypedChunkId(), id),
                                              0};
    if (const int result = typed->GetSaveItems().ReadFromChunk(typed, typedContext); result != 0)
      return result;
    // Comes after the typed items, because the graphic object is reached through the typed one.
    if (XQObjectForSetsRW* graphic = GraphicObjectOf(lob)) {
      const XQSaveItemsReadContext graphicContext{&image, chunks.Find(kGraphicObject, id), 0};
      if (const int result = graphic->GetSaveItems().ReadFromChunk(graphic, graphicContext); result != 0) {
        return result;
      }
    }
  }
  return ZOR_RESTORE_OK;
}

// The forced volume's name (null for none); 0 or the refusal.
std::int32_t ReadForcedVolume(const ChunkIndex& chunks, const char*& name) {
  const XQSaveGameChunkHeader* chunk = chunks.Find(kForcedVolume);
  if (!chunk) return ZOR_RESTORE_MISSING_CHUNK;
  if (chunk->GetDataSize() != 4) return ZOR_RESTORE_BAD_CHUNK;
  name = nullptr;
  // A single word holds the offset of the name. The no-string mark is valid here and leaves the
  // name null: no volume was forced.
  if (!ChunkString(*chunk, chunk->GetDataReader().ReadU32LE(0).value_or(kNoString), name)) {
    return ZOR_RESTORE_BAD_CHUNK;
  }
  // The name has to fit a buffer of XQ_STRLEN_LARGE with its end mark, so a length equal to that
  // constant is already too long.
  if (name && (name[0] == '\0' || std::strlen(name) >= XQ_STRLEN_LARGE)) return ZOR_RESTORE_BAD_CHUNK;
  return ZOR_RESTORE_OK;
}

std::int32_t RestoreForcedVolume(const ChunkIndex& chunks, ZORLogic& logic, ZORLogicCore& core) {
  const char* name = nullptr;
  if (const std::int32_t result = ReadForcedVolume(chunks, name); result != 0) return result;
  // A volume the loaded set does not have would end the game with a fatal
  // report: a save naming one is refused instead.
  if (name && (!logic.GetObjectManager()->HasSetData() || core.FindCameraVolume(name) < 0)) {
    return ZOR_RESTORE_BAD_CHUNK;
  }
  // Null is passed on as well, so that a save without a forced volume also replaces one that is
  // set now.
  core.SetForcedVisibilityListByVolumeName(name);
  return ZOR_RESTORE_OK;
}

struct EventRecord {
  bool pending = false;
  // The second word of the record, which the writer takes from IsObjectEventSet.
  bool blocked = false;
  // Taken from the save and held to the number of slots; it is not compared with how many name
  // pairs are filled.
  std::uint32_t numRegistrations = 0;
  // Each slot's {object, variable} names; both null for none.
  const char* names[XQ_MAX_VAR_REGISTRATIONS][2] = {};
};

// The event records of "EVENTGEN", each checked; 0 or the refusal.
std::int32_t ReadEvents(const ChunkIndex& chunks, std::vector<EventRecord>& records) {
  const XQSaveGameChunkHeader* chunk = chunks.Find(kEventGenerator);
  if (!chunk) return ZOR_RESTORE_MISSING_CHUNK;
  const QyByteReader reader = chunk->GetDataReader();
  const std::uint32_t count = reader.ReadU32LE(0).value_or(0);
  // Multiplied in 64 bits, so a huge count cannot wrap round to a fitting size. Because the size
  // must match exactly, the vector made below is no larger than the chunk warrants.
  if (chunk->GetDataSize() < 4 || std::uint64_t{count} * kEventRecordSize + 4 != chunk->GetDataSize()) {
    return ZOR_RESTORE_BAD_CHUNK;
  }
  records.assign(count, EventRecord{});
  for (std::uint32_t id = 0; id < count; ++id) {
    const std::uint32_t at = 4 + id * kEventRecordSize;
    EventRecord& record = records[id];
    record.pending = reader.ReadU32LE(at).value_or(0) != 0;
    record.blocked = reader.ReadU32LE(at + 4).value_or(0) != 0;
    record.numRegistrations = reader.ReadU32LE(at + 8).value_or(0);
    if (record.numRegistrations > XQ_MAX_VAR_REGISTRATIONS) return ZOR_RESTORE_BAD_CHUNK;
    for (std::uint32_t slot = 0; slot < XQ_MAX_VAR_REGISTRATIONS; ++slot) {
      const char*& object = record.names[slot][0];
      const char*& variable = record.names[slot][1];
      // Both offsets are checked against this chunk's own string table, and the pointers stay
      // valid as long as the image does.
      if (!ChunkString(*chunk, reader.ReadU32LE(at + 12 + slot * 8).value_or(kNoString), object) ||
          !ChunkString(*chunk, reader.ReadU32LE(at + 16 + slot * 8).value_or(kNoString), variable)) {
        return ZOR_RESTORE_BAD_CHUNK;
      }
      // Half a pair names no variable, so it is treated like an empty slot.
      if (!object || !variable) {
        object = variable = nullptr;
        continue;
      }
      // No variable has an empty name: the lookup would take it for a fault of the game.
      if (object[0] == '\0' || variable[0] == '\0') return ZOR_RESTORE_BAD_CHUNK;
    }
  }
  return ZOR_RESTORE_OK;
}

std::int32_t RestoreEvents(const ChunkIndex& chunks, XQLogicCore& core) {
  std::vector<EventRecord> records;
  if (const std::int32_t result = ReadEvents(chunks, records); result != 0) return result;
  XQEventGenerator& events = *core.GetEventGenerator();
  XQStateVariables& variables = *core.GetStateVariables();
  // The records are matched to logic objects by position, so a save with another number of objects
  // would give events to the wrong ones.
  if (records.size() != events.GetNumLogicObjects()) return ZOR_RESTORE_BAD_CHUNK;
  // Every registration is looked up before any record is applied.
  struct Ids {
    std::int32_t slots[XQ_MAX_VAR_REGISTRATIONS];
  };
  std::vector<Ids> ids(records.size());
  for (std::size_t id = 0; id < records.size(); ++id) {
    for (std::uint32_t slot = 0; slot < XQ_MAX_VAR_REGISTRATIONS; ++slot) {
      const char* const* names = records[id].names[slot];
      // An empty slot becomes 0, the same mark for no registration that AddEventChunk tests for.
      ids[id].slots[slot] = names[0] ? variables.GetAbsoluteVariableId(names[0], names[1], 0) : 0;
      // A negative id means that the name is unknown among the restored variables. Since nothing
      // has been applied yet, the event generator is still unchanged.
      if (ids[id].slots[slot] < 0) return ZOR_RESTORE_BAD_CHUNK;
    }
  }
  for (std::size_t id = 0; id < records.size(); ++id) {
    const EventRecord& record = records[id];
    events.RestoreRecord(static_cast<std::uint32_t>(id), record.pending, record.blocked,
                         record.numRegistrations, ids[id].slots);
  }
  return ZOR_RESTORE_OK;
}

// The named path nodes' cost scales; 0 or the refusal.
std::int32_t ReadPathNodes(const ChunkIndex& chunks, std::vector<std::pair<const char*, float>>& scales) {
  const XQSaveGameChunkHeader* chunk = chunks.Find(kPathNodes);
  // An empty chunk is accepted and restores nothing; each entry is a name offset and a float, 8
  // bytes together.
  if (!chunk || chunk->GetDataSize() % 8 != 0) return ZOR_RESTORE_BAD_CHUNK;
  const QyByteReader reader = chunk->GetDataReader();
  scales.clear();
  for (std::uint32_t at = 0; at < chunk->GetDataSize(); at += 8) {
    const char* name = nullptr;
    if (!ChunkString(*chunk, reader.ReadU32LE(at).value_or(kNoString), name)) return ZOR_RESTORE_BAD_CHUNK;
    // An entry without a name is passed over. The name points into the chunk's string table, so
    // the list must not outlive the image.
    if (name) scales.emplace_back(name, std::bit_cast<float>(reader.ReadU32LE(at + 4).value_or(0)));
  }
  return ZOR_RESTORE_OK;
}

std::int32_t RestorePathNodes(const ChunkIndex& chunks) {
  std::vector<std::pair<const char*, float>> scales;
  if (const std::int32_t result = ReadPathNodes(chunks, scales); result != 0) return result;
  ZORPathFinder& pathFinder = ZORPathFinder::Instance();
  for (const auto& [name, scale] : scales) {
    for (std::uint32_t node = 0; node < pathFinder.GetNumNodes(); ++node) {
      // The names are compared without regard to case and the search does not stop at a match, so
      // each node of that name gets the scale. Nodes the save does not name keep theirs.
      if (strcasecmp(pathFinder.GetNodeName(node), name) == 0) pathFinder.SetNodeCostScale(node, scale);
    }
  }
  return ZOR_RESTORE_OK;
}

std::int32_t RestoreBirds(const ChunkIndex& chunks, ZORLogic& logic) {
  const XQSaveGameChunkHeader* chunk = chunks.Find(kBirds);
  if (!chunk || chunk->GetDataSize() % 4 != 0) return ZOR_RESTORE_BAD_CHUNK;
  auto* objects = dynamic_cast<ZORObjectManagerForSets*>(logic.GetObjectManager());
  // Without this class of object manager there are no birds to set, which counts as success.
  if (!objects) return ZOR_RESTORE_OK;
  ZORBirdManager& birds = objects->GetBirdManager();
  // The chunk lists the enabled positions alone, so the others have to be switched off first.
  birds.DisableAllInterestingPositions();
  const QyByteReader reader = chunk->GetDataReader();
  for (std::uint32_t at = 0; at < chunk->GetDataSize(); at += 4) {
    // Location ids are stored as their 32-bit pattern.
    birds.SetInterestingPositionEnabled(true, static_cast<std::int32_t>(reader.ReadU32LE(at).value_or(0)));
  }
  return ZOR_RESTORE_OK;
}

// The enabled inventories' names; 0 or the refusal.
std::int32_t ReadInventories(const ChunkIndex& chunks, std::vector<const char*>& names) {
  const XQSaveGameChunkHeader* chunk = chunks.Find(kInventories);
  if (!chunk || chunk->GetDataSize() % 4 != 0) return ZOR_RESTORE_BAD_CHUNK;
  const QyByteReader reader = chunk->GetDataReader();
  names.clear();
  for (std::uint32_t at = 0; at < chunk->GetDataSize(); at += 4) {
    const char* name = nullptr;
    if (!ChunkString(*chunk, reader.ReadU32LE(at).value_or(kNoString), name)) return ZOR_RESTORE_BAD_CHUNK;
    // Unnamed entries are kept, so the list has as many items as the chunk has words.
    names.push_back(name);
  }
  return ZOR_RESTORE_OK;
}

std::int32_t RestoreInventories(const ChunkIndex& chunks, ZORLogic& logic) {
  std::vector<const char*> names;
  if (const std::int32_t result = ReadInventories(chunks, names); result != 0) return result;
  ZORInventoryManager& inventories = *logic.GetInventoryManager();
  // As with the birds, the save lists what is enabled, so everything is switched off before the
  // named ones come on.
  for (std::uint32_t i = 0; i < inventories.GetNumInventories(); ++i)
    inventories.GetInventory(i)->SetEnabled(false);
  // A name no inventory has is skipped (an empty one too: it names none).
  for (const char* name : names) {
    if (name[0] == '\0') continue;
    if (ZORInventory* inventory = inventories.FindInventory(name)) inventory->SetEnabled(true);
  }
  return ZOR_RESTORE_OK;
}

struct SavedEntries {
  // Points into the chunk's string table and is null for the no-string mark.
  const char* name = nullptr;
  std::vector<std::int32_t> ids;
};
struct SavedNotepad {
  SavedEntries own;
  std::vector<SavedEntries> externals;
};

// The notepads' entries, each count checked against the chunk; 0 or the
// refusal.
std::int32_t ReadNotepads(const ChunkIndex& chunks, std::vector<SavedNotepad>& notepads) {
  const XQSaveGameChunkHeader* chunk = chunks.Find(kNotepads);
  if (!chunk) return ZOR_RESTORE_BAD_CHUNK;
  const QyByteReader reader = chunk->GetDataReader();
  std::uint32_t at = 0;
  // Reads the next word and moves on. At the end of the data it returns false and leaves both the
  // value and the position alone.
  auto next = [&](std::uint32_t& value) {
    const std::optional<std::uint32_t> word = reader.ReadU32LE(at);
    if (!word) return false;
    value = *word;
    at += 4;
    return true;
  };
  // Reads a count, a name and that many ids; false when they run past the chunk.
  auto readEntries = [&](SavedEntries& entries) {
    std::uint32_t count = 0;
    std::uint32_t name = 0;
    if (!next(count) || !next(name) || !ChunkString(*chunk, name, entries.name)) return false;
    // The position has not passed the end, as next moves it on only after a successful read, so
    // the subtraction cannot go below 0. The product is made in 64 bits for the same reason.
    if (std::uint64_t{count} * 4 > chunk->GetDataSize() - at) return false;
    entries.ids.resize(count);
    for (std::int32_t& id : entries.ids) {
      std::uint32_t word = 0;
      // Cannot fail, because the check above has made sure that there is room for every id.
      next(word);
      id = static_cast<std::int32_t>(word);
    }
    return true;
  };
  std::uint32_t numNotepads = 0;
  if (!next(numNotepads)) return ZOR_RESTORE_BAD_CHUNK;
  // Each notepad takes at least three words: a count beyond them is refused
  // before anything is made for it.
  if (std::uint64_t{numNotepads} * 12 > chunk->GetDataSize() - at) return ZOR_RESTORE_BAD_CHUNK;
  notepads.assign(numNotepads, SavedNotepad{});
  for (SavedNotepad& notepad : notepads) {
    std::uint32_t numExternals = 0;
    if (!readEntries(notepad.own) || !next(numExternals)) return ZOR_RESTORE_BAD_CHUNK;
    // An external notepad takes at least its count and its name, 8 bytes, so the vector made next
    // is bounded by the chunk.
    if (std::uint64_t{numExternals} * 8 > chunk->GetDataSize() - at) return ZOR_RESTORE_BAD_CHUNK;
    notepad.externals.resize(numExternals);
    for (SavedEntries& external : notepad.externals) {
      if (!readEntries(external)) return ZOR_RESTORE_BAD_CHUNK;
    }
  }
  return ZOR_RESTORE_OK;
}

// Adds the saved entries again (their texts looked up anew); a notepad no
// longer made is skipped. Entries the notepad data cannot take (past its
// maximum, a negative index, an eleventh external notepad) refuse the save:
// it was made from other notepad data.
std::int32_t RestoreNotepads(const ChunkIndex& chunks, ZORLogic& logic) {
  std::vector<SavedNotepad> notepads;
  if (const std::int32_t result = ReadNotepads(chunks, notepads); result != 0) return result;
  ZORNotepadManager& manager = *logic.GetNotepadManager();
  for (const SavedNotepad& saved : notepads) {
    if (!saved.own.name || saved.own.name[0] == '\0') continue;
    ZORNotepad* notepad = manager.FindNotepad(saved.own.name);
    if (!notepad) continue;
    // Tested before this notepad gets its first entry; notepads handled earlier in the loop
    // already have theirs.
    if (saved.externals.size() > static_cast<std::size_t>(ZORNotepad::kMaxExternalNotepads))
      return ZOR_RESTORE_BAD_CHUNK;
    for (const std::int32_t id : saved.own.ids) {
      // The notepad itself decides whether it can take the index, and its refusal ends the whole
      // restore.
      if (!notepad->RestoreEntry(id)) return ZOR_RESTORE_BAD_CHUNK;
    }
    for (const SavedEntries& external : saved.externals) {
      for (const std::int32_t id : external.ids) {
        if (!notepad->RestoreExternalEntry(id, external.name)) return ZOR_RESTORE_BAD_CHUNK;
      }
    }
  }
  return ZOR_RESTORE_OK;
}

// Every check of the save's chunks that needs nothing of the running game,
// made before the restore changes anything: a save refused here leaves the
// game as it was. (The checks against the restored logic, its objects, its
// variables and its set, follow as each part is restored.)
std::int32_t CheckChunks(const ChunkIndex& chunks, const ZORSaveGameServices& services) {
  if (!chunks.Find(ZORLogicCore::GetSaveId())) return ZOR_RESTORE_NOT_A_SAVE;
  // Asked for only when there is a camera manager, as both saving and restoring leave the chunk
  // out without one.
  if (services.cameraManager && !chunks.Find(XQCameraManager::GetSaveId())) return ZOR_RESTORE_MISSING_CHUNK;
  // What is read here is thrown away. The restore calls the same readers again later, so the early
  // check and the real one cannot disagree.
  const char* volume = nullptr;
  if (const std::int32_t result = ReadForcedVolume(chunks, volume); result != 0) return result;
  std::vector<EventRecord> events;
  if (const std::int32_t result = ReadEvents(chunks, events); result != 0) return result;
  std::vector<std::pair<const char*, float>> scales;
  if (const std::int32_t result = ReadPathNodes(chunks, scales); result != 0) return result;
  const XQSaveGameChunkHeader* birds = chunks.Find(kBirds);
  if (!birds || birds->GetDataSize() % 4 != 0) return ZOR_RESTORE_BAD_CHUNK;
  std::vector<const char*> inventories;
  if (const std::int32_t result = ReadInventories(chunks, inventories); result != 0) return result;
  std::vector<SavedNotepad> notepads;
  if (const std::int32_t result = ReadNotepads(chunks, notepads); result != 0) return result;
  const XQSaveGameChunkHeader* music = chunks.Find(kMusic);
  // The music chunk is optional, because a save has none when the music state could not be had; if
  // it is there, its size must fit exactly.
  if (music && music->GetDataSize() != XQAudioMusicSystem::kMusicStateSize) return ZOR_RESTORE_BAD_CHUNK;
  return ZOR_RESTORE_OK;
}

void ReplaceTransforms(ZORLogicCore& core) {
  std::int32_t first = 0;
  std::int32_t last = -1;
  core.GetGameObjectIdRange(first, last);
  XQStateVariables& variables = *core.GetStateVariables();
  for (std::int64_t id = std::max<std::int32_t>(first, 0); id <= last; ++id) {
    XQLogicObject* ptrGameLOB = core.GetLogicObjectById(static_cast<std::uint32_t>(id));
    XQ_ASSERT(ptrGameLOB);
    XQObjectForSetsRW* graphic = GraphicObjectOf(ptrGameLOB);
    if (!graphic) continue;
    // Stays false when the variable is not found, so such an object is treated as not new and has
    // its transform set.
    bool isNew = false;
    variables.TryGetBoolean(isNew, ptrGameLOB->GetName(), "is_new_chapter_or_set");
    if (isNew) continue;
    // Copied first, so the matrix handed to the setter is not the one the object may be changing.
    const XQMatrix4 transform = graphic->GetLocalTransform();
    graphic->SetLocalTransform(transform, 1);
  }
}

}  // namespace

// Either service may be null, for example when no application is running; saving and restoring
// then pass over that part.
ZORSaveGameServices ZORSaveGameServices::OfApplication() {
  ZORSaveGameServices services;
  services.cameraManager = XQApplicationForChaptersForSets::FindCameraManager();
  if (ZORApplication* application = ZORApplication::Find())
    services.musicSystem = application->GetAudioMusicSystem();
  return services;
}

std::unique_ptr<XQSaveGameImage> ZORWriteSaveGame(ZORLogic& logic) {
  return ZORWriteSaveGame(logic, ZORSaveGameServices::OfApplication());
}

std::unique_ptr<XQSaveGameImage> ZORWriteSaveGame(ZORLogic& logic, const ZORSaveGameServices& services) {
  ZORLogicCore& core = *logic.GetZORCore();

  // The version goes into the header, where a restore compares it before it looks at the chunks.
  XQSaveGame save(ZOR_SAVE_VERSION);
  {
    XQStreamGrowableMemory stream;
    // The logic writes a stream of its own, kept whole in one chunk. A restore reads it back
    // before the other parts, as they depend on it.
    logic.Save(stream);
    XQSaveGameChunkWriter chunk(kNdsSave, 0);
    AddStreamChunk(save, chunk, stream);
  }
  core.WriteSaveChunk(save);
  AddProcessChunks(save, core);
  if (services.cameraManager) {
    AddItemsChunk(save, XQCameraManager::GetSaveId(), 0, services.cameraManager->GetSaveItems(),
                  services.cameraManager);
  }
  {
    // One word with the offset of the forced volume's name. The chunk is written in each save,
    // since a restore refuses one without it.
    XQSaveGameChunkWriter chunk(kForcedVolume, 0);
    const std::uint32_t name = chunk.AddString(core.GetForcedVisibilityVolumeName());
    chunk.GetDataBuffer().Assign(nullptr, 4);
    PutU32At(chunk.GetDataBuffer(), 0, name);
    save.AddChunk(chunk);
  }
  AddEventChunk(save, core);
  AddWorldChunks(save, logic);
  ZORWriteEngineNodeChunks(save);
  if (services.musicSystem) {
    // Zeroed, so bytes that the music system might leave out do not carry stray memory into the
    // save.
    unsigned char record[XQAudioMusicSystem::kMusicStateSize] = {};
    // Without a state to store there is no chunk, and a restore then leaves the music alone.
    if (services.musicSystem->GetCurrentMusicState(record)) {
      XQSaveGameChunkWriter chunk(kMusic, 0);
      chunk.GetDataBuffer().Assign(record, sizeof record);
      save.AddChunk(chunk);
    }
  }
  // A complete save image nested inside this one as plain bytes; a restore builds it again from
  // the chunk's data.
  if (const XQSaveGameImage* memorySave = logic.GetMemorySave()) {
    XQSaveGameChunkWriter chunk(kMemorySave, 0);
    chunk.GetDataBuffer().Assign(memorySave->GetData(), memorySave->GetSize());
    save.AddChunk(chunk);
  }
  return std::make_unique<XQSaveGameImage>(save);
}

std::int32_t ZORRestoreSaveGame(const XQSaveGameImage& image, ZORLogic& logic, std::uint32_t flags) {
  return ZORRestoreSaveGame(image, logic, flags, ZORSaveGameServices::OfApplication());
}

std::int32_t ZORRestoreSaveGame(const XQSaveGameImage& image, ZORLogic& logic, std::uint32_t flags,
                                const ZORSaveGameServices& services) {
  // The size is tested before the magic is compared and the version read, so both lie inside the
  // data.
  if (!image.IsValid() || image.GetSize() < XQSaveGame::kHeaderSize ||
      std::memcmp(image.GetData(), XQSaveGame::kMagic, 8) != 0) {
    return ZOR_RESTORE_NOT_A_SAVE;
  }
  if (GetU32(image.GetData() + 16) != ZOR_SAVE_VERSION) return ZOR_RESTORE_WRONG_VERSION;
  // Holds pointers into the image, which the caller therefore has to keep until this function
  // returns.
  const ChunkIndex chunks(image);
  ZORLogicCore& core = *logic.GetZORCore();

  const XQSaveGameChunkHeader* nds = chunks.Find(kNdsSave);
  if (!nds || nds->GetDataSize() == 0) return ZOR_RESTORE_NOT_A_SAVE;
  // The last point at which a refusal leaves the game as it was: the next step begins to change
  // the logic.
  if (const std::int32_t result = CheckChunks(chunks, services); result != 0) return result;
  {
    XQStreamMemory stream(nds->GetData(), nds->GetDataSize());
    // Comes first because the variables and the current section are needed by the set switch and
    // by the lookups that follow.
    if (!logic.Restore(stream)) return ZOR_RESTORE_NOT_A_SAVE;
  }
  // Asked before the set switch, as code that runs from there on uses these variables by name.
  if (!HasInventoryVariables(logic) || !HasDeclaredVariables(core)) return ZOR_RESTORE_BAD_CHUNK;
  // The set switch restores the box puzzles, checked against the set's own.
  core.TakeBoxPuzzleRefusal();
  // The call before this one clears a refusal left from earlier, so the one after it reports on
  // this switch alone.
  core.ChangeSet(2);
  if (core.TakeBoxPuzzleRefusal()) return ZOR_RESTORE_BAD_CHUNK;

  const XQSaveGameChunkHeader* coreChunk = chunks.Find(ZORLogicCore::GetSaveId());
  if (!coreChunk) return ZOR_RESTORE_NOT_A_SAVE;
  // Follows the set switch and goes before the processes, so that the core is in its saved state
  // when the objects are read.
  if (const std::int32_t result = core.ReadSaveChunk(*coreChunk); result != 0) return result;
  // Needs the core's processes to exist already, since each saved id is looked up there and not
  // created.
  if (const std::int32_t result = RestoreProcesses(image, chunks, core); result != 0) return result;
  if (services.cameraManager) {
    const XQSaveItemsReadContext context{&image, chunks.Find(XQCameraManager::GetSaveId()), 0};
    if (const int result =
            services.cameraManager->GetSaveItems().ReadFromChunk(services.cameraManager, context);
        result != 0) {
      return result;
    }
  }
  // Needs the set loaded above, because the volume is looked up in its data.
  if (const std::int32_t result = RestoreForcedVolume(chunks, logic, core); result != 0) return result;
  // Needs the variables brought back by the logic, where the registered names are turned into ids.
  if (const std::int32_t result = RestoreEvents(chunks, core); result != 0) return result;
  if (const std::int32_t result = RestorePathNodes(chunks); result != 0) return result;
  if (const std::int32_t result = RestoreBirds(chunks, logic); result != 0) return result;
  if (const std::int32_t result = RestoreInventories(chunks, logic); result != 0) return result;
  if (const std::int32_t result = RestoreNotepads(chunks, logic); result != 0) return result;
  // The nodes are found by name among those now running, so this has to follow the set switch that
  // brings in the new set.
  if (ZORRestoreEngineNodeChunks(image) != 0) return ZOR_RESTORE_BAD_CHUNK;
  if (const XQSaveGameChunkHeader* music = chunks.Find(kMusic)) {
    if (music->GetDataSize() != XQAudioMusicSystem::kMusicStateSize ||
        !core.RestoreMusic(music->GetData(), music->GetDataSize())) {
      return ZOR_RESTORE_BAD_CHUNK;
    }
  }
  // With bit 0 of the flags set, the present memory save stays as it is. Otherwise it is replaced,
  // and it becomes null when the file holds none.
  if ((flags & 1u) == 0) {
    std::unique_ptr<XQSaveGameImage> memorySave;
    if (const XQSaveGameChunkHeader* chunk = chunks.Find(kMemorySave)) {
      memorySave = std::make_unique<XQSaveGameImage>(chunk->GetData(), chunk->GetDataSize());
      // A damaged nested image is dropped and does not make the whole restore fail.
      if (!memorySave->IsValid()) memorySave.reset();
    }
    logic.SetMemorySave(std::move(memorySave));
  }
  // Every variable the objects store at the next save must be there with its
  // type, the restored places finite, and the safe locator a tag of the
  // restored set, or that save would end the game.
  if (!core.HasTypedObjectsStateVariables() || !core.IsSafeLocatorInTheSet()) return ZOR_RESTORE_BAD_CHUNK;
  // Runs after the last check, so it works on objects that have been accepted.
  ReplaceTransforms(core);
  // The camera leaves its parent, and its place among its siblings with it:
  // the next frame hangs it in the area that holds it.
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    if (auto* camera = dynamic_cast<QySgNode*>(cameras->GetCurrentCamera().Get())) camera->Destroy(0);
  }
  return ZOR_RESTORE_OK;
}

std::int32_t ZORGetLogicIdOfObject(const XQObject* object) {
  // Needed because objects without a graphic also give null below: a null argument would match the
  // first of those and return its id.
  if (!object) return -1;
  XQLogicCore& core = *XQLogicCore::GetLogicModule()->GetCore();
  std::int32_t found = -1;
  ForEachProcessId(core, [&](std::uint32_t id) {
    // The walk cannot be ended early, so the test on found keeps the first match; the compulsory
    // processes therefore come before the game objects.
    if (found < 0 && GraphicObjectOf(core.GetLogicObjectById(id)) == object)
      found = static_cast<std::int32_t>(id);
  });
  return found;
}

XQObject* ZORGetObjectOfLogicId(std::int32_t id) {
  // A negative id would become a large positive one in the casts below.
  if (id < 0) return nullptr;
  XQLogicCore& core = *XQLogicCore::GetLogicModule()->GetCore();
  // The id is checked before the lookup, so an unknown one gives null. A known object without a
  // graphic gives null as well.
  if (!core.IsProcessId(static_cast<std::uint32_t>(id))) return nullptr;
  return GraphicObjectOf(core.GetLogicObjectById(static_cast<std::uint32_t>(id)));
}
