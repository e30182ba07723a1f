/*
 * Tests the animation manager against in-memory files and, for tagged projects, against a headless
 * engine reading packages built on the spot. The first fixture covers lookup, limits, eviction,
 * purging, caching modes, file types, lip-sync parsing and restoring a saved entry. The second
 * covers tagged streams, their callbacks and the lifetime of the project they share. Both reach
 * the manager through the test platform, whose file sizes drive the memory totals. Fatal reports
 * are captured as text, so a test can compare the message and carry on.
 */
#include "xq/animation/XQAnimationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/TaggedAnimationBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/animation/XQAnimationKeyed.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// Unsigned 32-bit like the manager's totals, so sizes and totals compare without a sign mismatch.
constexpr std::uint32_t kMiB = 1024 * 1024;

// The base fixture. Each test gets its own platform, and with it a manager that starts empty.
class XQAnimationManagerTest : public ::testing::Test {
 protected:
  XQAnimationManager& Manager() { return m_platform.Animations(); }
  // A cached engine animation of `size` bytes, made at time `time`.
  XQAnimation* Cache(const std::string& name, std::int32_t mode, std::uint32_t size, float time) {
    // The file has to exist before caching, because the manager takes the animation's memory size
    // from it.
    m_platform.AddSizedFile(name, size);
    m_platform.m_time = time;
    Manager().CacheAnimation(name.c_str(), mode);
    // CacheAnimation returns nothing, so the result is looked up; the cached array is searched
    // first, which makes this the cached copy.
    return Manager().FindAnimation(name.c_str());
  }

  ScopedThrowingFatalReporter m_reporter;
  AnimationFilePlatform m_platform;
};

// Shows that a second request in other letter case returns the same object without touching the
// file.
TEST_F(XQAnimationManagerTest, OneLoadPerNameInAnyLetterCase) {
  m_platform.AddFile("talk.JOVLIP", LipSyncWriter(23).PatternKeys(50).Bytes());
  XQAnimation* first = Manager().GetAnimation("talk.JOVLIP");
  ASSERT_NE(first, nullptr);
  // Taken after the first load, so an equal count later proves that neither lookup opened a file.
  const int opens = m_platform.m_opens;
  EXPECT_EQ(Manager().GetAnimation("TALK.jovlip"), first);
  EXPECT_EQ(Manager().FindAnimation("Talk.JovLip"), first);
  EXPECT_EQ(m_platform.m_opens, opens);
  // 50 keys last 2 seconds, which is 25 keys per second; later tests work out their key numbers
  // from this rate.
  EXPECT_FLOAT_EQ(first->GetDuration(), 2.0f);
  EXPECT_EQ(first->m_cacheMode, XQ_ANIMATION_ON_DEMAND);
  // 28 bytes of head plus 50 keys of 23 channels at one byte each: 1178.
  EXPECT_EQ(first->m_memorySize, 28u + 50u * 23u);
  EXPECT_EQ(Manager().GetOnDemandMemory(), 28u + 50u * 23u);
  // -1 stands for never instanced, as opposed to 0 for no longer used.
  EXPECT_EQ(first->m_referencedByInstances, -1);
  EXPECT_EQ(Manager().FindAnimation("other.JOVLIP"), nullptr);
}

// Fills the on-demand array first and then the cached one, which also shows that the two limits
// are independent.
TEST_F(XQAnimationManagerTest, FullArraysEndTheProgram) {
  for (int i = 0; i < 128; ++i)
    ASSERT_NE(Manager().GetAnimation(("a" + std::to_string(i) + ".QPC").c_str()), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { Manager().GetAnimation("one_more.QPC"); }),
            "Loading animation on demand: array maximum limit exceeded 128 - get programmer to increase.");
  EXPECT_NE(Manager().GetAnimation("a5.QPC"), nullptr);  // a loaded one is still found

  // The files have no size set here, because this part is about the number of slots and not the
  // budget.
  for (int i = 0; i < 256; ++i) Manager().CacheAnimation(("c" + std::to_string(i) + ".QPC").c_str(), 1);
  EXPECT_EQ(Manager().GetNumberOfCachedAnimations(), 256u);
  EXPECT_EQ(QyFatalTextOf([&] { Manager().CacheAnimation("one_more.QPC", 1); }),
            "CacheAnimation(): array maximum limit exceeded 256 - get programmer to increase.");
}

