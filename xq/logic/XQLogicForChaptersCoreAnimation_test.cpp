// The chapter core's animation definitions: tag lookups and the cache update.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

// A file that opens for reading only under the names listed.
class ListedXQFile : public MemoryXQFile {
 public:
  // Holds a pointer to the caller's set, not a copy, so names assigned after construction still
  // decide what opens. The set must therefore outlive the file. The base class gets no content,
  // because these tests only ask whether a file opens.
  explicit ListedXQFile(const std::set<std::string>* names) : MemoryXQFile({}), m_names(names) {}
  bool Open(std::uint32_t mode) override { return mode == 1 && m_names->count(GetPathAndName()) != 0; }

 private:
  const std::set<std::string>* m_names;
};

// Builds one array record: a head line with the element count, then an indexed line per value. For
// "animation_tags" and {"Walk"} the head carries S[1] and the only line reads [0] = "Walk". Values
// are inserted without escaping, so they must not contain quotes.
std::string StringArray(const char* name, const std::vector<std::string>& values) {
  std::string text = "\tS[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = \"" + values[i] + "\"\r\n";
  return text;
}

std::string IntArray(const char* name, const std::vector<int>& values) {
  std::string text = "\tI[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = " + std::to_string(values[i]) + "\r\n";
  return text;
}

// One object's definitions as parallel arrays: entry i of each array describes the same animation.
// Nothing here forces equal lengths, and several tests pass unequal ones to reach the core's
// checks.
struct Defs {
  std::string object;
  std::vector<std::string> files;
  std::vector<int> flags;
  std::vector<int> newFlags;
  std::vector<std::string> tags = {};
};

std::string DefsText(const Defs& d) {
  std::string values = StringArray("animation_filenames", d.files) + IntArray("animation_flags", d.flags) +
                       IntArray("animation_new_flags", d.newFlags);
  // Without tags the record is left out entirely, which differs from writing an array of zero
  // elements. Object "y" in the first test relies on that.
  if (!d.tags.empty()) values += StringArray("animation_tags", d.tags);
  return BlockText(d.object, values);
}

class XQLogicForChaptersCoreAnimationTest : public ::testing::Test {
 protected:
  XQLogicForChaptersCoreAnimationTest() {
    xqPlatform.SetFileFactory([this] { return new ListedXQFile(&openable); });
    core.SetSectionName("paris");
    core.files["paris/object_list.txt"] = ObjectBlockText("x", 0) + ObjectBlockText("y", 0);
    core.LoadObjectList();
  }

  // Swaps in a new set of definitions, so a test can call it repeatedly in a loop. The old scope
  // is removed first, so definitions from an earlier call do not linger. The text is parsed into a
  // separate store, which is then added between OpenScope and CloseScope so that it lands in the
  // animation scope. After release() the unique_ptr no longer owns the store.
  void SetDefinitions(const std::vector<Defs>& defs) {
    std::string text;
    for (const Defs& d : defs) text += DefsText(d);
    XQStateVariables* vars = core.GetStateVariables();
    vars->RemoveScope(LM_SCOPENAME_ANIM_DEFINITIONS);
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store->TextRead(stream);
    vars->OpenScope(LM_SCOPENAME_ANIM_DEFINITIONS, nullptr);
    vars->AddDataStore(store.release());
    vars->CloseScope();
  }

  RecordingAnimationManager& Animations() { return xqPlatform.Animations(); }

  // Members are constructed in this order, so the reporter is in place before the platform and the
  // logic are built, and core can bind to a logic that already exists.
  ScopedThrowingFatalReporter reporter;
  AnimationTestPlatform xqPlatform;
  MemoryChapterLogic logic;
  MemoryChapterCore& core = logic.Core();
  std::set<std::string> openable;
};

