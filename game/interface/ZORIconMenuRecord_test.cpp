/*
 * Checks what the record owns and where its limits lie: which pointer each name getter returns,
 * how a long display name is cut and when the texture is deleted. Failed asserts are compared by
 * their text, and one case uses a reporter that returns, so that the code behind the assert runs
 * as well. A texture that counts its live instances makes each deletion visible.
 */
#include "game/interface/ZORIconMenuRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQTexture.h"

namespace {

// A texture that counts the live instances.
class CountedTexture final : public XQTexture {
 public:
  explicit CountedTexture(int& live) : m_live(live) { ++m_live; }
  ~CountedTexture() override { --m_live; }
  CountedTexture(const CountedTexture&) = delete;
  CountedTexture& operator=(const CountedTexture&) = delete;
  std::int32_t GetWidth() const override { return 1; }
  std::int32_t GetHeight() const override { return 1; }
  std::int32_t GetSize() const override { return 1; }

 private:
  // Held by reference, so the counter must outlive each texture that counts on it.
  int& m_live;
};

std::u16string Repeated(std::size_t count) {
  return std::u16string(count, u'x');
}

TEST(ZORIconMenuRecordTest, TheNameIsCopiedAndTheHandleKept) {
  ZORIconMenuRecord record;
  EXPECT_EQ(record.GetName(), ZORIconMenuRecord::EmptyName());
  EXPECT_EQ(record.GetNameCopy(), nullptr);
  const char* handle = "crowbar";
  record.SetName(handle);
  // Compares addresses, not text: the getter must give back the very pointer passed in, while the
  // copy must lie elsewhere.
  EXPECT_EQ(record.GetName(), handle);
  ASSERT_NE(record.GetNameCopy(), nullptr);
  EXPECT_NE(record.GetNameCopy(), handle);
  EXPECT_STREQ(record.GetNameCopy(), "crowbar");
  // An empty name keeps an owned empty copy but reports the shared empty
  // name, which no look-up for a real item matches.
  const char empty[] = "";
  // The local array has an address of its own, so the next check proves that the pointer was
  // replaced and not merely kept.
  record.SetName(empty);
  EXPECT_EQ(record.GetName(), ZORIconMenuRecord::EmptyName());
  ASSERT_NE(record.GetNameCopy(), nullptr);
  EXPECT_STREQ(record.GetNameCopy(), "");
  EXPECT_EQ(QyFatalTextOf([&] { record.SetName(nullptr); }), "Assert failure: (name)");
}

TEST(ZORIconMenuRecordTest, TheDisplayNameHoldsUpTo255Characters) {
  ZORIconMenuRecord record;
  const std::u16string longest = Repeated(255);
  record.SetDisplayName(longest.c_str());
  EXPECT_EQ(std::u16string(record.GetDisplayName()), longest);

  // 256 is the first length that leaves no room for the terminator.
  const std::u16string tooLong = Repeated(256);
  EXPECT_EQ(QyFatalTextOf([&] { record.SetDisplayName(tooLong.c_str()); }),
            "Assert failure: (XQwstrlen( displayName ) < XQ_STRLEN_LARGE)");
  EXPECT_EQ(QyFatalTextOf([&] { record.SetDisplayName(nullptr); }), "Assert failure: (displayName)");
  // When the reporter returns, the record keeps the first 255 characters.
  ScopedReturningReporter reporter;
  // The record still holds the longest name from above. The short one replaces it first, so that
  // the 255 characters checked below can only come from the cut text.
  record.SetDisplayName(u"short");
  record.SetDisplayName(tooLong.c_str());
  EXPECT_EQ(std::u16string(record.GetDisplayName()), longest);
}

TEST(ZORIconMenuRecordTest, ClearingAndRefillingLeavesNothingBehind) {
  // Declared outside the block so that it outlives the record, whose destructor still counts down
  // through the texture.
  int live = 0;
  {
    ZORIconMenuRecord record;
    // Further rounds show that a cleared record takes new content just as a fresh one does.
    for (int round = 0; round < 3; ++round) {
      record.SetName("key");
      record.SetDisplayName(u"Key");
      record.SetTexture(new CountedTexture(live));
      EXPECT_EQ(live, 1);
      record.SetTexture(new CountedTexture(live));  // the old icon goes
      EXPECT_EQ(live, 1);
      record.Clear();
      EXPECT_EQ(live, 0);
      EXPECT_EQ(record.GetNameCopy(), nullptr);
      EXPECT_EQ(record.GetName(), ZORIconMenuRecord::EmptyName());
      EXPECT_EQ(record.GetDisplayName()[0], u'\0');
      EXPECT_EQ(record.GetTexture(), nullptr);
    }
    // Left in place without a Clear, so that only the record's destructor can delete it.
    record.SetTexture(new CountedTexture(live));
  }
  EXPECT_EQ(live, 0) << "destruction releases the icon";
}

}  // namespace