// Three cached animations of 11 MiB fit the budget; a fourth of 11 MiB
// evicts exactly one.
TEST_F(XQAnimationManagerTest, EvictionOrderOverModesCountsAndTimes) {
  // One row of starting state, applied to the animation named after its position: c0, c1, c2.
  struct Cached {
    std::int32_t mode;
    std::int32_t count;  // m_referencedByInstances
    float time;
  };
  // evicted is the index of the one animation expected to be gone.
  struct Case {
    const char* what;
    std::vector<Cached> cached;
    int evicted;
  };
  // Each row can be followed through EvictOne. In the second, index 1 beats the older CACHE
  // because it is an unreferenced CACHE ONCE, then index 2 beats index 1 by time, 2 against 3. In
  // the fourth, index 1 wins by time, 4 against 5, and index 2 then wins as unreferenced although
  // it is the newest.
  const Case cases[] = {
      {"least recently used CACHE", {{1, 0, 3}, {1, 0, 1}, {1, 0, 2}}, 1},
      {"unreferenced CACHE ONCE before older CACHE", {{1, 0, 1}, {3, 0, 3}, {3, 0, 2}}, 2},
      {"referenced CACHE ONCE competes by time", {{3, 1, 1}, {1, 0, 2}, {1, 0, 3}}, 0},
      {"never instanced CACHE ONCE competes by time", {{3, -1, 5}, {1, 0, 4}, {3, 0, 6}}, 2},
      {"CACHE LOCK stays", {{2, 0, 0}, {1, 0, 5}, {2, 0, 1}}, 1},
      {"every one locked: the first", {{2, 0, 3}, {2, 0, 1}, {2, 0, 2}}, 0},
      {"ties keep the earlier index", {{1, 0, 2}, {1, 0, 2}, {1, 0, 2}}, 0},
  };
  for (const Case& c : cases) {
    // The names repeat from case to case. Without the purge, CacheAnimation would find the
    // survivors and only change their mode.
    Manager().PurgeAll();
    std::vector<XQAnimation*> animations;
    for (std::size_t i = 0; i < c.cached.size(); ++i) {
      XQAnimation* a = Cache("c" + std::to_string(i) + ".QPC", c.cached[i].mode, 11 * kMiB, c.cached[i].time);
      // Count and time are written directly, so a case can set up any mix without creating
      // instances.
      a->m_referencedByInstances = c.cached[i].count;
      a->m_timeOfLastUse = c.cached[i].time;
      animations.push_back(a);
    }
    m_platform.AddSizedFile("new.QPC", 11 * kMiB);
    // 33 MiB cached plus 11 make 44, over the budget of 35. One eviction leaves 22, and 22 plus 11
    // fit.
    ASSERT_NE(Manager().GetAnimation("new.QPC"), nullptr) << c.what;
    for (std::size_t i = 0; i < c.cached.size(); ++i) {
      const bool present = Manager().FindAnimation(("c" + std::to_string(i) + ".QPC").c_str()) != nullptr;
      EXPECT_EQ(present, static_cast<int>(i) != c.evicted) << c.what << ": animation " << i;
    }
    // The new animation is on demand, so it does not show in the cached total: two of the three 11
    // MiB entries remain.
    EXPECT_EQ(Manager().GetCachedMemory(), 22 * kMiB) << c.what;
    Manager().RemoveAnimation("new.QPC");
  }
}

