#pragma once
// The framework's table of sines for fast, coarse sines and cosines.

/// Entries in the table: one turn.
inline constexpr int XQ_SINE_TABLE_SIZE = 256;

/// Entry i = sin(2 pi i / 256), filled when the platform is constructed. A
/// reader turns an angle into index = angle x 256 / (2 pi), taken to the
/// nearest integer and masked to 0..255, for the sine, and reads index + 64
/// (masked) for the cosine.
extern float XQSineTable[XQ_SINE_TABLE_SIZE];

/// Fills `XQSineTable`.
void XQFillSineTable();
