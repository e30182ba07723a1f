// The contract of the settings store, held by both backends.

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/posix/FileSettingsStore.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

constexpr const char* kKey = "Software\\Maker\\Product";
// Lies directly under kKey, so creating this key must bring kKey into being too.
constexpr const char* kVideo = "Software\\Maker\\Product\\Video";

// One backend with its stored texts reachable.
class StoreUnderTest {
 public:
  virtual ~StoreUnderTest() = default;
  virtual SettingsStore& store() = 0;
  // Puts raw text in place as a root's stored settings without going through a SettingsKey. Tests
  // need this to plant malformed lines and to fill the machine root, which refuses to be opened
  // for writing.
  virtual void Seed(SettingsRoot root, const std::string& text) = 0;
};

class HeadlessUnderTest final : public StoreUnderTest {
 public:
  SettingsStore& store() override { return store_; }
  void Seed(SettingsRoot root, const std::string& text) override { store_.SetText(root, text); }

 private:
  HeadlessSettingsStore store_;
};

class FileUnderTest final : public StoreUnderTest {
 public:
  FileUnderTest()
      : store_({dir_.File("user/calvorn/settings.conf"), dir_.File("machine/calvorn/settings.conf")}) {}
  SettingsStore& store() override { return store_; }
  void Seed(SettingsRoot root, const std::string& text) override {
    // The path comes from the store itself, so the seeded file is the one the store reads.
    const std::string& path =
        root == SettingsRoot::User ? store_.locations().user : store_.locations().machine;
    const std::string folder = path.substr(0, path.rfind('/'));
    // fopen creates a file but not its folders, so these have to exist first.
    std::filesystem::create_directories(folder);
    FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from Seed alone; the calling test is marked as failed but runs on.
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }

 private:
  // Must stay declared before store_: members are built in this order and the store's paths come
  // from dir_. In reverse, the store is destroyed while the directory object still exists.
  TempDirectory dir_;
  FileSettingsStore store_;
};

class SettingsStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the backend: true for the file store, false for the one in memory.
  // googletest builds a new fixture for each test, so no test sees keys another one stored.
  SettingsStoreTest() {
    if (GetParam()) {
      under_ = std::make_unique<FileUnderTest>();
    } else {
      under_ = std::make_unique<HeadlessUnderTest>();
    }
  }
  SettingsStore& store() { return under_->store(); }
  std::unique_ptr<StoreUnderTest> under_;
};

TEST_P(SettingsStoreTest, MissingKeysOpenOnlyForCreation) {
  EXPECT_EQ(store().Open(SettingsRoot::User, kVideo, SettingsAccess::Read), nullptr);
  EXPECT_EQ(store().Open(SettingsRoot::User, kVideo, SettingsAccess::Write), nullptr);
  {
    std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Create);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->Close());
  }
  // The created key and the keys above it exist now, in any case.
  EXPECT_NE(store().Open(SettingsRoot::User, "software\\MAKER\\product\\video", SettingsAccess::Read),
            nullptr);
  EXPECT_NE(store().Open(SettingsRoot::User, kKey, SettingsAccess::Write), nullptr);
  // "Software\Make" is a prefix of the stored path as text but not a whole segment of it, so a
  // plain prefix comparison would wrongly find it.
  EXPECT_EQ(store().Open(SettingsRoot::User, "Software\\Make", SettingsAccess::Read), nullptr);
}

TEST_P(SettingsStoreTest, ValuesAreStoredWhenTheKeyCloses) {
  {
    std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Create);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->SetU32("width", 1024));
    // Does not fit a signed 32-bit number, so a store that parsed or printed values as signed
    // would fail here.
    EXPECT_TRUE(key->SetU32("vsync", 0xFFFFFFFEu));
    // Mixes what a line-based text file has trouble with: backslashes, quotes, a line break, a
    // control character, non-ASCII letters and a character that takes two UTF-16 units.
    EXPECT_TRUE(key->SetText("Folder", u"Saves \\ \"\u00e9\u4e2d\" \n\x01 \U0001F600"));
    // The key sees its own change before it is stored, and under a name in another case.
    EXPECT_EQ(key->GetU32("WIDTH"), 1024u);
    // Nothing is stored before the close, not even the new key.
    EXPECT_EQ(store().Open(SettingsRoot::User, kVideo, SettingsAccess::Read), nullptr);
  }
  // No Close was called above; leaving the block destroyed the key, and that alone has to store
  // the changes.
  std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Read);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetU32("Width"), 1024u);
  EXPECT_EQ(key->GetU32("vsync"), 0xFFFFFFFEu);
  EXPECT_EQ(key->GetText("folder"), std::u16string(u"Saves \\ \"\u00e9\u4e2d\" \n\x01 \U0001F600"));
  EXPECT_EQ(key->GetText("width"), std::nullopt);
  EXPECT_EQ(key->Get("missing"), std::nullopt);
}