// A request larger than the whole budget empties the cached array, locked entries included, and
// still fails.
TEST_F(XQAnimationManagerTest, BudgetThatCannotBeMetGivesNone) {
  Cache("locked.QPC", 2, 10 * kMiB, 0);
  // 36 MiB exceeds the 35 MiB budget even with nothing else loaded.
  m_platform.AddSizedFile("huge.QPC", 36 * kMiB);
  EXPECT_EQ(Manager().GetAnimation("huge.QPC"), nullptr);
  // Eviction tried everything cached before giving up.
  EXPECT_EQ(Manager().GetNumberOfCachedAnimations(), 0u);
  EXPECT_EQ(Manager().GetCachedMemory(), 0u);
  // Exactly the budget fits.
  m_platform.AddSizedFile("exact.QPC", 36700160);
  // 36700160 is 35 times 1048576. The limit test is a strict greater-than, so this size is
  // accepted.
  EXPECT_NE(Manager().GetAnimation("exact.QPC"), nullptr);
}

// Follows one animation of each kind through the three states of the count: -1, 1 and 0.
TEST_F(XQAnimationManagerTest, PurgeUnusedKeepsWhatWasNeverPlayed) {
  m_platform.AddFile("lips.JOVLIP", LipSyncWriter(2).PatternKeys(5).Bytes());
  XQAnimation* onDemand = Manager().GetAnimation("lips.JOVLIP");
  XQAnimation* once = Cache("once.QPC", 3, 100, 0);
  XQAnimation* cache = Cache("cache.QPC", 1, 100, 0);
  Manager().Update(0.1f);
  // Never instanced (count -1): all stay.
  EXPECT_EQ(Manager().FindAnimation("lips.JOVLIP"), onDemand);
  EXPECT_EQ(Manager().FindAnimation("once.QPC"), once);

  // The first instance takes the count from -1 to 1, not to 0, as the check below shows.
  std::unique_ptr<XQAnimationInstance> a(onDemand->CreateInstance(nullptr));
  std::unique_ptr<XQAnimationInstance> b(once->CreateInstance(nullptr));
  std::unique_ptr<XQAnimationInstance> c(cache->CreateInstance(nullptr));
  EXPECT_EQ(onDemand->m_referencedByInstances, 1);
  // With a count of 1 on each, the purge has nothing to take.
  Manager().Update(0.1f);
  EXPECT_EQ(Manager().GetNumberOfOnDemandAnimations(), 1u);
  EXPECT_EQ(Manager().GetNumberOfCachedAnimations(), 2u);
  // Destroying the instances brings the counts down to 0, which makes the on-demand and the CACHE
  // ONCE animation eligible.
  a.reset();
  b.reset();
  c.reset();
  // Read before the next Update, which deletes this animation and leaves the pointers once and
  // onDemand dangling.
  EXPECT_EQ(once->m_referencedByInstances, 0);
  Manager().Update(0.1f);
  EXPECT_EQ(Manager().FindAnimation("lips.JOVLIP"), nullptr);
  EXPECT_EQ(Manager().FindAnimation("once.QPC"), nullptr);
  // Plain CACHE survives a count of 0; it goes only by eviction or removal.
  EXPECT_EQ(Manager().FindAnimation("cache.QPC"), cache);
  EXPECT_EQ(Manager().GetOnDemandMemory(), 0u);
  EXPECT_EQ(Manager().GetCachedMemory(), 100u);
}

