/*
 * Hashes a message in 64-byte blocks while accepting it in pieces of any size. Update completes a
 * partly filled buffer first, passes whole blocks straight to Transform, and keeps the remainder
 * for the next call. Final feeds the padding through Update as well, which brings the message to a
 * block boundary, then writes out the four state words and resets. The object can therefore take
 * another message right after Final.
 */
#include "xq/util/XQMD5.h"

#include <cstring>

namespace {

// `n` must lie between 1 and 31, since a shift by 32 is undefined; the steps use 4 to 23.
inline std::uint32_t Rotl(std::uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// Building the word from single bytes gives the same result on any host byte order and needs no
// alignment, which matters as blocks may start anywhere in the caller's data.
inline std::uint32_t LoadLE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void StoreLE(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The four round functions; F and G in the forms that need one operation less.
#define XQMD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Each bit of z selects: x where it is set, y where it is clear. F selects in the same way between
// y and z by the bits of x.
#define XQMD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define XQMD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define XQMD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// This expands to two statements and uses `a` repeatedly, so it must stand as a statement of its
// own, not as the body of an unbraced if, and take plain variables.
#define XQMD5_STEP(f, a, b, c, d, x, t, s) \
  (a) += f((b), (c), (d)) + (x) + (t);     \
  (a) = Rotl((a), (s)) + (b)

}  // namespace

// The starting words are those the standard sets. The buffer needs no clearing, because a count of
// 0 marks its contents as unused.
void XQMD5::Reset() {
  m_state[0] = 0x67452301u;
  m_state[1] = 0xefcdab89u;
  m_state[2] = 0x98badcfeu;
  m_state[3] = 0x10325476u;
  m_totalBytes = 0;
  m_buffered = 0;
}

void XQMD5::Transform(const std::uint8_t* block, std::size_t numBlocks) {
  // The state is worked on in locals and stored back once after the last block.
  std::uint32_t a0 = m_state[0], b0 = m_state[1], c0 = m_state[2], d0 = m_state[3];
  for (; numBlocks > 0; --numBlocks, block += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);
    std::uint32_t a = a0, b = b0, c = c0, d = d0;

    // The first round takes the words in order. From step to step the variables change roles in
    // the argument list, which saves moving their values; after four steps the order is back at a,
    // b, c, d.
    XQMD5_STEP(XQMD5_F, a, b, c, d, x[0], 0xd76aa478u, 7);
    XQMD5_STEP(XQMD5_F, d, a, b, c, x[1], 0xe8c7b756u, 12);
    XQMD5_STEP(XQMD5_F, c, d, a, b, x[2], 0x242070dbu, 17);
    XQMD5_STEP(XQMD5_F, b, c, d, a, x[3], 0xc1bdceeeu, 22);
    XQMD5_STEP(XQMD5_F, a, b, c, d, x[4], 0xf57c0fafu, 7);
    XQMD5_STEP(XQMD5_F, d, a, b, c, x[5], 0x4787c62au, 12);
    XQMD5_STEP(XQMD5_F, c, d, a, b, x[6], 0xa8304613u, 17);
    XQMD5_STEP(XQMD5_F, b, c, d, a, x[7], 0xfd469501u, 22);
    XQMD5_STEP(XQMD5_F, a, b, c, d, x[8], 0x698098d8u, 7);
    XQMD5_STEP(XQMD5_F, d, a, b, c, x[9], 0x8b44f7afu, 12);
    XQMD5_STEP(XQMD5_F, c, d, a, b, x[10], 0xffff5bb1u, 17);
    XQMD5_STEP(XQMD5_F, b, c, d, a, x[11], 0x895cd7beu, 22);
    XQMD5_STEP(XQMD5_F, a, b, c, d, x[12], 0x6b901122u, 7);
    XQMD5_STEP(XQMD5_F, d, a, b, c, x[13], 0xfd987193u, 12);
    XQMD5_STEP(XQMD5_F, c, d, a, b, x[14], 0xa679438eu, 17);
    XQMD5_STEP(XQMD5_F, b, c, d, a, x[15], 0x49b40821u, 22);

    // The second round takes word (5i + 1) mod 16 at step i: 1, 6, 11, 0 and so on.
    XQMD5_STEP(XQMD5_G, a, b, c, d, x[1], 0xf61e2562u, 5);
    XQMD5_STEP(XQMD5_G, d, a, b, c, x[6], 0xc040b340u, 9);
    XQMD5_STEP(XQMD5_G, c, d, a, b, x[11], 0x265e5a51u, 14);
    XQMD5_STEP(XQMD5_G, b, c, d, a, x[0], 0xe9b6c7aau, 20);
    XQMD5_STEP(XQMD5_G, a, b, c, d, x[5], 0xd62f105du, 5);
    XQMD5_STEP(XQMD5_G, d, a, b, c, x[10], 0x02441453u, 9);
    XQMD5_STEP(XQMD5_G, c, d, a, b, x[15], 0xd8a1e681u, 14);
    XQMD5_STEP(XQMD5_G, b, c, d, a, x[4], 0xe7d3fbc8u, 20);
    XQMD5_STEP(XQMD5_G, a, b, c, d, x[9], 0x21e1cde6u, 5);
    XQMD5_STEP(XQMD5_G, d, a, b, c, x[14], 0xc33707d6u, 9);
    XQMD5_STEP(XQMD5_G, c, d, a, b, x[3], 0xf4d50d87u, 14);
    XQMD5_STEP(XQMD5_G, b, c, d, a, x[8], 0x455a14edu, 20);
    XQMD5_STEP(XQMD5_G, a, b, c, d, x[13], 0xa9e3e905u, 5);
    XQMD5_STEP(XQMD5_G, d, a, b, c, x[2], 0xfcefa3f8u, 9);
    XQMD5_STEP(XQMD5_G, c, d, a, b, x[7], 0x676f02d9u, 14);
    XQMD5_STEP(XQMD5_G, b, c, d, a, x[12], 0x8d2a4c8au, 20);

    // The third round takes word (3i + 5) mod 16: 5, 8, 11, 14, 1 and so on.
    XQMD5_STEP(XQMD5_H, a, b, c, d, x[5], 0xfffa3942u, 4);
    XQMD5_STEP(XQMD5_H, d, a, b, c, x[8], 0x8771f681u, 11);
    XQMD5_STEP(XQMD5_H, c, d, a, b, x[11], 0x6d9d6122u, 16);
    XQMD5_STEP(XQMD5_H, b, c, d, a, x[14], 0xfde5380cu, 23);
    XQMD5_STEP(XQMD5_H, a, b, c, d, x[1], 0xa4beea44u, 4);
    XQMD5_STEP(XQMD5_H, d, a, b, c, x[4], 0x4bdecfa9u, 11);
    XQMD5_STEP(XQMD5_H, c, d, a, b, x[7], 0xf6bb4b60u, 16);
    XQMD5_STEP(XQMD5_H, b, c, d, a, x[10], 0xbebfbc70u, 23);
    XQMD5_STEP(XQMD5_H, a, b, c, d, x[13], 0x289b7ec6u, 4);
    XQMD5_STEP(XQMD5_H, d, a, b, c, x[0], 0xeaa127fau, 11);
    XQMD5_STEP(XQMD5_H, c, d, a, b, x[3], 0xd4ef3085u, 16);
    XQMD5_STEP(XQMD5_H, b, c, d, a, x[6], 0x04881d05u, 23);
    XQMD5_STEP(XQMD5_H, a, b, c, d, x[9], 0xd9d4d039u, 4);
    XQMD5_STEP(XQMD5_H, d, a, b, c, x[12], 0xe6db99e5u, 11);
    XQMD5_STEP(XQMD5_H, c, d, a, b, x[15], 0x1fa27cf8u, 16);
    XQMD5_STEP(XQMD5_H, b, c, d, a, x[2], 0xc4ac5665u, 23);

    // The fourth round takes word 7i mod 16: 0, 7, 14, 5 and so on.
    XQMD5_STEP(XQMD5_I, a, b, c, d, x[0], 0xf4292244u, 6);
    XQMD5_STEP(XQMD5_I, d, a, b, c, x[7], 0x432aff97u, 10);
    XQMD5_STEP(XQMD5_I, c, d, a, b, x[14], 0xab9423a7u, 15);
    XQMD5_STEP(XQMD5_I, b, c, d, a, x[5], 0xfc93a039u, 21);
    XQMD5_STEP(XQMD5_I, a, b, c, d, x[12], 0x655b59c3u, 6);
    XQMD5_STEP(XQMD5_I, d, a, b, c, x[3], 0x8f0ccc92u, 10);
    XQMD5_STEP(XQMD5_I, c, d, a, b, x[10], 0xffeff47du, 15);
    XQMD5_STEP(XQMD5_I, b, c, d, a, x[1], 0x85845dd1u, 21);
    XQMD5_STEP(XQMD5_I, a, b, c, d, x[8], 0x6fa87e4fu, 6);
    XQMD5_STEP(XQMD5_I, d, a, b, c, x[15], 0xfe2ce6e0u, 10);
    XQMD5_STEP(XQMD5_I, c, d, a, b, x[6], 0xa3014314u, 15);
    XQMD5_STEP(XQMD5_I, b, c, d, a, x[13], 0x4e0811a1u, 21);
    XQMD5_STEP(XQMD5_I, a, b, c, d, x[4], 0xf7537e82u, 6);
    XQMD5_STEP(XQMD5_I, d, a, b, c, x[11], 0xbd3af235u, 10);
    XQMD5_STEP(XQMD5_I, c, d, a, b, x[2], 0x2ad7d2bbu, 15);
    XQMD5_STEP(XQMD5_I, b, c, d, a, x[9], 0xeb86d391u, 21);

    // Adding the block's result to the state it started from chains the blocks, so their order
    // affects the digest.
    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  }
  m_state[0] = a0;
  m_state[1] = b0;
  m_state[2] = c0;
  m_state[3] = d0;
}

void XQMD5::Update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Returning here lets a null pointer with size 0 through without reaching memcpy.
  if (size == 0) return;
  m_totalBytes += size;
  if (m_buffered > 0) {
    // With 60 bytes buffered and 10 arriving, 4 complete the block and the other 6 end up at the
    // start of the buffer.
    const std::size_t take = size < 64 - m_buffered ? size : 64 - m_buffered;
    std::memcpy(m_buffer + m_buffered, bytes, take);
    m_buffered += take;
    bytes += take;
    size -= take;
    if (m_buffered < 64) return;
    Transform(m_buffer, 1);
    m_buffered = 0;
  }
  // 200 bytes with an empty buffer give three blocks, hashed without copying, and 8 bytes to keep.
  const std::size_t whole = size / 64;
  if (whole > 0) Transform(bytes, whole);
  bytes += whole * 64;
  size -= whole * 64;
  if (size > 0) std::memcpy(m_buffer, bytes, size);
  // The count is below 64 whenever Update returns, and both the fill above and the padding in
  // Final rely on that.
  m_buffered = size;
}

