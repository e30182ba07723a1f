/*
 * Checks the digest against the published test messages, then checks that splitting a message does
 * not change its digest. Digests are compared as lower-case hex text, so a failure prints
 * something readable.
 */
#include "xq/util/XQMD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Hex(const std::uint8_t digest[16]) {
  std::string text;
  // Two hex digits and the terminator.
  char pair[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    text += pair;
  }
  return text;
}

std::string DigestOf(const std::string& message) {
  std::uint8_t digest[16];
  XQMD5::Digest(message.data(), message.size(), digest);
  return Hex(digest);
}

}  // namespace

TEST(XQMD5Test, GivesTheTestSuiteOfRfc1321) {
  // The 62-character message leaves no room for the length in its first block, so padding runs
  // into a second. The 80-character one fills a block and leaves 16 bytes.
  const struct {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(DigestOf(c.message), c.digest) << '"' << c.message << '"';
}

TEST(XQMD5Test, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  std::vector<std::uint8_t> bytes(1000);
  // The pattern repeats after 256 bytes, so neighbouring 64-byte blocks differ and a swapped or
  // repeated one would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::uint8_t whole[16];
  XQMD5::Digest(bytes.data(), bytes.size(), whole);
  // Lengths around the padding boundaries (55, 56, 63, 64 bytes) and odd pieces.
  for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u}) {
    XQMD5 md5;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // The last piece may be short: pieces of 3 leave 1 byte of the 1000.
      md5.Update(bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    std::uint8_t digest[16];
    md5.Final(digest);
    EXPECT_EQ(Hex(digest), Hex(whole)) << piece;
  }
  for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 119u, 120u}) {
    XQMD5 a, b;
    a.Update(bytes.data(), length);
    // The halves may be unequal, as 55 splits into 27 and 28.
    b.Update(bytes.data(), length / 2);
    b.Update(bytes.data() + length / 2, length - length / 2);
    std::uint8_t da[16], db[16];
    a.Final(da);
    b.Final(db);
    EXPECT_EQ(Hex(da), Hex(db)) << length;
  }
}
