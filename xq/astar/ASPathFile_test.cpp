/*
 * Runs encoded path files through ASPathFile::Load and checks both outcomes: decoded nodes with
 * the file size returned, or a refusal that returns 0 and leaves no node. PathFileBuilder makes
 * the bytes, and its stored counts and lengths can be set apart from the real content to produce
 * malformed files. Most tests start from the same three nodes, so the sizes and offsets of that
 * small file decide which check in Load is met. Refusals are run under a TestPlatform, whose debug
 * output receives the reason.
 */
#include "xq/astar/ASPathFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyByteReader.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// An empty vector may hand over a null pointer; Load treats that as a file of no bytes.
std::size_t Load(ASPathFile& file, const std::vector<std::uint8_t>& bytes, float heightOffset = 0.0f,
                 const ASPathFile::TrailerCallback& trailer = {}) {
  return file.Load(bytes.data(), bytes.size(), heightOffset, trailer);
}

// Three nodes: a links to b twice and to c; c has no links.
PathFileBuilder ThreeNodes(std::uint32_t version) {
  // The cost scales are set whatever the version, so a version 3 file shows that the reader falls
  // back to 1.0. In version 4 the records take 49, 40 and 32 bytes, which with the 8-byte header
  // makes 129.
  PathFileBuilder builder(version);
  builder.AddNode(1.0f, 2.0f, 3.0f, "alpha", {1, 1, 2});
  builder.Last().extentA = 0.5f;
  builder.Last().extentB = 0.75f;
  builder.Last().costScale = 4.0f;
  builder.AddNode(-1.0f, 0.0f, 8.0f, "beta", {0});
  builder.Last().costScale = 2.5f;
  builder.AddNode(0.0f, 0.0f, 0.0f, "", {});
  return builder;
}

TEST(ASPathFileTest, ReadsVersionsThreeAndFourWithTheCostScaleOnlyAboveThree) {
  // 3 is the lowest version accepted and has no cost scale, 4 is the first with one, and 7 shows
  // that the rule is "above 3" rather than "equal to 4".
  for (const std::uint32_t version : {3u, 4u, 7u}) {
    SCOPED_TRACE(version);
    const std::vector<std::uint8_t> bytes = ThreeNodes(version).Bytes();
    ASPathFile file;
    // The offset 0.25 is exact in binary, so the raised heights can be compared without a
    // tolerance: 2.0 becomes 2.25.
    ASSERT_EQ(Load(file, bytes, 0.25f), bytes.size());
    ASSERT_EQ(file.GetNumNodes(), 3);

    const ASPathFile::Node& a = *file.GetNode(0);
    EXPECT_EQ(a.m_position, XQVector3(1.0f, 2.25f, 3.0f));
    EXPECT_EQ(a.m_extentA, 0.5f);
    EXPECT_EQ(a.m_extentB, 0.75f);
    EXPECT_EQ(a.m_costScale, version > 3 ? 4.0f : 1.0f);
    EXPECT_STREQ(a.GetName(), "alpha");
    // The file's links stand as given, repeats included.
    ASSERT_EQ(a.GetNumLinks(), 3);
    EXPECT_EQ(a.GetLink(0), 1);
    EXPECT_EQ(a.GetLink(1), 1);
    EXPECT_EQ(a.GetLink(2), 2);

    const ASPathFile::Node& b = *file.GetNode(1);
    EXPECT_EQ(b.m_position, XQVector3(-1.0f, 0.25f, 8.0f));
    EXPECT_EQ(b.m_costScale, version > 3 ? 2.5f : 1.0f);
    EXPECT_STREQ(b.GetName(), "beta");
    EXPECT_EQ(b.GetNumLinks(), 1);

    EXPECT_STREQ(file.GetNode(2)->GetName(), "");
    EXPECT_EQ(file.GetNode(2)->GetNumLinks(), 0);
  }
}

TEST(ASPathFileTest, ReadsAFileWithoutNodes) {
  const std::vector<std::uint8_t> bytes = PathFileBuilder(3).Bytes();
  ASPathFile file;
  // Version and node count take 4 bytes each. The result 8 also tells an accepted empty graph from
  // a refused file, which gives 0.
  EXPECT_EQ(Load(file, bytes), 8u);
  EXPECT_EQ(file.GetNumNodes(), 0);
}