void XQMD5::Final(std::uint8_t digest[16]) {
  // The length has to be taken before the padding goes through Update, which adds to m_totalBytes.
  // It wraps modulo 2^64, as MD5 defines.
  const std::uint64_t bitLength = m_totalBytes * 8u;
  // The longest tail is 72 bytes: 56 buffered bytes need 64 of padding plus 8 of length, ending at
  // 128. With 3 buffered, 53 and 8 end at 64. The rest of the array is zero-initialised, which
  // supplies the zeros.
  std::uint8_t tail[72] = {0x80};
  // Pad with 0x80 and zeros to 56 bytes modulo 64, then the bit length (little-endian).
  const std::size_t padding = (m_buffered < 56 ? 56 : 120) - m_buffered;
  for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
  Update(tail, padding + 8);
  // The tail ended on a block boundary, so the state now covers the whole padded message.
  for (int i = 0; i < 4; ++i) StoreLE(digest + 4 * i, m_state[i]);
  Reset();
}

void XQMD5::Digest(const void* data, std::size_t size, std::uint8_t digest[16]) {
  XQMD5 md5;
  md5.Update(data, size);
  md5.Final(digest);
}

#undef XQMD5_F
#undef XQMD5_G
#undef XQMD5_H
#undef XQMD5_I
#undef XQMD5_STEP
