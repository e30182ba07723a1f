#pragma once
// The engine nodes' state in saved games.

#include <cstdint>

class QyManagerBase;
class XQSaveGame;
class XQSaveGameImage;

/// Adds the engine nodes' chunks to a save, in this order, each of instance
/// and version 0: "QYMATALP" (16 bytes: the "ColourMulA" of the materials
/// "pinkGloves", "hands_to_fade_out", "ostrands_book.mb::cardOn" and
/// "ostrands_book_table.mb::cardOn"; 0 for one not found); the ten
/// enable-state chunks "EN_AMBX_", "EN_ANIM_", "EN_AREA_", "QY_AUDIO",
/// "QY_ENTIT", "QY_LIGHT", "QY_SFX__", "QY_PART_", "QY_RAMP_", "QY_TIMEL"
/// (bit 0 of each runtime node's base flags); "TIMELINE", "ANIMPLAY",
/// "ANIM_LT_", "ENTCOLAM", "RAMPALIV", "RAMPCTT_", "PSYSAGES", "PQYSRMUL",
/// "PFRCEMUL", "PNODEMUL", "PNODEADD", "LIGHTINT", "COLFILTR" (only while
/// the sfx manager has a node "QySgFilter"; 32 bytes: target colour, then
/// the target intensity four times), "FLASHCOL", "FLASHAGE".
///
/// Every chunk but the two special ones is an array of {u32 name offset,
/// value} entries, one per runtime node of the chunk's manager that is of
/// its node class, in list order; the value is a u32 or an f32 (8-byte
/// entries) or four f32 (20 bytes for "PNODEMUL", "PNODEADD", "FLASHCOL").
/// A node without a name is saved as "NoName". A manager that does not run
/// gives an empty chunk.
void ZORWriteEngineNodeChunks(XQSaveGame& save);

/// Reads the chunks back in the same order: 0, or 2 when "QYMATALP" is
/// missing or not 16 bytes or an enable-state chunk is missing or not a
/// whole number of entries. The other chunks' failures are ignored (their
/// nodes stay as they are). After the animation and particle chunks every
/// particle system runs ahead by its longest particle lifetime in 20 steps.
/// A "COLFILTR" chunk of other than 32 bytes counts as missing. An entry
/// whose name is not in its chunk's string table, or names no node of the
/// chunk's class, is skipped; of two nodes with one name, the one the
/// manager's find-by-name gives takes every entry of that name.
std::int32_t ZORRestoreEngineNodeChunks(const XQSaveGameImage& image);