// Walks one name through both arrays: on demand, cached beside it, mode changed, refused, then
// removed twice.
TEST_F(XQAnimationManagerTest, CachingModesAndTheIndependentCopy) {
  m_platform.AddSizedFile("walk.QPC", 1000);
  XQAnimation* onDemand = Manager().GetAnimation("walk.QPC");
  Manager().CacheAnimation("walk.QPC", 0);  // on demand caches nothing
  EXPECT_EQ(Manager().GetNumberOfCachedAnimations(), 0u);
  EXPECT_EQ(Manager().GetAnimationFlags("walk.QPC"), 0);

  Manager().CacheAnimation("walk.QPC", 1);
  XQAnimation* cached = Manager().FindAnimation("walk.QPC");
  EXPECT_NE(cached, onDemand);  // loaded a second time: the cached copy is found first
  EXPECT_EQ(Manager().GetCachedMemory(), 1000u);
  // Both copies are charged, so the same 1000-byte file counts twice against the budget.
  EXPECT_EQ(Manager().GetOnDemandMemory(), 1000u);
  Manager().CacheAnimation("walk.QPC", 2);  // only changes the mode
  EXPECT_EQ(Manager().GetAnimationFlags("walk.QPC"), 2);
  EXPECT_EQ(Manager().FindAnimation("walk.QPC"), cached);
  // Mode 0 on a cached name takes the mode-change path, so the message comes from
  // SetAnimationFlags although CacheAnimation was called.
  EXPECT_EQ(
      QyFatalTextOf([&] { Manager().CacheAnimation("walk.QPC", 0); }),
      "SetAnimationFlags(walk.QPC) cannot change a cached animation to ON DEMAND - please purge animation.");
  // The refusal leaves the earlier mode in place.
  EXPECT_EQ(Manager().GetAnimationFlags("walk.QPC"), 2);

  // Removing takes the cached copy first, then the on-demand one.
  Manager().RemoveAnimation("walk.QPC");
  EXPECT_EQ(Manager().FindAnimation("walk.QPC"), onDemand);
  Manager().RemoveAnimation("walk.QPC");
  EXPECT_EQ(Manager().FindAnimation("walk.QPC"), nullptr);
  Manager().RemoveAnimation("walk.QPC");
  // The third removal finds nothing and must not disturb the totals, which are back to 0.
  EXPECT_EQ(Manager().GetCachedMemory() + Manager().GetOnDemandMemory(), 0u);
  EXPECT_STREQ(XQAnimationManager::GetFlagsName(3), "CACHE ONCE");
}

// Checks the accepted extensions in mixed letter case and the exact text for the refused ones.
TEST_F(XQAnimationManagerTest, FileTypesByExtension) {
  struct Case {
    const char* name;
    XQAnimationFileType type;
    // Empty when the name is expected to be accepted.
    const char* fatal;
  };
  // The third name has its only dot in the directory part, so the reported extension is empty.
  // ".JOVLIPS" is one character longer than the known extension, and ".WAV" appears in capitals
  // because the message is built after the conversion to upper case.
  const Case cases[] = {
      {"data|anims\\walk.qpc", XQ_ANIMATION_FILE_QY, ""},
      {"talk.JovLip", XQ_ANIMATION_FILE_LIPSYNC, ""},
      {"dir.qpc\\walk", XQ_ANIMATION_FILE_LIPSYNC,
       "InternalGetAnimationType -- failed to identify file type for \"dir.qpc\\walk\". Unknown extension "
       "\"\"."},
      {"walk.JOVLIPS", XQ_ANIMATION_FILE_LIPSYNC,
       "InternalGetAnimationType -- failed to identify file type for \"walk.JOVLIPS\". Unknown extension "
       "\".JOVLIPS\"."},
      {"walk.wav", XQ_ANIMATION_FILE_LIPSYNC,
       "InternalGetAnimationType -- failed to identify file type for \"walk.wav\". Unknown extension "
       "\".WAV\"."},
  };
  for (const Case& c : cases) {
    XQAnimationFileType type = XQ_ANIMATION_FILE_QY;
    const std::string text = QyFatalTextOf([&] { type = Manager().InternalGetAnimationType(c.name); });
    EXPECT_EQ(text, c.fatal) << c.name;
    // The type is compared only when there was no fatal report; after one, the assignment in the
    // lambda may not have happened.
    if (text.empty()) {
      EXPECT_EQ(type, c.type) << c.name;
    }
  }
}