// The position of the tag selects the entry in the other arrays: "run" matches "Run" at 1, giving
// file "run_a" and new flags 3. An object without tags yields null, whereas a tag missing from an
// existing list is fatal.
TEST_F(XQLogicForChaptersCoreAnimationTest, FileForTagIgnoresTheTagsCase) {
  SetDefinitions({{"x", {"walk_a", "run_a"}, {1, 0}, {2, 3}, {"Walk", "Run"}}, {"y", {"idle"}, {0}, {0}}});
  std::int32_t newFlags = -1;
  EXPECT_STREQ(core.FindAnimationFileForTag(core.GetLogicObjectByName("x"), "run", &newFlags), "run_a");
  EXPECT_EQ(newFlags, 3);
  EXPECT_STREQ(core.FindAnimationFileForTag(core.GetLogicObjectByName("x"), "WALK"), "walk_a");
  EXPECT_EQ(core.FindAnimationFileForTag(core.GetLogicObjectByName("y"), "idle"), nullptr);  // no tags
  EXPECT_EQ(QyFatalTextOf([&] { core.FindAnimationFileForTag(core.GetLogicObjectByName("x"), "jump"); }),
            "Assert failure: (tagNameInList)");
}

// Object "x" has two tags for one file, which fails the count check. For "y" tags and files agree,
// but "b" sits at index 1 and the new flags have only index 0. The caller's variable keeps its -1
// in that case.
TEST_F(XQLogicForChaptersCoreAnimationTest, FileForTagRefusesArraysThatDoNotMatch) {
  SetDefinitions({{"x", {"walk_a"}, {1}, {2}, {"Walk", "Run"}}, {"y", {"a", "b"}, {0, 0}, {0}, {"A", "B"}}});
  EXPECT_EQ(QyFatalTextOf([&] { core.FindAnimationFileForTag(core.GetLogicObjectByName("x"), "walk"); }),
            "Assert failure: ((XQuint32)numTagNames == ptrRecordFileNames->GetNumElements())");
  std::int32_t newFlags = -1;
  EXPECT_EQ(
      QyFatalTextOf([&] { core.FindAnimationFileForTag(core.GetLogicObjectByName("y"), "b", &newFlags); }),
      "Object 'y': array 'animation_new_flags' has 1 elements, fewer than its 2 animation files");
  EXPECT_EQ(newFlags, -1);
}

// Both objects name the same animation, so their flags must be reduced to one value. The rows show
// 1 beating 3 in either order, 2 beating 0, and the first object's 2 standing against the second's
// 1. The {1, 4} row reads 0, as does {0, 0}.
TEST_F(XQLogicForChaptersCoreAnimationTest, FlagsOfSeveralObjectsMerge) {
  openable = {"walk.QPC", "walk.JOVLIP", "run.QPC", "idle.QPC"};
  const struct {
    int first;
    int second;
    int wanted;
  } cases[] = {{1, 3, 1}, {3, 1, 1}, {0, 2, 2}, {3, 3, 3}, {0, 0, 0}, {2, 1, 2}, {1, 4, 0}};
  for (const auto& c : cases) {
    // Each case has to start uncached, otherwise the flags left by the previous row would take
    // part in the result.
    Animations().RemoveAnimation("walk.QPC");
    Animations().RemoveAnimation("walk.JOVLIP");
    Animations().m_cacheChanges.clear();
    SetDefinitions({{"x", {"walk"}, {c.first}, {0}}, {"y", {"walk"}, {c.second}, {0}}});
    core.UpdateAnimationCache();
    EXPECT_EQ(Animations().GetAnimationFlags("walk.QPC"), c.wanted) << c.first << " + " << c.second;
    EXPECT_EQ(Animations().GetAnimationFlags("walk.JOVLIP"), c.wanted) << c.first << " + " << c.second;
  }
}

