#pragma once
// Drives a read-only file through a long mixed run of reads, single
// characters, steps back and seeks, and compares every answer with a plain
// model of the same bytes.

#include <cstdint>
#include <string>

class QyFile;

/// Runs `steps` operations chosen by `seed` on `file`, whose bytes are
/// `contents` and whose position starts at 0. `seekPastEnd` says whether the
/// file accepts seeks at or past its end (disk files do, packed files
/// refuse them). Returns an empty text when every answer matched the model,
/// else the first difference.
std::string CheckFileAgainstModel(QyFile& file, const std::string& contents, bool seekPastEnd,
                                  std::uint32_t seed, int steps);