// Each bad file must give null, a debug line naming it and no entry in the on-demand array.
TEST_F(XQAnimationManagerTest, MalformedLipSyncFilesLoadNothing) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Kept apart from the bytes so that a file can claim more than it holds.
    std::uint32_t reportedSize;
  };
  const std::vector<std::uint8_t> good = LipSyncWriter(23).PatternKeys(4).Bytes();
  // The head is 28 bytes, so 27 is one short of it, and 28 + 4 * 23 - 1 lacks the last key byte. 4
  // times 0x40000000 is 2^32, which would wrap to 0 in 32 bits and make a bare head look complete.
  // 4097 channels is one over the accepted 4096. The last file holds 120 bytes but reports 130.
  const Case cases[] = {
      {"shorter than its head", std::vector<std::uint8_t>(good.begin(), good.begin() + 27), 27},
      {"keys beyond the file", LipSyncWriter(23).PatternKeys(4).CutShort(1).Bytes(), 28 + 4 * 23 - 1},
      {"keys times channels past 32 bits", LipSyncWriter(4).StoredCounts(4, 0x40000000u).Bytes(), 28},
      {"too many channels", LipSyncWriter(4097).StoredCounts(4097, 0).Bytes(), 28},
      {"a short read", good, static_cast<std::uint32_t>(good.size()) + 10},
  };
  for (const Case& c : cases) {
    // A new platform for each case, so the text searched below cannot come from an earlier one.
    TestPlatform headless;
    platform::CurrentPlatformScope scope(headless);
    // Written straight into the file table, because the reported size has to differ from the real
    // one in the last case.
    m_platform.m_files["bad.JOVLIP"] = AnimationFilePlatform::File{c.bytes, c.reportedSize};
    EXPECT_EQ(Manager().GetAnimation("bad.JOVLIP"), nullptr) << c.what;
    // The quotes are part of the search, as ReportLipSync puts the name between them.
    EXPECT_NE(static_cast<TestDebugOutput&>(headless.debugOutput()).text().find("\"bad.JOVLIP\""),
              std::string::npos)
        << c.what;
    EXPECT_EQ(Manager().GetNumberOfOnDemandAnimations(), 0u) << c.what;
  }
  // No keys and up to 4,096 channels is a file of 28 bytes.
  m_platform.AddFile("empty.JOVLIP", LipSyncWriter(4096).Bytes());
  auto* empty = static_cast<XQAnimationKeyed*>(Manager().GetAnimation("empty.JOVLIP"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetChannelCount(), 4096u);
  EXPECT_EQ(empty->GetDuration(), 0.0f);
  // A file that does not exist gives null as well, by way of the failed Open.
  EXPECT_EQ(Manager().GetAnimation("missing.JOVLIP"), nullptr);
}

// Removal and purging must not pull an animation from under a playing instance.
TEST_F(XQAnimationManagerTest, AnAnimationStillPlayingIsDeletedWhenItsLastInstanceEnds) {
  m_platform.AddFile("lips.JOVLIP", LipSyncWriter(3).PatternKeys(10).Bytes());
  XQAnimation* lips = Manager().GetAnimation("lips.JOVLIP");
  std::unique_ptr<XQAnimationInstance> playing(lips->CreateInstance(nullptr));
  Manager().RemoveAnimation("lips.JOVLIP");
  // Out of the arrays and totals at once...
  EXPECT_EQ(Manager().FindAnimation("lips.JOVLIP"), nullptr);
  EXPECT_EQ(Manager().GetOnDemandMemory(), 0u);
  // ...yet still there for the instance, which goes on playing.
  playing->Update(0.1f);
  EXPECT_EQ(static_cast<XQAnimationInstanceKeyed*>(playing.get())->GetWeights()[0],
            LipSyncWriter::PatternByte(2, 0) / 255.0f);
  playing.reset();  // the animation goes with it (ASan reports a leak or a reuse)

  // The name is no longer registered, so this is a new load and not the animation removed above.
  XQAnimation* again = Manager().GetAnimation("lips.JOVLIP");
  std::unique_ptr<XQAnimationInstance> held(again->CreateInstance(nullptr));
  // The same promise for PurgeAll: held keeps its animation, whose 10 keys still last 0.4 seconds.
  Manager().PurgeAll();
  EXPECT_EQ(held->GetAnimation(), again);
  EXPECT_FLOAT_EQ(held->GetAnimation()->GetDuration(), 0.4f);
}

