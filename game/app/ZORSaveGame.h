#pragma once
// Saved games: the slot files in the saves folder, their listing and
// thumbnails, and turning the running game into a save body and back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JOVRichSaveGame;
class JOVSaveAlphaMask;
class XQSaveGameImage;
class XQTextureQy;

/// The save version of the game's save bodies.
inline constexpr std::uint32_t ZOR_SAVE_VERSION = 20;
/// The largest save body that is loaded (4 MiB).
inline constexpr std::uint32_t ZOR_MAX_SAVE_BODY_SIZE = 4194304;
/// The extension of slot files (matched without regard to case).
inline constexpr const char* ZOR_SAVE_FILE_EXTENSION = ".JOV";

// ---------------------------------------------------------------------------
// Slot files.
//
// | file offset | content |
// |---|---|
// | 0 | 8240-byte header (`JOVRichSaveGame`) |
// | 8240 | u32 thumbnail byte count T: 0, or 58 + width x height x 3 |
// | 8244 | T bytes of thumbnail (`JOVSaveThumbnail`) |
// | 8244 + T | the save body, to the end of the file |
//
// Failures are `errno` values (0: done). Main thread only.

/// The path of the slot file named `slotName` in the saves folder (made
/// ready first), in UTF-8: the name with '"' turned into an apostrophe,
/// '/', '\' and control characters into '_', leading dots dropped, cut so
/// that it and ".JOV" fit 255 bytes, then ".JOV". False (and `path`
/// untouched) when no saves folder is usable, when nothing of the name is
/// left, or when the path is too long for the file system.
bool MakeSaveFilePath(const std::u16string& slotName, std::string& path);

/// Writes the slot file at `path`: the header, the thumbnail byte count, the
/// thumbnail when there is one, then the body (`GetSaveBody`). The bytes go
/// to a temporary file beside `path` (its name does not end in ".JOV"),
/// every write checked, synced, then renamed over `path`; on any failure the
/// temporary file is removed, `path` is left as it was, and the error is
/// returned.
int WriteSaveFile(const std::string& path, const JOVRichSaveGame& save);

/// How saving into a slot ended, and the message the save screen shows.
enum class ZORSaveSlotResult {
  Done,
  SaveFailed,    ///< "S_SAVE_GAME_FAILED": nothing changed
  DeleteFailed,  ///< "FE_DELETE_FAILED": the old file kept, no new one
};
/// The message key of a result; null for `Done`.
const char* ZORSaveSlotMessage(ZORSaveSlotResult result);

/// Saves into a slot: writes `newPath` (`WriteSaveFile`), then deletes the
/// slot's old file `oldPath` (empty: a new slot; equal to `newPath`: already
/// replaced). When the old file cannot be deleted the new one is removed
/// again, so the slot keeps its old game and only it.
ZORSaveSlotResult ZORSaveIntoSlot(const std::string& oldPath, const std::string& newPath,
                                  const JOVRichSaveGame& save);

/// Reads the save body of the slot file at `path` into `body`. Fails when
/// the file is shorter than the header and byte count, when the thumbnail
/// runs past its end (EINVAL), or when the body is larger than
/// `ZOR_MAX_SAVE_BODY_SIZE` (EFBIG, refused before it is read).
int ReadSaveFile(const std::string& path, std::vector<std::uint8_t>& body);

/// One slot of the load list.
struct ZORSaveFileEntry {
  std::string path;
  std::u16string level;
  std::u16string chapter;
  std::u16string playTime;
  /// When the file was made: 100 ns units since 1601-01-01 (a Windows file
  /// time), from the file's birth time, else its modification time.
  std::uint64_t creationTime = 0;
  std::uint32_t flag = 0;
};

/// Lists the slot files (names ending in ".JOV" without regard to case,
/// folders skipped) of the saves folder, in the order the folder gives them.
/// A file whose header cannot be read in full gets empty texts. False when
/// no saves folder is usable or the folder cannot be read to its end.
bool ListSaveFiles(std::vector<ZORSaveFileEntry>& list);

/// A slot's thumbnail as 32-bit pixels (blue, green, red, alpha from the
/// mask, 255 outside it), the top row first.
struct ZORSaveThumbnailPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};
/// Reads the thumbnail of the slot file at `path`; false when the file
/// cannot be read, has no thumbnail, its picture is 0 x 0 or its headers do
/// not describe 24-bit pixels of its byte count.
bool ReadSaveThumbnailPicture(const std::string& path, const JOVSaveAlphaMask& mask,
                              ZORSaveThumbnailPicture& picture);
/// The thumbnail with the alpha of `JOVSaveAlphaMask::Get()`, as a framework
/// texture made by the engine's texture manager
/// (flags 1, mip levels 0); null when `ReadSaveThumbnailPicture` fails or no
/// texture could be made. The caller owns it.
XQTextureQy* ReadSaveThumbnail(const std::string& path);

/// The save body of the slot file at `path` as an owned image, or null when
/// the file cannot be read, the body is larger than 4 MiB or shorter than
/// its 32-byte header, is not a "ZOR_SAVE" image, or is not of version 20.
std::unique_ptr<XQSaveGameImage> ZORCheckSaveGameFile(const std::string& path);