TEST_P(SettingsStoreTest, ReadKeysAndBadNamesRefuseWrites) {
  // Creating a key and dropping it without setting a value is enough to make it exist for the
  // opens below.
  store().Open(SettingsRoot::User, kVideo, SettingsAccess::Create).reset();
  std::unique_ptr<SettingsKey> reader = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Read);
  EXPECT_FALSE(reader->SetU32("width", 1));
  std::unique_ptr<SettingsKey> writer = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Write);
  // The writer could otherwise store values, so each refusal here is due to the name alone. A
  // leading '#' is refused too.
  for (const char* bad : {"", "a=b", "[x", "line\nbreak", "#x"}) EXPECT_FALSE(writer->SetU32(bad, 1)) << bad;
  // An empty segment between two backslashes and a ']' make a path invalid, even when creating is
  // allowed.
  EXPECT_EQ(store().Open(SettingsRoot::User, "A\\\\B", SettingsAccess::Create), nullptr);
  EXPECT_EQ(store().Open(SettingsRoot::User, "A]", SettingsAccess::Create), nullptr);
}

TEST_P(SettingsStoreTest, TwoOpenKeysKeepEachOthersChanges) {
  std::unique_ptr<SettingsKey> first = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Create);
  // Both keys are open before either one closes. If a close wrote back the whole content as it was
  // at opening, the second would wipe out the width stored by the first; each must merge only its
  // own changes.
  std::unique_ptr<SettingsKey> second = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Create);
  first->SetU32("width", 1);
  second->SetU32("height", 2);
  EXPECT_TRUE(first->Close());
  EXPECT_TRUE(second->Close());
  std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Read);
  EXPECT_EQ(key->GetU32("width"), 1u);
  EXPECT_EQ(key->GetU32("height"), 2u);
}

TEST_P(SettingsStoreTest, TheMachineRootIsReadOnly) {
  // Seeded directly, because the store offers no way to write this root.
  under_->Seed(SettingsRoot::Machine, SettingsTextWriter().Key(kKey).U32("Language", 2).str());
  EXPECT_EQ(store().Open(SettingsRoot::Machine, kKey, SettingsAccess::Read)->GetU32("language"), 2u);
  EXPECT_EQ(store().Open(SettingsRoot::Machine, kKey, SettingsAccess::Write), nullptr);
  EXPECT_EQ(store().Open(SettingsRoot::Machine, kKey, SettingsAccess::Create), nullptr);
  // The user's root does not see it.
  EXPECT_EQ(store().Open(SettingsRoot::User, kKey, SettingsAccess::Read), nullptr);
}

// A text read as a number takes the bytes a four-byte read would take.
TEST_P(SettingsStoreTest, TextsReadAsNumbersByTheirBytes) {
  {
    std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kKey, SettingsAccess::Create);
    key->SetText("empty", u"");
    key->SetText("one", u"A");
    key->SetText("two", u"AB");
  }
  std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kKey, SettingsAccess::Read);
  EXPECT_EQ(key->GetU32("empty"), 0u);
  EXPECT_EQ(key->GetU32("one"), 0x41u);
  // The two letters fill four bytes by themselves; the terminating zero is what makes the text too
  // long.
  EXPECT_EQ(key->GetU32("two"), std::nullopt);
}

TEST_P(SettingsStoreTest, MalformedValuesAreMissingAndUnknownLinesStay) {
  // Each bad line breaks one rule: 4294967296 is one more than 32 bits hold, a sign, a missing
  // number and trailing letters are not accepted, the bytes ff fe are not valid UTF-8, \q is no
  // known escape and float is no known type. The orphan line stands before any key. In contrast,
  // 0x20 is valid and reads as 32.
  const std::string text = SettingsTextWriter()
                               .Line("# written by hand")
                               .Line("orphan=u32:5")
                               .Key(kVideo)
                               .Line("width=u32:4294967296")
                               .Line("height=u32:-1")
                               .Line("depth=u32:0x20")
                               .Line("refresh=u32:")
                               .Line("aa=u32:12abc")
                               .Line("name=text:\xff\xfe")
                               .Line("escape=text:bad \\q")
                               .Line("just some words")
                               .Line("kind=float:1.5")
                               .Line("[broken")
                               .U32("windowed", 1)
                               .str();
  under_->Seed(SettingsRoot::User, text);
  {
    std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Write);
    ASSERT_NE(key, nullptr);
    for (const char* missing : {"width", "height", "refresh", "aa", "name", "escape", "kind", "orphan"}) {
      EXPECT_EQ(key->Get(missing), std::nullopt) << missing;
    }
    EXPECT_EQ(key->GetU32("depth"), 32u);
    // This line follows "[broken", so an unclosed header must neither start another key nor end
    // the current one.
    EXPECT_EQ(key->GetU32("windowed"), 1u);
    // A name whose stored value is malformed can still be set; the new value must win over the old
    // line when read back.
    EXPECT_TRUE(key->SetU32("width", 800));
    EXPECT_TRUE(key->SetU32("vsync", 1));
  }
  std::unique_ptr<SettingsKey> key = store().Open(SettingsRoot::User, kVideo, SettingsAccess::Read);
  EXPECT_EQ(key->GetU32("width"), 800u);
  EXPECT_EQ(key->GetU32("vsync"), 1u);
  EXPECT_EQ(key->GetU32("depth"), 32u);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& backend) {
                           // The returned text becomes the suffix of each test's name, where
                           // googletest accepts only letters, digits and underscores.
                           return backend.param ? "File" : "Headless";
                         });

}  // namespace
}  // namespace platform