// A saved lip-sync entry must come back even though nothing has loaded its file beforehand.
TEST_F(XQAnimationManagerTest, RestoringALipSyncEntryLoadsTheFileItself) {
  m_platform.AddFile("talk.JOVLIP", LipSyncWriter(3).PatternKeys(25).Bytes());
  XQAnimationControllerSkeleton saved(nullptr, 1);
  saved.AddAnimation("talk.JOVLIP", 0.0f, false);
  saved.Update(0.5f);
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ANIMCTRL");
  // The image is taken before the entries are removed, so it still holds the playing state at 0.5
  // seconds.
  XQSaveGameImage image(save);
  // The entries go first so that they no longer hold the animation when PurgeAll lets go of it.
  saved.RemoveAllEntries();
  Manager().PurgeAll();

  XQAnimationControllerSkeleton loaded(nullptr, 1);
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number),
            XQSaveItems::kLoadOk);
  auto* instance = static_cast<XQAnimationInstanceKeyed*>(loaded.GetInstance(1));
  ASSERT_NE(instance, nullptr);
  // The restored instance uses the animation registered with the manager, not a private copy.
  EXPECT_EQ(instance->GetAnimation(), Manager().FindAnimation("talk.JOVLIP"));
  EXPECT_FLOAT_EQ(instance->m_currentTime, 0.5f);
  // 0.5 seconds at 25 keys per second is position 12.5, so key 12 is expected, here in channel 1.
  EXPECT_EQ(instance->GetWeights()[1], LipSyncWriter::PatternByte(12, 1) / 255.0f);
}

// Tagged projects loaded by the running engine from a pack.
class XQAnimationManagerTaggedTest : public ::testing::Test {
 protected:
  // The name asked for. Registered names are built from this exact spelling, while lookups ignore
  // letter case.
  static constexpr const char* kFile = "Data\\cut01.QPC";

  XQAnimationManagerTaggedTest() {
    m_engine.App().GetBasePath(1) = "C:\\Prep";
    m_engine.App().GetBasePath(2) = "Data";
    m_engine.App().InitManagers();  // the managers list the classes a package holds
    // The lists are static and keep their content between tests, so each test starts by clearing
    // them.
    ms_tags.clear();
    ms_cameras.clear();
  }
  XQAnimationManager& Manager() { return m_platform.Animations(); }
  // The manager takes plain function pointers, which is why the callbacks and the lists they fill
  // are static.
  static void OnTag(const char* name, const char* tag, XQLogicObject* /*logicObject*/) {
    ms_tags.push_back(std::string(name) + " " + tag);
  }
  static void OnCamera(QyNodePtr definition) { ms_cameras.push_back(std::move(definition)); }

  ScopedThrowingFatalReporter m_reporter;
  // Declared before the platform and therefore destroyed after it, so the engine is still there
  // while the manager's animations release their definitions.
  HeadlessEngine m_engine;
  AnimationFilePlatform m_platform;
  static std::vector<std::string> ms_tags;
  static std::vector<QyNodePtr> ms_cameras;
};

std::vector<std::string> XQAnimationManagerTaggedTest::ms_tags;
std::vector<QyNodePtr> XQAnimationManagerTaggedTest::ms_cameras;

