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
/// Temporary files of `WriteSaveFile` (".save-" and six characters) are never
/// listed; those last changed before this program started were left by a
/// write that never finished and are removed.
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

/// Raises the capture request of the game scene root's save thumbnail node
/// (`QySgThumbnail`): the next frame drawn is copied into its target, from
/// which a save takes its picture. False when there is no such node.
bool ZORRequestSaveThumbnail();

/// The save body of the slot file at `path` as an owned image, or null when
/// the file cannot be read, the body is larger than 4 MiB or shorter than
/// its 32-byte header, is not a "ZOR_SAVE" image, or is not of version 20.
std::unique_ptr<XQSaveGameImage> ZORCheckSaveGameFile(const std::string& path);

// ---------------------------------------------------------------------------
// The whole game.

class XQCameraManager;
class XQAudioMusicSystem;
class XQObject;
class ZORLogic;

/// What a save body takes from outside the logic: the framework
/// application's camera manager ("CAMMGR__") and the music system
/// ("MUSIC___"). Either may be missing (tools and tests): the chunk is then
/// neither written nor read.
struct ZORSaveGameServices {
  XQCameraManager* cameraManager = nullptr;
  XQAudioMusicSystem* musicSystem = nullptr;
  /// The running application's.
  static ZORSaveGameServices OfApplication();
};

/// Results of `ZORRestoreSaveGame`.
enum : std::int32_t {
  ZOR_RESTORE_OK = 0,
  /// Not a body of this game, or a required logic chunk missing.
  ZOR_RESTORE_NOT_A_SAVE = 1,
  /// A chunk of the wrong size or contents, or a failed engine or music restore.
  ZOR_RESTORE_BAD_CHUNK = 2,
  ZOR_RESTORE_WRONG_VERSION = 3,
  /// A required chunk missing.
  ZOR_RESTORE_MISSING_CHUNK = 6,
};

/// A save body (version 20) of the running game, owned by the caller.
/// Chunks, in order: "NDS_SAVE" (the logic module's stream), "LOGICCOR";
/// for each process id (compulsory ids, then the game objects first to
/// last) "GFXOBJ__" (positioned objects only), "TYPEDLOB", "PROCESS_",
/// "LOB_____", each with the id as instance; "CAMMGR__", "FVVN____",
/// "EVENTGEN", "PATHNODE", "BIRDINTE", "INVSTATU", "NOTEPADS", the engine
/// nodes' chunks, "MUSIC___" while music plays and "MEMSAVE_" while the
/// logic holds a memory save. Before writing, each inventory item's
/// "global"."inventory_<inventory>_<item>" takes whether it is in the menu.
/// Texts are string-table offsets (0xFFFFFFFF: none):
///
/// - "FVVN____": the forced visibility volume's name.
/// - "EVENTGEN": u32 N, then per process id 140 bytes: pending, blocked,
///   registration count, 16 pairs {object name, variable name} (variable id
///   0: two 0xFFFFFFFF).
/// - "PATHNODE": per path-finder node {name, f32 cost scale}.
/// - "BIRDINTE": the enabled interesting positions' u32 identifiers,
///   ascending as signed numbers.
/// - "INVSTATU": the enabled inventories' names.
/// - "NOTEPADS": u32 count; per notepad: entry count e, name, e ids, external
///   count x; per external notepad: entry count c, name, c ids.
std::unique_ptr<XQSaveGameImage> ZORWriteSaveGame(ZORLogic& logic, const ZORSaveGameServices& services);
/// With the running application's services.
std::unique_ptr<XQSaveGameImage> ZORWriteSaveGame(ZORLogic& logic);

/// Restores the game from a save body; 0 or a `ZOR_RESTORE_` code, or the
/// code of a chunk reader passed through (7: a saved-field chunk of the
/// wrong size). Every count, size and text offset is checked before it is
/// used; a "LOB_____" chunk that names no process of the running core, a
/// registration count above 16, a text offset outside its table and
/// "NOTEPADS" counts beyond the chunk all give 2, as does a logic stream
/// whose scopes lack a variable the logic's data files declare
/// ("global_variables", the section's "section_variables"), a logic stream
/// lacking a variable an object stores at each save or reads back in the
/// restore, or giving one another type (`XQLogicObjectBase::HasStateVariables`:
/// a placed object's "position_x/y/z", "pan", "tilt", "roll" and
/// "is_position_valid"; a notepad object's "notepad_script_name"), and box-puzzle
/// states, of the header or of the logic objects that keep them, that do
/// not fit the set's puzzles (`RestoreBoxPuzzles`, `ApplyBoxPuzzleStates`). Bit 0 of `flags`
/// keeps the logic's memory save; otherwise it becomes a copy of "MEMSAVE_"
/// (none without one). Every check that needs nothing of the running game
/// (the logic stream's, and each chunk's sizes, counts and texts) is made
/// before anything changes, so such a refusal leaves the game as it was; a
/// refusal by a check against the restored logic (its variables, objects or
/// set) leaves the game partly restored.
std::int32_t ZORRestoreSaveGame(const XQSaveGameImage& image, ZORLogic& logic, std::uint32_t flags,
                                const ZORSaveGameServices& services);
/// With the running application's services.
std::int32_t ZORRestoreSaveGame(const XQSaveGameImage& image, ZORLogic& logic, std::uint32_t flags);

/// The process id of the logic object (compulsory or game) whose positioned
/// typed part has this graphic object; -1 when none.
std::int32_t ZORGetLogicIdOfObject(const XQObject* object);
/// The graphic object of the positioned logic object with that id; null for
/// -1, an id of no logic object, or one without position.
XQObject* ZORGetObjectOfLogicId(std::int32_t id);
