/*
 * Writes save games as slot files and reads them back for loading and for the slot list. A slot
 * file is a header of fixed size, a four-byte thumbnail size, the thumbnail, and the body up to
 * the end of the file. `ReadLayout` works out the offsets from that size and checks them, and the
 * body and picture readers build on it. A save goes to a temporary file that is then renamed onto
 * the slot, so a failed write leaves an earlier slot file as it was. The lower functions return 0
 * or an errno value; the outer ones turn that into a bool, a null or a slot result.
 */
#include "game/app/ZORSaveGame.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/common/QyByteReader.h"
#include "engine/render/QyTextureManagerBase.h"
#include "game/app/JOVRichSaveGame.h"
#include "game/app/JOVSaveAlphaMask.h"
#include "game/app/JOVSaveThumbnail.h"
#include "game/app/ZORSavedGamesFolder.h"
#include "platform/shared/Utf16.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

constexpr std::uint32_t kCountOffset = JOVRichSaveGame::kHeaderSize;
constexpr std::uint32_t kThumbnailOffset = kCountOffset + 4;
// The longest file name the file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
// Seconds from 1601-01-01 to 1970-01-01, and file-time units a second.
constexpr std::uint64_t kEpochDifference = 11644473600ULL;
// One file-time unit is 100 nanoseconds.
constexpr std::uint64_t kFileTimeUnits = 10000000ULL;

// A file descriptor closed when it goes.
class ScopedFd {
 public:
  // Takes over the descriptor. A negative one, from an open that failed, is accepted and not
  // closed.
  explicit ScopedFd(int fd) : m_fd(fd) {}
  ~ScopedFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return m_fd; }
  // Closes now; the error of the close, or 0.
  int Close() {
    // The descriptor is given up before the close, so the destructor cannot close it again even
    // when this close fails.
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int m_fd;
};