// Four definitions cover the mix of tagged, untagged and camera-only content in one file.
TEST_F(XQAnimationManagerTaggedTest, OneAnimationPerTaggedStreamSharingTheFile) {
  TaggedAnimationBuilder()
      .Add({"wave"})
      .Add({std::nullopt})                // "NoTag": counted in the share, not registered
      .Add({"pan", true, true})           // an animator with a stream and a camera
      .Add({std::nullopt, false, false})  // a lone camera
      .Install("Data\\cut01");
  // The size is set apart from the package contents, and 9001 is chosen so that the division by 3
  // leaves a remainder.
  m_platform.AddSizedFile(kFile, 9001);
  Manager().SetCameraAnimatorCallback(&OnCamera);
  Manager().LoadTaggedAnimations(kFile, &OnTag, nullptr);

  ASSERT_EQ(Manager().GetNumberOfOnDemandAnimations(), 2u);
  // The lookup differs in letter case from the registered name, in both the file and the tag part.
  auto* wave = static_cast<XQAnimationQy*>(Manager().FindAnimation("data\\CUT01.qpc$WAVE"));
  ASSERT_NE(wave, nullptr);
  EXPECT_STREQ(wave->GetName(), "Data\\cut01.QPC$wave");
  EXPECT_TRUE(wave->IsValid());
  EXPECT_EQ(wave->m_memorySize, 3000u);  // 9001 / 3 streams
  // Two registered shares of 3000. The untagged stream's share is not charged to anything.
  EXPECT_EQ(Manager().GetOnDemandMemory(), 6000u);
  // The callbacks arrive in the order of the definitions in the file.
  EXPECT_EQ(ms_tags, (std::vector<std::string>{"Data\\cut01.QPC$wave wave", "Data\\cut01.QPC$pan pan"}));
  // Only the camera under an animator is reported; the lone camera has no animator as its parent.
  ASSERT_EQ(ms_cameras.size(), 1u);
  EXPECT_NE(dynamic_cast<QyDefAnimatorNode*>(ms_cameras[0].Get()), nullptr);

  // Loading the project again builds nothing new; the callbacks run again.
  Manager().LoadTaggedAnimations(kFile, &OnTag, nullptr);
  EXPECT_EQ(Manager().GetNumberOfOnDemandAnimations(), 2u);
  EXPECT_EQ(Manager().FindAnimation(wave->GetName()), wave);
  EXPECT_EQ(ms_tags.size(), 4u);
  // The animator still has no instance, so it is reported a second time.
  EXPECT_EQ(ms_cameras.size(), 2u);
  // The static list would otherwise keep its references after the engine of this test is gone.
  ms_cameras.clear();

  // A file without streams registers nothing and divides by nothing.
  Manager().LoadTaggedAnimations("Data\\missing.QPC", &OnTag, nullptr);
  EXPECT_EQ(Manager().GetNumberOfOnDemandAnimations(), 2u);
}

