#pragma once
// Why a loader refused its input, for whoever reads the debug output.

#include <cstdint>

/// Writes one line naming what was refused, why, and at which offset of its
/// file to the platform's debug output (nothing when no platform is set):
///   `<reader> refused "<name>": <reason> at offset <offset>`
/// Loaders call it where they refuse malformed data and return its result,
/// so a user learns why a real file fails to load. Always false.
bool QyRefuseLoad(const char* reader, const char* name, const char* reason, std::uint64_t offset);