// Writes all of the bytes; 0 or the error.
int WriteAll(int fd, const void* data, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    // One call may take only part of the bytes, so the loop goes on with the rest; an interrupted
    // call is repeated.
    const ssize_t written = ::write(fd, at, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing would keep the loop running for ever, so it counts as an error.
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
    // The offset is passed with each call, so the file's own position does not matter and the
    // parts can be read in any order.
    const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return EINVAL;
    at += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return 0;
}

// Low byte first whatever the machine's byte order: 01 02 00 00 gives 513.
std::uint32_t GetU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// "/a/b.JOV" gives "/a", "/b.JOV" gives "/", and a bare file name gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The slot name made safe as one file name, without the extension.
std::string SafeSlotFileName(const std::u16string& slotName) {
  std::u16string cleaned;
  cleaned.reserve(slotName.size());
  // A slash would split the name into folders, so a/b becomes a_b; control characters are replaced
  // likewise, and a double quote becomes a single one.
  for (const char16_t c : slotName) {
    if (c == u'"') {
      cleaned.push_back(u'\'');
    } else if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) {
      cleaned.push_back(u'_');
    } else {
      cleaned.push_back(c);
    }
  }
  // Leading dots go, so no slot becomes a hidden file: "..x" gives "x". A name of nothing but dots
  // ends up empty, which `MakeSaveFilePath` refuses.
  const std::size_t first = cleaned.find_first_not_of(u'.');
  std::string name =
      first == std::u16string::npos ? std::string() : platform::Utf16::ToUtf8(cleaned.substr(first));
  // Cut at a character boundary so that the name and ".JOV" fit.
  const std::size_t limit = kMaxFileNameBytes - std::strlen(ZOR_SAVE_FILE_EXTENSION);
  if (name.size() > limit) {
    // `name[cut]` is the first byte dropped. If it is a UTF-8 continuation byte, the cut would
    // split a character, so it moves back to that character's first byte. With a limit of 251 and
    // a three-byte character at 249 to 251, the name ends up 249 bytes long.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

// Only the letters a to z of the name are raised, so "x.jov" matches as long as the extension
// constant itself is in upper case.
bool HasSaveExtension(const char* name) {
  const std::size_t length = std::strlen(name);
  const std::size_t extension = std::strlen(ZOR_SAVE_FILE_EXTENSION);
  if (length < extension) return false;
  for (std::size_t i = 0; i < extension; ++i) {
    char c = name[length - extension + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ZOR_SAVE_FILE_EXTENSION[i]) return false;
  }
  return true;
}

// Second 0 of 1970 gives 116444736000000000. A time before 1601 cannot be expressed and gives 0.
std::uint64_t ToFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
  const std::int64_t since1601 = seconds + static_cast<std::int64_t>(kEpochDifference);
  if (since1601 < 0) return 0;
  return static_cast<std::uint64_t>(since1601) * kFileTimeUnits + nanoseconds / 100;
}

// The birth time of the file when the file system keeps one, else its
// modification time, as a file time.
std::uint64_t CreationTime(int folderFd, const char* name) {
  struct statx info {};
  // A file whose times cannot be read gives 0 and is still listed.
  if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0) return 0;
  if ((info.stx_mask & STATX_BTIME) != 0) return ToFileTime(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
  return ToFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
}

// The header and thumbnail byte count of an open slot file, checked against
// its size: the offset and size of the thumbnail and of the body.
struct SlotLayout {
  std::uint32_t thumbnailBytes = 0;
  // `bodyOffset + bodySize` is the size of the file: everything after the thumbnail is body.
  std::uint64_t bodyOffset = 0;
  std::uint64_t bodySize = 0;
};

int ReadLayout(int fd, SlotLayout& layout) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  const auto fileSize = static_cast<std::uint64_t>(info.st_size);
  std::array<std::uint8_t, 4> count{};
  if (fileSize < kThumbnailOffset) return EINVAL;
  if (const int error = ReadAt(fd, kCountOffset, count.data(), count.size())) return error;
  layout.thumbnailBytes = GetU32(count.data());
  // The sum is made in 64 bits, since a count near the 32-bit limit would otherwise wrap to a
  // small offset and pass the check. An offset equal to the file size is accepted and means an
  // empty body.
  layout.bodyOffset = std::uint64_t{kThumbnailOffset} + layout.thumbnailBytes;
  if (layout.bodyOffset > fileSize) return EINVAL;
  layout.bodySize = fileSize - layout.bodyOffset;
  return 0;
}

}  // namespace

// `path` is assigned only once the whole path is built; on failure it keeps its old value.
bool MakeSaveFilePath(const std::u16string& slotName, std::string& path) {
  const bool gotSavesFolder = !GetSavedGamesFolderPath().empty();
  XQ_ASSERT(gotSavesFolder);
  if (!gotSavesFolder) return false;
  const std::string name = SafeSlotFileName(slotName);
  if (name.empty()) return false;
  std::string joined = GetSavedGamesFolderPath() + "/" + name + ZOR_SAVE_FILE_EXTENSION;
  // `PATH_MAX` includes the terminating zero, so a path of exactly that many bytes is already too
  // long.
  if (joined.size() >= PATH_MAX) return false;
  path = std::move(joined);
  return true;
}