// Here the package is found through the project document and not under the requested name.
TEST_F(XQAnimationManagerTaggedTest, AnEventsProjectBesideTheFileNamesThePackageToUse) {
  // The package lies elsewhere: only the project beside the file (its
  // resolved path ".\Data\cut01.QPC" with the extension ".qvp") leads to it.
  TaggedAnimationBuilder().Add({"wave"}).Add({"bow"}).Install("Data\\Events\\cut01data");
  const std::string project =
      ProjectDocument(ProjectElement("DeQFIM:QMDF", TextElement("Name", "Data\\Events\\cut01data")));
  // The entry lies under the first base path set in the fixture and spells its extension "Qvp",
  // while the project is named with "qvp", so the match has to ignore letter case.
  QyPackFileManager::Get().AddPack(
      QyString("events"), new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\cut01.Qvp", project).Build()));
  m_platform.AddSizedFile(kFile, 100);
  Manager().LoadTaggedAnimations(kFile, &OnTag, nullptr);

  EXPECT_EQ(ms_tags, (std::vector<std::string>{"Data\\cut01.QPC$wave wave", "Data\\cut01.QPC$bow bow"}));
  auto* wave = static_cast<XQAnimationQy*>(Manager().FindAnimation("Data\\cut01.QPC$wave"));
  ASSERT_NE(wave, nullptr);
  EXPECT_TRUE(wave->IsValid());
  ASSERT_NE(wave->GetProject(), nullptr);
  // The project is named after the requested file, while the file below carries the name given
  // inside the project.
  EXPECT_STREQ(wave->GetProject()->GetName(), ".\\Data\\cut01.qvp");
  ASSERT_NE(wave->GetFile(), nullptr);
  EXPECT_STREQ(wave->GetFile()->GetName(), "Data\\Events\\cut01data");
  EXPECT_EQ(wave->m_memorySize, 50u);  // 100 / 2 streams
}

// Restoring 200 entries passes the same file to the manager repeatedly, and the two tags must
// still be registered only once.
TEST_F(XQAnimationManagerTaggedTest, RestoringManyEntriesOfOneFileRegistersItsTagsOnce) {
  TaggedAnimationBuilder().Add({"wave"}).Add({"bow"}).Install("Data\\cut01");
  m_platform.AddSizedFile(kFile, 100);
  // Both callbacks are null here, which the manager accepts.
  Manager().LoadTaggedAnimations(kFile, nullptr, nullptr);
  XQAnimation* wave = Manager().FindAnimation("Data\\cut01.QPC$wave");
  ASSERT_NE(wave, nullptr);
  XQAnimationControllerSkeleton saved(nullptr, 200);
  for (int i = 0; i < 200; ++i) {
    XQAnimationControllerEntry* entry = saved.NewEntry();
    // All entries point to one animation, so every saved record names the same file and tag.
    entry->m_animation = wave;
    saved.AddEntry(entry);
  }
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ANIMCTRL");
  XQSaveGameImage image(save);

  XQAnimationControllerSkeleton loaded(nullptr, 200);
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(Manager().GetNumberOfOnDemandAnimations(), 2u);
  EXPECT_EQ(loaded.GetEntry(199)->m_animation, wave);
  // 200 entries in saved and 200 in loaded each hold the animation, which also proves that they
  // share one object.
  EXPECT_EQ(wave->GetHolds(), 400);
}

TEST_F(XQAnimationManagerTaggedTest, AnEventsProjectLeavesItsManagersListWithTheLastAnimationLoadedFromIt) {
  // Each load of the file reads its events project again: a project left on
  // the project manager's list stayed alive after its animations went, one
  // more with each load.
  TaggedAnimationBuilder().Add({"wave"}).Add({"bow"}).Install("Data\\Events\\cut01data");
  const std::string project =
      ProjectDocument(ProjectElement("DeQFIM:QMDF", TextElement("Name", "Data\\Events\\cut01data")));
  QyPackFileManager::Get().AddPack(
      QyString("events"), new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\cut01.Qvp", project).Build()));
  m_platform.AddSizedFile(kFile, 100);
  QyProjectManager* projects = QyProjectManager::Find();
  ASSERT_NE(projects, nullptr);
  // Counts by walking the project manager's list, so a project left behind shows up as a higher
  // number.
  const auto listed = [&] {
    int count = 0;
    for (QyDefNode* node = projects->GetFirstDefNode(); node; node = node->GetNextNode()) ++count;
    return count;
  };
  const int before = listed();
  // Three rounds, because a project left on the list would add one with each load.
  for (int load = 0; load < 3; ++load) {
    Manager().LoadTaggedAnimations(kFile, &OnTag, nullptr);
    auto* wave = static_cast<XQAnimationQy*>(Manager().FindAnimation("Data\\cut01.QPC$wave"));
    ASSERT_NE(wave, nullptr);
    // An extra reference keeps the project readable after both animations are gone, so its count
    // can be checked at the end.
    const QyNodePtr held(wave->GetProject());
    ASSERT_NE(held.Get(), nullptr);
    // Two animations from one file add a single project to the list.
    EXPECT_EQ(listed(), before + 1) << load;
    // The first animation to go leaves the project to the other.
    Manager().RemoveAnimation("Data\\cut01.QPC$wave");
    auto* bow = static_cast<XQAnimationQy*>(Manager().FindAnimation("Data\\cut01.QPC$bow"));
    ASSERT_NE(bow, nullptr);
    // The second animation uses the same project, so removing the first must leave it in place.
    EXPECT_EQ(bow->GetProject(), held.Get());
    Manager().RemoveAnimation("Data\\cut01.QPC$bow");
    EXPECT_EQ(Manager().GetNumberOfOnDemandAnimations(), 0u);
    // With its last animation gone the project is off the list, even though held still keeps the
    // object alive.
    EXPECT_EQ(listed(), before) << load;
    EXPECT_EQ(held->GetRefCount(), 1) << "ours alone";
  }
}

}  // namespace