TEST(ASPathFileTest, NamesEndAtTheirFirstZeroAndKeepAtMost255Characters) {
  const std::string longName(300, 'x');
  PathFileBuilder builder(4);
  // The length 9 is passed explicitly (4 letters, a zero, 4 letters); without it the string would
  // end at the zero and the test would lose its point.
  builder.AddNode(0.0f, 0.0f, 0.0f, std::string("door\0junk", 9), {1});
  builder.AddNode(0.0f, 0.0f, 0.0f, longName, {0});
  // Exactly at the limit: all 255 characters fit and the terminator takes the last place of the
  // buffer.
  builder.AddNode(0.0f, 0.0f, 0.0f, std::string(255, 'y'), {});
  // This node comes last so that a wrong step over any of the names before it would show up in its
  // fields.
  builder.AddNode(5.0f, 6.0f, 7.0f, "after", {2});
  const std::vector<std::uint8_t> bytes = builder.Bytes();

  ASPathFile file;
  ASSERT_EQ(Load(file, bytes), bytes.size());
  ASSERT_EQ(file.GetNumNodes(), 4);
  EXPECT_STREQ(file.GetNode(0)->GetName(), "door");
  EXPECT_EQ(std::string(file.GetNode(1)->GetName()), std::string(255, 'x'));
  EXPECT_EQ(std::string(file.GetNode(2)->GetName()), std::string(255, 'y'));
  // The bytes of the long name beyond 255 are skipped, not read as fields.
  EXPECT_EQ(file.GetNode(1)->GetLink(0), 0);
  EXPECT_STREQ(file.GetNode(3)->GetName(), "after");
  EXPECT_EQ(file.GetNode(3)->m_position, XQVector3(5.0f, 6.0f, 7.0f));
}

TEST(ASPathFileTest, ReadsOnlyTheLowByteOfTheLinkCount) {
  PathFileBuilder builder(4);
  builder.AddNode(0.0f, 0.0f, 0.0f, "a", {1, 1});
  // Fills the three upper bytes of the count. Taken as a whole the count would be far more than
  // the file can hold, and the load would be refused instead of finding 2 links.
  builder.Last().linkCountHighBytes = 0xABCDEF;
  builder.AddNode(1.0f, 0.0f, 0.0f, "b", {0});
  const std::vector<std::uint8_t> bytes = builder.Bytes();

  ASPathFile file;
  ASSERT_EQ(Load(file, bytes), bytes.size());
  EXPECT_EQ(file.GetNode(0)->GetNumLinks(), 2);
  EXPECT_EQ(file.GetNode(1)->GetNumLinks(), 1);
}

TEST(ASPathFileTest, TheTrailerCallbackReadsWhatFollowsTheNodes) {
  // The same nodes without a trailer give the offset at which the callback must be called.
  const std::vector<std::uint8_t> nodes = ThreeNodes(4).Bytes();
  std::vector<std::uint8_t> trailer;
  PutU32(trailer, 0, 2);
  PutF32(trailer, 4, 9.5f);
  PutF32(trailer, 8, -1.5f);
  const std::vector<std::uint8_t> bytes = ThreeNodes(4).Trailer(trailer).Bytes();

  // A callback that reads a count and that many floats.
  std::vector<float> read;
  const ASPathFile::TrailerCallback readFloats = [&read](const QyByteReader& data, std::size_t& index) {
    const auto count = data.ReadU32LE(index);
    if (!count) return;
    // The callback advances a local position and stores it in `index` only after the last value is
    // read. When a read fails, `index` still stands at the trailer's start, short of the file's
    // end, and Load refuses the file.
    std::size_t at = index + 4;
    for (std::uint32_t i = 0; i < *count; ++i, at += 4) {
      const auto value = data.ReadF32LE(at);
      if (!value) return;
      read.push_back(*value);
    }
    index = at;
  };

  ASPathFile file;
  std::size_t calledAt = 0;
  ASSERT_EQ(Load(file, bytes, 0.0f,
                 [&](const QyByteReader& data, std::size_t& index) {
                   // Taken before readFloats moves the index.
                   calledAt = index;
                   EXPECT_EQ(data.Size(), bytes.size());
                   readFloats(data, index);
                 }),
            bytes.size());
  EXPECT_EQ(calledAt, nodes.size());
  // Compared before the refused loads below, because a failed read leaves the floats it already
  // got in `read`.
  EXPECT_EQ(read, (std::vector<float>{9.5f, -1.5f}));
  EXPECT_EQ(file.GetNumNodes(), 3);

  // A trailer its callback cannot read, or one it leaves unread, refuses the file.
  TestPlatform headless;
  platform::CurrentPlatformScope scope(headless);
  // The count now promises 3 floats while 2 are stored, so the third read fails.
  PutU32(trailer, 0, 3);
  const std::vector<std::uint8_t> cut = ThreeNodes(4).Trailer(trailer).Bytes();
  EXPECT_EQ(Load(file, cut, 0.0f, readFloats), 0u);
  EXPECT_EQ(file.GetNumNodes(), 0);
  EXPECT_EQ(Load(file, bytes), 0u);
  const ASPathFile::TrailerCallback overrun = [](const QyByteReader& data, std::size_t& index) {
    // Past the end is refused just as short of it is: Load wants the index to equal the file size.
    index = data.Size() + 4;
  };
  EXPECT_EQ(Load(file, bytes, 0.0f, overrun), 0u);
  EXPECT_EQ(file.GetNumNodes(), 0);
}

