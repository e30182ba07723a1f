#pragma once
// The MD5 message digest (RFC 1321).

#include <cstddef>
#include <cstdint>

/// Computes the MD5 digest of a byte sequence fed in pieces of any size. The
/// digest is the standard 16 bytes (A, B, C, D, each little-endian). The
/// logic core fingerprints its script array with it, so a saved game is only
/// restored over the scripts it was made with. No security use.
class XQMD5 {
 public:
  XQMD5() { Reset(); }

  /// Starts a new digest.
  void Reset();
  /// Adds bytes to the message.
  void Update(const void* data, std::size_t size);
  /// Pads the message, writes the 16-byte digest and starts a new digest.
  void Final(std::uint8_t digest[16]);

  /// The digest of one byte sequence.
  static void Digest(const void* data, std::size_t size, std::uint8_t digest[16]);

 private:
  void Transform(const std::uint8_t* block, std::size_t numBlocks);

  std::uint32_t m_state[4];
  std::uint64_t m_totalBytes;
  std::uint8_t m_buffer[64];
  std::size_t m_buffered;
};
