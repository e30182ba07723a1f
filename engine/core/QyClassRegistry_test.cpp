/*
 * Checks the life cycle of the descriptor list and the tag lookup over the managers' class arrays.
 * The fixture registers four descriptors and lists three of them in two managers, so registration
 * and listing can be told apart. Its tests then read the same setup through FindVTable and through
 * the index accessors.
 */
#include "engine/core/QyClassRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyManagerBase.h"

namespace {

TEST(QyClassRegistryTest, DestroyEmptiesTheRegistryAndRegisteringStartsANewOne) {
  QyClassDesc first;
  QyClassDesc second;
  QyClassRegistry::Add(&first);
  QyClassRegistry::Add(&second);
  EXPECT_EQ(QyClassRegistry::GetCount(), 2u);
  QyClassRegistry::Destroy();
  EXPECT_EQ(QyClassRegistry::GetCount(), 0u);
  QyClassRegistry::Destroy();  // nothing left to destroy
  // Reuses a descriptor that has already been torn down; the count of 1 shows that nothing of the
  // old list came back.
  QyClassRegistry::Add(&first);
  EXPECT_EQ(QyClassRegistry::GetCount(), 1u);
  QyClassRegistry::Destroy();
  EXPECT_EQ(first.GetManager(), nullptr);
}

}  // namespace

namespace {

constexpr std::uint32_t kTag = QyMakeTag('Q', 'M', 'D', 'F');

// Two managers listing classes; the one made later heads the manager list.
class QyClassRegistryFindTest : public ::testing::Test {
 protected:
  QyClassRegistryFindTest() {
    // This descriptor and the next share kTag and differ in size, 312 against 400, so the result
    // of a lookup shows which of them was met first.
    inFirst.RegisterByIdentity("InFirst", nullptr, QyClassId{kTag}, 312, 184);
    inSecond.RegisterByIdentity("InSecond", nullptr, QyClassId{kTag}, 400, 184);
    other.RegisterByIdentity("Other", nullptr, QyClassId{QyMakeTag('Q', 'C', 'S', 'N')}, 204, 80);
    unlisted.RegisterByIdentity("QyFileManager", nullptr, QyClassId{QyMakeTag('Q', 'F', 'I', 'M')}, 208, 160);
    // Listed ahead of inFirst, so a search for kTag has to step over a descriptor with another
    // tag.
    first.GetClasses().Add(&other);
    first.GetClasses().Add(&inFirst);
    second.GetClasses().Add(&inSecond);
  }
  // The registry holds bare pointers to the descriptors below. The destructor body runs before the
  // members are destroyed, so the list is gone while they still exist.
  ~QyClassRegistryFindTest() override { QyClassRegistry::Destroy(); }

  QyClassDesc inFirst;
  QyClassDesc inSecond;
  QyClassDesc other;
  QyClassDesc unlisted;
  QyManagerBase second;
  QyManagerBase first;  // constructed last: first in the list
};

TEST_F(QyClassRegistryFindTest, TheFirstClassWithTheTagDecidesByItsInstanceSize) {
  ASSERT_EQ(QyApp::GetFirstManager(), &first);
  struct Case {
    std::uint32_t tag;
    std::uint32_t size;
    int result;
    const QyClassDesc* found;
  };
  const Case cases[] = {
      {kTag, 312, 1, &inFirst},
      // The first class with the tag has another size: refused, although the
      // next manager lists the tag with this size.
      {kTag, 400, 0, nullptr},
      {QyMakeTag('Q', 'C', 'S', 'N'), 204, 1, &other},
      {QyMakeTag('Q', 'F', 'I', 'M'), 208, 0, nullptr},  // registered, listed by no manager
      {QY_TAG_QMUK, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Reset to null for each case, since a failed lookup leaves the pointer alone and must then
    // compare equal to the table's nullptr.
    QyClassDesc* found = nullptr;
    EXPECT_EQ(QyClassRegistry::FindVTable(&found, c.tag, c.size), c.result) << c.size;
    EXPECT_EQ(found, c.found) << c.size;
  }
  EXPECT_EQ(QyClassRegistry::FindVTable(nullptr, kTag, 312), 1);
}

TEST_F(QyClassRegistryFindTest, RegistryKeepsRegistrationOrderAndGivesTheDefaultColour) {
  ASSERT_EQ(QyClassRegistry::GetCount(), 4u);
  EXPECT_EQ(QyClassRegistry::GetAt(0), &inFirst);
  EXPECT_EQ(QyClassRegistry::GetAt(3), &unlisted);
  // Four descriptors take indexes 0 to 3, so 4 is the first index past the end.
  EXPECT_EQ(QyClassRegistry::GetAt(4), nullptr);
  EXPECT_EQ(inFirst.GetColour()[0], 0xD0);
  EXPECT_EQ(inFirst.GetColour()[2], 0xF5);
}

}  // namespace