TEST(ASPathFileTest, RefusesMalformedFilesKeepingNoNode) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  PathFileBuilder longName = ThreeNodes(4);
  // The last node's name is empty, so after its length only the 4 bytes of the link count remain,
  // far fewer than 1000.
  longName.Last().storedNameLength = 1000;
  PathFileBuilder linkAtCount = ThreeNodes(3);
  // With three nodes the valid links are 0 to 2, so 3 is the first one refused.
  linkAtCount.Last().links = {3};
  PathFileBuilder withLinks = ThreeNodes(4);
  withLinks.Last().links = {0, 1};
  withLinks.Last().linkCountHighBytes = 0;
  std::vector<std::uint8_t> linksCut = withLinks.Bytes();
  // The two links need 8 bytes and 7 are left; everything before them is intact, so the links are
  // what is refused.
  linksCut.resize(linksCut.size() - 1);
  // The node count is weighed against the smallest possible record before any node is read. In
  // version 4 that is 32 bytes, and the three nodes take 121, room for 3 records at most, so a
  // stored count of 4 is already refused.
  const Case cases[] = {
      {"empty", {}, "ends before its version"},
      {"version 2", PathFileBuilder(2).Bytes(), "version is below 3"},
      {"version 0 with nodes", ThreeNodes(0).Bytes(), "version is below 3"},
      {"no node count", {4, 0, 0, 0}, "ends before its node count"},
      {"a count the file cannot hold", ThreeNodes(4).StoredNodeCount(0xFFFFFFFF).Bytes(),
       "more than the file"},
      {"one node more than stored", ThreeNodes(4).StoredNodeCount(4).Bytes(), "more than the file"},
      {"a name beyond the data", longName.Bytes(), "name runs past the end"},
      {"a link at the node count", linkAtCount.Bytes(), "link names a node beyond"},
      {"cut inside the links", linksCut, "ends inside a node's links"},
      {"bytes left over", ThreeNodes(4).Trailer({0}).Bytes(), "left over"},
      {"one node fewer than stored",
       PathFileBuilder(3)
           .AddNode(0.0f, 0.0f, 0.0f, "a")
           .AddNode(1.0f, 0.0f, 0.0f, "b")
           .StoredNodeCount(1)
           .Bytes(),
       "left over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new platform for each case keeps the messages of earlier cases out of the text searched
    // below.
    TestPlatform headless;
    platform::CurrentPlatformScope scope(headless);
    ASPathFile file;
    const std::vector<std::uint8_t> good = ThreeNodes(4).Bytes();
    // The good load comes first so that a node count of 0 afterwards proves the refusal dropped
    // the old nodes.
    ASSERT_EQ(Load(file, good), good.size());
    EXPECT_EQ(Load(file, c.bytes), 0u);
    EXPECT_EQ(file.GetNumNodes(), 0);
    const std::string output = static_cast<TestDebugOutput&>(headless.debugOutput()).text();
    EXPECT_NE(output.find("ASPathFile::Load(): "), std::string::npos) << output;
    EXPECT_NE(output.find(c.reason), std::string::npos) << output;
  }
}

TEST(ASPathFileTest, RefusesTheFileCutAtEveryByte) {
  const std::vector<std::uint8_t> bytes = ThreeNodes(4).Bytes();
  TestPlatform headless;
  platform::CurrentPlatformScope scope(headless);
  // The full 129 bytes are left out, as they load. Cuts below 4 bytes lack the version and those
  // below 8 the node count; up to 103 the three nodes of at least 32 bytes cannot fit, and from
  // 104 on the data ends inside the third node.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    // A copy of exactly `size` bytes, so that a read past it is caught.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    ASPathFile file;
    EXPECT_EQ(file.Load(cut.data(), cut.size(), 0.0f), 0u) << size;
    EXPECT_EQ(file.GetNumNodes(), 0) << size;
  }
}

TEST(ASPathFileTest, NodeAndLinkIndicesAreAsserted) {
  const std::vector<std::uint8_t> bytes = ThreeNodes(4).Bytes();
  ASPathFile file;
  ASSERT_EQ(Load(file, bytes), bytes.size());
  EXPECT_EQ(QyFatalTextOf([&] { file.GetNode(3); }), "Assert failure: (i >= 0 && i < m_nNodes)");
  EXPECT_EQ(QyFatalTextOf([&] { file.GetNode(-1); }), "Assert failure: (i >= 0 && i < m_nNodes)");
  EXPECT_EQ(QyFatalTextOf([&] { file.GetNode(0)->GetLink(3); }), "Assert failure: (i >= 0 && i < m_nLinks)");
  // Node 2 has no links, so even index 0 is out of range.
  EXPECT_EQ(QyFatalTextOf([&] { file.GetNode(2)->GetLink(0); }), "Assert failure: (i >= 0 && i < m_nLinks)");
}

}  // namespace
