#pragma once
// The separator of the targets whose input holds several texts or files.

/// The byte between the parts of an input split with `FuzzSplit` (and
/// joined with `FuzzJoin` in the seeds).
inline constexpr char kFuzzPartSeparator = '\x01';
