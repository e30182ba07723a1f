#pragma once
// Hacking puzzle layout files (".hp") in "Data\Global\Logic\HackGame\".

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/puzzles/ZORHackingGridEntry.h"

class ZORHackingGrid;

/// The folder of the layouts, as the framework's file layer names it.
inline constexpr const char* kZORHackingPuzzleFolder = "Data\\Global\\Logic\\HackGame\\";

/// The path of a layout: the folder followed by `fileName` (with its ".hp"),
/// or the empty text when the name without its extension is not a plain name
/// (a separator, "..", a drive): a name from a script never leaves the folder.
std::string ZORHackingPuzzlePath(const char* fileName);

/// Empties nothing: fills `grid` from the layout `fileName` read through the
/// framework's file layer (packs first). A missing, unreadable or refused
/// name loads nothing (a refused name says so on the debug output).
void LoadHackingPuzzleFile(ZORHackingGrid& grid, const char* fileName);
/// Fills `grid` from a whole layout of `size` bytes; violations are fatal
/// ("filesize == index", "result!=NONE" and the grid's own checks).
void ReadHackingPuzzle(ZORHackingGrid& grid, const std::uint8_t* data, std::size_t size);
/// Writes the grid's cells and time limit to the layout `fileName` on disk,
/// through a temporary file renamed over the old one. Nothing is written
/// (the old file stays, the debug output says why) when the name is refused,
/// the count check fails, or the file cannot be written. True when written.
bool WriteHackingPuzzleFile(const ZORHackingGrid& grid, const char* fileName);
/// Type 1..13 to code 0..12; any other is fatal ("result!=-1") and gives -1.
std::int32_t EntryTypeToFileCode(ZORHackingGridEntry::EntryType type);
/// Code 0..12 to type 1..13; any other is fatal ("result!=NONE") and gives NONE.
ZORHackingGridEntry::EntryType FileCodeToEntryType(std::int32_t code);
