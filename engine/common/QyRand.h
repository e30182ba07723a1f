#pragma once
// The engine's 15-bit pseudo-random generator, shared by the whole program in
// place of the C library's rand(): the C standard's example generator, so the
// same seed gives the same values on every machine and with every library.

#include <cstdint>

/// Largest value `QyRand` returns.
inline constexpr std::int32_t QY_RAND_MAX = 32767;

/// Restarts the shared sequence from `seed` (the state is 1 at start, as if
/// seeded with 1).
void QySRand(std::uint32_t seed);

/// The next value of the shared sequence, 0 to `QY_RAND_MAX`:
/// state = state x 1103515245 + 12345 (modulo 2^32), then (state / 65536) mod 32768.
/// Any thread; callers on several threads share one sequence (each call reads
/// and writes the state once, so concurrent callers may see equal values).
std::int32_t QyRand();
