#pragma once
// A random index different from the previous one, for choices that must not
// repeat at once (the next sound of a director, the next texture).

#include <cstdint>

/// Picks an index from 0 to `count` - 1 that differs from `previous`, with one
/// draw of the engine's shared 15-bit generator (`QyRand`):
/// k = ((QyRand() mod 1000) / 1000) x (count - 1), truncated toward zero; then
/// 1 + (k mod count) when `previous` is 0, else (previous + k + 1) mod count.
/// A count of 0 gives 0 without a draw. For a count of 2 or more and a previous
/// index below it the result differs from `previous`; with `previous` 0 it lies
/// in 1 to count - 1. A count of 1 gives 1 after 0 and 0 after anything else.
/// Sums wrap at 32 bits, so every input has a defined result.
std::int32_t QyRandomIndex(std::int32_t count, std::int32_t previous);
