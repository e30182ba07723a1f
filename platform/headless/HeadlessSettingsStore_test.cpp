/*
 * Checks the store through the keys it opens: when edits reach the stored text, what that text
 * looks like, and how the failure switches show up to a caller. Tests seed text with SetText and
 * compare the whole result, so comments, blank lines and key order count too.
 */
#include "platform/headless/HeadlessSettingsStore.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/SettingsTextWriter.h"

namespace platform {
namespace {

TEST(HeadlessSettingsStoreTest, StoresTheTextFormOnceAKeyCloses) {
  HeadlessSettingsStore store;
  store.SetText(SettingsRoot::User,
                SettingsTextWriter().Line("; kept").Key("A").U32("x", 1).Line("").Key("B").str());
  {
    // The key is opened as "a" though the text has [A], and "X" below changes the existing x:
    // names match regardless of case, and the stored spelling stays.
    std::unique_ptr<SettingsKey> key = store.Open(SettingsRoot::User, "a", SettingsAccess::Write);
    key->SetU32("y", 2);
    key->SetU32("X", 3);
    // Both edits wait in the open key; leaving the block destroys it and stores them in a single
    // save.
    EXPECT_EQ(store.SaveCount(), 0);
  }
  EXPECT_EQ(store.SaveCount(), 1);
  EXPECT_EQ(store.Text(SettingsRoot::User), "; kept\n[A]\nx=u32:3\ny=u32:2\n\n[B]\n");
  // A key closed without changes stores nothing.
  store.Open(SettingsRoot::User, "A", SettingsAccess::Write).reset();
  EXPECT_EQ(store.SaveCount(), 1);
}

TEST(HeadlessSettingsStoreTest, UnreadableSettingsGiveNothingAndAreNeverReplaced) {
  HeadlessSettingsStore store;
  store.SetText(SettingsRoot::User, "[A]\nx=u32:1\n");
  store.SetUnreadable(true);
  EXPECT_EQ(store.Open(SettingsRoot::User, "A", SettingsAccess::Read), nullptr);
  // Create must fail as well, since an empty key made here could replace the user's text on
  // closing.
  EXPECT_EQ(store.Open(SettingsRoot::User, "A", SettingsAccess::Create), nullptr);
  store.SetUnreadable(false);
  EXPECT_EQ(store.Text(SettingsRoot::User), "[A]\nx=u32:1\n");
}

TEST(HeadlessSettingsStoreTest, AFailedSaveFailsTheClose) {
  HeadlessSettingsStore store;
  store.SetSaveFails(true);
  std::unique_ptr<SettingsKey> key = store.Open(SettingsRoot::User, "A", SettingsAccess::Create);
  ASSERT_NE(key, nullptr);
  key->SetU32("x", 1);
  EXPECT_FALSE(key->Close());
  // A repeated Close still reports the failure.
  EXPECT_FALSE(key->Close());
  EXPECT_EQ(store.Text(SettingsRoot::User), "");
}

TEST(HeadlessSettingsStoreTest, IsThePlatformsStore) {
  HeadlessPlatform platform;
  EXPECT_EQ(&platform.settings(), &platform.scriptedSettings());
}

}  // namespace
}  // namespace platform