int WriteSaveFile(const std::string& path, const JOVRichSaveGame& save) {
  GetSavedGamesFolder();
  const XQSaveGameImage& body = save.GetSaveBody();
  // The temporary file lies in the slot's own folder because a rename cannot cross file systems.
  // Its name lacks the save extension, so `ListSaveFiles` passes over one that was left behind.
  std::string temporary = FolderOf(path) + "/.save-XXXXXX";
  // `mkstemp` replaces the X characters in place, so `temporary` then names the real file for the
  // rename and the removal.
  ScopedFd file(::mkstemp(temporary.data()));
  if (file.Get() < 0) return errno;
  // From here the first error is kept and the later writes are skipped, but the close and the
  // removal of the temporary file still take place.
  int error = WriteAll(file.Get(), save.GetHeaderBytes().data(), JOVRichSaveGame::kHeaderSize);
  const JOVSaveThumbnail* thumbnail = save.GetThumbnail();
  std::array<std::uint8_t, 4> count{};
  // A save without a thumbnail stores 0, which puts the body directly after the count.
  const std::uint64_t thumbnailBytes = thumbnail ? thumbnail->GetFileSize() : 0;
  if (thumbnailBytes > UINT32_MAX) error = error ? error : EFBIG;
  // Low byte first, the order `GetU32` reads: 513 is written as 01 02 00 00.
  for (int i = 0; i < 4; ++i) count[i] = static_cast<std::uint8_t>(thumbnailBytes >> (8 * i));
  if (!error) error = WriteAll(file.Get(), count.data(), count.size());
  // Headers and pixels together must be exactly as long as the count just written, because the
  // readers find the body by it.
  if (!error && thumbnail) {
    const auto headers = thumbnail->GetHeaders();
    error = WriteAll(file.Get(), headers.data(), headers.size());
    if (!error) error = WriteAll(file.Get(), thumbnail->GetPixels().data(), thumbnail->GetPixels().size());
  }
  if (!error) error = WriteAll(file.Get(), body.GetData(), body.GetSize());
  // The data must be on disk before the rename; otherwise a power loss could leave the slot's name
  // on an incomplete file.
  if (!error && ::fsync(file.Get()) != 0) error = errno;
  // Closed by hand because the destructor would lose the error, and a close can report a write
  // that failed late.
  const int closeError = file.Close();
  if (!error) error = closeError;
  // The rename replaces an existing slot in one step; until then the old file is untouched.
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename itself lasts once the folder is synced.
  const ScopedFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The save counts as done even when the folder cannot be opened or synced.
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return 0;
}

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
  // The new file is complete before the old one is removed, so a failed save costs the player
  // nothing.
  if (WriteSaveFile(newPath, save) != 0) return ZORSaveSlotResult::SaveFailed;
  // With equal paths the rename has already replaced the old file, and removing it would delete
  // the new save.
  if (oldPath.empty() || oldPath == newPath) return ZORSaveSlotResult::Done;
  // An old file that is already gone counts as deleted. On any other error the new file is taken
  // away again.
  if (::unlink(oldPath.c_str()) != 0 && errno != ENOENT) {
    ::unlink(newPath.c_str());
    return ZORSaveSlotResult::DeleteFailed;
  }
  return ZORSaveSlotResult::Done;
}

int ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& body) {
  const ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return errno;
  SlotLayout layout;
  if (const int error = ReadLayout(file.Get(), layout)) return error;
  // The size is checked before the buffer is made, so an oversized file costs no memory.
  if (layout.bodySize > ZOR_MAX_SAVE_BODY_SIZE) return EFBIG;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(layout.bodySize));
  if (const int error = ReadAt(file.Get(), layout.bodyOffset, bytes.data(), bytes.size())) return error;
  // The caller's vector changes only after the whole body has been read.
  body = std::move(bytes);
  return 0;
}

bool ListSaveFiles(std::vector<ZORSaveFileEntry>& list) {
  RefreshSavedGamesFolder();
  if (!GetSavedGamesFolder()) return false;
  list.clear();
  DIR* folder = ::opendir(GetSavedGamesFolderPath().c_str());
  if (!folder) return false;
  const int folderFd = ::dirfd(folder);
  bool ended = true;
  for (;;) {
    // `readdir` returns null both at the end and on an error, and only errno tells them apart. It
    // is cleared in each round because the other calls in the loop may set it.
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) {
      ended = errno == 0;
      break;
    }
    if (!HasSaveExtension(entry->d_name)) continue;
    struct stat info {};
    // The flag 0 follows symbolic links: a link to a file is listed, while a link to a folder or
    // to nothing is skipped.
    if (::fstatat(folderFd, entry->d_name, &info, 0) != 0 || S_ISDIR(info.st_mode)) continue;
    ZORSaveFileEntry slot;
    slot.path = GetSavedGamesFolderPath() + "/" + entry->d_name;
    slot.creationTime = CreationTime(folderFd, entry->d_name);
    const ScopedFd file(::openat(folderFd, entry->d_name, O_RDONLY | O_CLOEXEC));
    std::vector<std::uint8_t> header(JOVRichSaveGame::kHeaderSize);
    // A file that cannot be opened or is shorter than the header stays in the list, just without
    // its texts.
    if (file.Get() >= 0 && ReadAt(file.Get(), 0, header.data(), header.size()) == 0) {
      slot.level = JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::Level);
      slot.chapter = JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::Chapter);
      slot.playTime = JOVRichSaveGame::ReadText(header, JOVRichSaveGame::Text::PlayTime);
    }
    list.push_back(std::move(slot));
  }
  ::closedir(folder);
  // After a read error the result is false, but the entries found so far stay in the list.
  return ended;
}