TEST_F(XQLogicForChaptersCoreAnimationTest, CacheActionsFollowTheTable) {
  openable = {"anim.QPC"};
  // Rows: flags cached with; columns: flags wanted. 0 nothing, 1 load,
  // 2 remove, 3 remove and load, 4 change flags; flags 4 do nothing.
  const int actions[5][5] = {
      {0, 1, 1, 1, 0}, {2, 0, 4, 3, 0}, {2, 4, 0, 3, 0}, {2, 4, 4, 0, 0}, {0, 0, 0, 0, 0}};
  for (int cached = 0; cached <= 3; ++cached) {
    for (int wanted = 0; wanted <= 4; ++wanted) {
      Animations().RemoveAnimation("anim.QPC");
      // A cached value of 0 stands for an animation that is not in the cache, so nothing is put
      // there.
      if (cached) Animations().CacheAnimation("anim.QPC", cached);
      // Cleared after the set-up, so the comparison below sees only what UpdateAnimationCache did.
      // For cached 1 and wanted 2 the table gives 4, one flag change; for cached 1 and wanted 3 it
      // gives a removal followed by a load.
      Animations().m_cacheChanges.clear();
      SetDefinitions({{"x", {"anim"}, {wanted}, {0}}});
      core.UpdateAnimationCache();
      std::vector<std::string> expected;
      const std::string w = std::to_string(wanted);
      switch (actions[cached][wanted]) {
        case 1:
          expected = {"cache anim.QPC " + w};
          break;
        case 2:
          expected = {"remove anim.QPC"};
          break;
        case 3:
          expected = {"remove anim.QPC", "cache anim.QPC " + w};
          break;
        case 4:
          expected = {"flags anim.QPC " + w};
          break;
        default:
          break;
      }
      EXPECT_EQ(Animations().m_cacheChanges, expected) << "cached " << cached << " wanted " << wanted;
    }
  }
}

// "walk" is loaded under the one name that opens, with its flags 1. "run" opens under no name and
// is skipped without a fatal error.
TEST_F(XQLogicForChaptersCoreAnimationTest, OnlyFilesThatOpenAreLoaded) {
  openable = {"walk.JOVLIP"};
  SetDefinitions({{"x", {"walk", "run"}, {1, 2}, {0, 0}}});
  core.UpdateAnimationCache();
  EXPECT_EQ(Animations().m_cacheChanges, std::vector<std::string>{"cache walk.JOVLIP 1"});
}

TEST_F(XQLogicForChaptersCoreAnimationTest, DefinitionsThatCannotBeReadSafelyAreRefused) {
  const struct {
    Defs defs;
    const char* message;
  } cases[] = {
      {{"x", {"a", "b"}, {1}, {0, 0}},
       "Object 'x': array 'animation_flags' has 1 elements, fewer than its 2 animation files"},
      {{"x", {"a", "b"}, {1, 1}, {0}},
       "Object 'x': array 'animation_new_flags' has 1 elements, fewer than its 2 animation files"},
      {{"x", {"a", "b"}, {1, 5}, {0, 0}},
       "Object 'x': array 'animation_flags' holds the flags 5 at 1, outside 0..4"},
      {{"x", {"a"}, {-1}, {0}}, "Object 'x': array 'animation_flags' holds the flags -1 at 0, outside 0..4"},
      {{"x", {""}, {1}, {0}}, "Assert failure: (strlen( animFileName ) > 0)"},
  };
  openable = {"a.QPC", "b.QPC"};
  // A refusal must come before any change to the cache. In the {1, 5} case the first entry is
  // valid and a.QPC can be opened, yet nothing may be loaded, because the 5 at index 1 is refused.
  for (const auto& c : cases) {
    SetDefinitions({c.defs});
    Animations().m_cacheChanges.clear();
    EXPECT_EQ(QyFatalTextOf([&] { core.UpdateAnimationCache(); }), c.message);
    EXPECT_TRUE(Animations().m_cacheChanges.empty()) << c.message;
  }
  // A missing scope is an error of its own: the update insists that definitions were loaded, even
  // if they are empty.
  core.GetStateVariables()->RemoveScope(LM_SCOPENAME_ANIM_DEFINITIONS);
  EXPECT_EQ(QyFatalTextOf([&] { core.UpdateAnimationCache(); }),
            "Assert failure: (GetStateVars().ExistsScope( LM_SCOPENAME_ANIM_DEFINITIONS ))");
}

}  // namespace