bool ReadSaveThumbnailPicture(const std::string& path, const JOVSaveAlphaMask& mask,
                              ZORSaveThumbnailPicture& picture) {
  const ScopedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return false;
  SlotLayout layout;
  // The stored thumbnail must at least hold its own headers; this also keeps the subtraction for
  // the pixel bytes below from going under zero.
  if (ReadLayout(file.Get(), layout) != 0 || layout.thumbnailBytes < JOVSaveThumbnail::kHeadersSize)
    return false;
  std::array<std::uint8_t, JOVSaveThumbnail::kHeadersSize> headers{};
  if (ReadAt(file.Get(), kThumbnailOffset, headers.data(), headers.size()) != 0) return false;
  const std::optional<JOVSaveThumbnail::Size> size =
      JOVSaveThumbnail::ReadHeaders(headers, layout.thumbnailBytes);
  if (!size || size->width == 0 || size->height == 0) return false;
  // The byte count lies inside the file (`ReadLayout`), so this is bounded by it.
  std::vector<std::uint8_t> bgr(layout.thumbnailBytes - JOVSaveThumbnail::kHeadersSize);
  if (ReadAt(file.Get(), kThumbnailOffset + JOVSaveThumbnail::kHeadersSize, bgr.data(), bgr.size()) != 0) {
    return false;
  }
  // The caller's picture is first touched here, after every read has succeeded.
  picture.width = size->width;
  picture.height = size->height;
  picture.pixels.resize(std::size_t{size->width} * size->height);
  std::size_t i = 0;
  for (std::uint32_t row = 0; row < size->height; ++row) {
    for (std::uint32_t column = 0; column < size->width; ++column, ++i) {
      // Pixels lie three bytes apart with no padding between rows. The loop checks no bounds
      // itself, so it relies on `ReadHeaders` accepting only a size that matches the byte count.
      const std::uint8_t* p = &bgr[i * 3];
      // The file's three bytes keep their order from the low end and the mask fills the top byte:
      // 10 20 30 with alpha FF gives 0xFF302010.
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
    // Splitting by shifts gives the same byte order on any machine: 0xFF302010 becomes 10 20 30
    // FF.
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(picture.pixels[i] >> (8 * b));
  }
  const QyNodePtr texture =
      textures->CreateTexture(picture.width, picture.height, 1, 0, bytes.data(), bytes.size());
  if (!texture) return nullptr;
  return new XQTextureQy(texture.Get());
}

std::unique_ptr<XQSaveGameImage> ZORCheckSaveGameFile(const std::string& path) {
  std::vector<std::uint8_t> body;
  if (ReadSaveFile(path, body) != 0) return nullptr;
  // The lower bound of 32 covers the reads below, which reach up to byte 19.
  if (body.size() > ZOR_MAX_SAVE_BODY_SIZE || body.size() < 32) return nullptr;
  // The body must start with the tag and hold the current version, low byte first, in bytes 16 to
  // 19; a save of another version is refused.
  if (std::memcmp(body.data(), "ZOR_SAVE", 8) != 0 || GetU32(&body[16]) != ZOR_SAVE_VERSION) return nullptr;
  auto image = std::make_unique<XQSaveGameImage>(body.data(), static_cast<std::uint32_t>(body.size()));
  if (!image->IsValid()) return nullptr;
  return image;
}
