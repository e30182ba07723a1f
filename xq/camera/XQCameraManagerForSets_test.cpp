/*
 * Checks a set's camera manager in two parts: how its state goes into a saved game and comes back,
 * and how it places the engine camera from one update to the next. The saving tests fill a manager
 * with marked values, save it, compare the raw bytes at fixed offsets and load them into a second
 * manager; the bad-input fixture patches those bytes first. The placement tests build a small set
 * in memory, choose a camera volume through the sector override, call Update with known time steps
 * and compare the camera's frame with values worked out by hand. Both parts need the object
 * manager attached before a load or an update, because animations, transitions and cameras are
 * looked up in its set.
 */
#include "xq/camera/XQCameraManagerForSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyFatal.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/camera/XQCameraNonTrackerData.h"
#include "xq/camera/XQCameraStaticData.h"
#include "xq/camera/XQCameraStdData.h"
#include "xq/camera/XQCameraTransitionData.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQFrame.h"
#include "xq/objectmanager/XQObjectForSets.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

// The set camera manager with the game's one operation left to it.
class Manager : public XQCameraManagerForSets {
 public:
  // Stands in for the operation the base class leaves pure virtual. The odd answer 7 lets a test
  // see that StartCameraAnimation hands this very result back, and the counter shows that it was
  // called once.
  std::int32_t ClearTarget() override {
    ++clears;
    return 7;
  }
  int clears = 0;
};

// Appends the low byte first, whatever the host's byte order: 0x20001 becomes 01 00 02 00.
void PutU32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies the bit pattern through memcpy, so the float's exact bits are written without a numeric
// conversion, NaN included.
void PutFloat(Bytes& bytes, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  PutU32(bytes, bits);
}

// A blend from one camera index to another; the indices must be below the camera count given to
// CameraTrack, as they address its table directly.
struct Transition {
  int from;
  int to;
  float time;
};

// A camera-track file with a record per transition, behind the table.
Bytes CameraTrack(std::uint32_t numCameras, const std::vector<Transition>& transitions) {
  // Eight tag bytes, two zero words and the camera count put the start of the table at byte 20.
  Bytes bytes{'j', 'o', 'v', 'c', 'a', 'm', 't', 'r'};
  PutU32(bytes, 0);
  PutU32(bytes, 0);
  PutU32(bytes, numCameras);
  const std::size_t table = bytes.size();
  // One word per ordered pair of cameras, zero for pairs without a record. Four cameras take 4 *
  // 16 = 64 bytes, so the first record lands at byte 84.
  bytes.resize(table + 4 * numCameras * numCameras, 0);
  for (const Transition& t : transitions) {
    // Rows are the camera left, columns the camera entered. For 2 -> 1 among four cameras this is
    // word 9, at byte 20 + 36 = 56.
    const std::size_t entry = table + 4 * (static_cast<std::size_t>(t.from) * numCameras + t.to);
    // The distance counts from the table entry itself, not from the start of the file, and must be
    // taken before the record is appended: for 2 -> 1 it is 84 - 56 = 28, for the 0 -> 0 record
    // that follows at byte 88 it is 88 - 20 = 68.
    const std::uint32_t distance = static_cast<std::uint32_t>(bytes.size() - entry);
    for (int i = 0; i < 4; ++i) bytes[entry + i] = static_cast<std::uint8_t>(distance >> (8 * i));
    PutFloat(bytes, t.time);
  }
  return bytes;
}

// A logic with processes 0 to 2 and two camera animations, and a set of four
// cameras with transitions 2 -> 1 and 0 -> 0.
class XQCameraManagerSaveTest : public ::testing::Test {
 protected:
  XQCameraManagerSaveTest() {
    m_logic.Core().AddProcess();
    m_logic.Core().AddProcess();
    m_logic.Core().AddProcess();
    m_animA = &m_logic.Core().AddCameraAnimation("CAMERAANIM_A");
    m_animB = &m_logic.Core().AddCameraAnimation("CAMERAANIM_B");
    // The two pairs are chosen for their codes: 2 -> 1 packs to 0x20001, while 0 -> 0 packs to 0,
    // the same code as having no transition.
    const Bytes track = CameraTrack(4, {{2, 1, 1.5f}, {0, 0, 0.25f}});
    EXPECT_TRUE(m_objects.LoadCameraTrack(track));
  }

  // Gives the saved fields values that differ from their defaults, most of them numbered upwards,
  // so that a field left out, swapped or written at the wrong offset shows up in the layout and
  // round-trip tests. A new saved field should get its own value here too.
  void Fill(Manager& m) {
    m.SetObjectManager(&m_objects);
    m.m_cameraChangedLastUpdate = 7;
    // The speech camera's id, in keeping with the CT_SPEECH type set below.
    m.m_lastCamDefIdx = -3;
    m.m_cameraRailDistance = 0.75f;
    m.m_explicitTraData.time = 2.5f;
    m.m_explicitTraNextUpdate = true;
    m.m_animState = Manager::AS_PLAYING;
    // The second animation rather than the first, so a lookup that merely took the first entry
    // would be noticed.
    m.m_currentCameraAnimation = m_animB;
    m.m_currentCameraAnimationTime = 4.5f;
    m.m_cameraType = Manager::CT_SPEECH;
    m.m_internalStaticCamera.sd.type = 2;
    m.m_internalStaticCamera.sd.position = XQVector3(10, 11, 12);
    m.m_internalStaticCamera.sd.hfov = 13;
    m.m_internalStaticCamera.ntd = XQCameraNonTrackerData{14, 15, 16};
    m.m_shakeIsShaking = 9;
    m.m_shakeIntensity = 20;
    m.m_shakeTimeLeft = 21;
    m.m_shakeFadeIn = 22;
    m.m_shakeFadeOut = 23;
    m.m_shakeCurrentFade = 24;
    m.m_tra = true;
    m.m_traTime = 25;
    // Numbered(100) fills the sixteen floats with 100 to 115 in storage order, which makes pos.z,
    // the fifteenth, 114.
    m.m_traStartCamState.mtx = Numbered(100);
    m.m_traStartCamState.hfov = 26;
    m.m_traStartCamQuat = XQQuat(XQVector3(27, 28, 29), 30);
    m.m_traPrevOrient = XQEuler(31, 32, 33);
    // The object is saved by its id, so it has to be one the logic can find again on loading; id 2
    // is the last of the three processes the fixture adds.
    m.m_spObjs[0].obj = dynamic_cast<XQLogicForChaptersForSetsObject*>(m_logic.Core().GetLogicObjectById(2));
    m.m_spObjs[0].boneIdx = 34;
    m.m_spObjs[0].pos = XQVector3(35, 36, 37);
    m.m_spObjs[0].gotPos = true;
    m.m_spObjs[1].boneIdx = -1;
    m.m_spObjs[1].gotPos = true;  // its position was taken before the object went
    m.m_spHeadBoneYOffset = 40;
    m.m_spT = 41;
    m.m_spRelPan = 42;
    m.m_spRelTilt = 43;
    m.m_spDist = 44;
    m.m_spFocalLen = 45;
    m.m_curCamState.mtx = Numbered(200);
    m.m_curCamState.hfov = 46;
    m.m_forceFocusPoint = true;
    m.m_focusPoint = XQVector3(47, 48, 49);
    m.m_disableXQCamera = 1;
    m.m_returnToCameraFromCS = true;
    // Points into the object manager's own table, since saving can turn just such an entry, the
    // explicit transition or null into a code.
    m.m_traData = m_objects.GetCameraTransition(2, 1);
  }

  // Saves the manager into a "CAMMGR__" chunk; returns its number.
  std::uint32_t SaveManager(XQSaveGame& save, Manager& m) {
    // Writing the manager's fields also adds the CAMANIM_ chunk, so in a new save the number
    // returned here is 2 and not 1.
    return Save(save, m.GetSaveItems(), &m, Manager::GetSaveId());
  }

  int LoadManager(const XQSaveGameImage& image, Manager& m, std::uint32_t number) {
    // Has to come before the load: the animation's name and the transition's code are resolved
    // against this object manager's set while the record is read.
    m.SetObjectManager(&m_objects);
    return Load(image, m.GetSaveItems(), &m, Manager::GetSaveId(), number);
  }

  FakeLogic m_logic{1};
  XQObjectManagerForSets m_objects;
  // The records belong to the logic; the tests compare their addresses, because a load must find
  // the set's own record again.
  const XQCameraAnimationData* m_animA = nullptr;
  const XQCameraAnimationData* m_animB = nullptr;
};

// Pins the sizes that saved games depend on. They add up from the parts: 64 + 4 for a camera
// state, 4 + 4 + 12 + 4 for a speech object, 20 + 12 for the static camera.
TEST_F(XQCameraManagerSaveTest, RecordSizesOfEveryList) {
  Manager manager;
  EXPECT_EQ(XQCameraTransitionData::GetSaveItems().TotalBytes(), 4u);
  EXPECT_EQ(XQCameraStdData::GetSaveItems().TotalBytes(), 20u);
  EXPECT_EQ(XQCameraNonTrackerData::GetSaveItems().TotalBytes(), 12u);
  EXPECT_EQ(XQCameraStaticData::GetSaveItems().TotalBytes(), 32u);
  EXPECT_EQ(Manager::CameraState::GetSaveItems().TotalBytes(), 68u);
  EXPECT_EQ(Manager::SpObj::GetSaveItems().TotalBytes(), 24u);
  // The qualified call skips the override and gives the base's list, whose 4 bytes are part of the
  // 364.
  EXPECT_EQ(manager.XQCameraManager::GetSaveItems().TotalBytes(), 4u);
  EXPECT_EQ(manager.GetSaveItems().TotalBytes(), 364u);
  EXPECT_EQ(manager.GetSaveItems().GetParent(), &manager.XQCameraManager::GetSaveItems());
}

// Fixes the byte offset of the fields, so a change in the order or width of the list fails here
// even if saving and loading still agree with each other.
TEST_F(XQCameraManagerSaveTest, RecordLayoutAndAnimationChunk) {
  Manager manager;
  Fill(manager);
  XQSaveGame save(1);
  const std::uint32_t number = SaveManager(save, manager);
  const XQSaveGameImage image(save);
  // The animation's chunk comes first because it is added while the manager's own record is still
  // being written; the record then stores its number.
  EXPECT_EQ(Idents(image), (std::vector<std::string>{"CAMANIM_", "CAMMGR__"}));

  const Bytes d = Data(image, number);
  ASSERT_EQ(d.size(), 364u);
  EXPECT_EQ(U32At(d, 0), 7u);
  EXPECT_EQ(U32At(d, 4), static_cast<std::uint32_t>(-3));
  EXPECT_EQ(FloatAt(d, 8), 0.75f);
  // The explicit transition is a nested record of a single float, so the flag after it follows at
  // 16.
  EXPECT_EQ(FloatAt(d, 12), 2.5f);
  EXPECT_EQ(U32At(d, 16), 1u);
  EXPECT_EQ(U32At(d, 20), 2u);
  EXPECT_EQ(U32At(d, 24), 1u);  // the "CAMANIM_" chunk's number
  EXPECT_EQ(FloatAt(d, 28), 4.5f);
  EXPECT_EQ(U32At(d, 32), 3u);
  // The static camera fills bytes 36 to 67: type at 36, position at 40, field of view at 52, then
  // the three floats from 56 on.
  EXPECT_EQ(U32At(d, 36), 2u);
  EXPECT_EQ(FloatAt(d, 40), 10.0f);
  EXPECT_EQ(FloatAt(d, 52), 13.0f);
  EXPECT_EQ(FloatAt(d, 56), 14.0f);
  EXPECT_EQ(FloatAt(d, 64), 16.0f);
  EXPECT_EQ(U32At(d, 68), 9u);
  EXPECT_EQ(FloatAt(d, 72), 20.0f);
  EXPECT_EQ(FloatAt(d, 88), 24.0f);
  EXPECT_EQ(U32At(d, 92), 1u);
  EXPECT_EQ(FloatAt(d, 96), 25.0f);
  EXPECT_EQ(FloatAt(d, 100), 100.0f);
  // Last of the sixteen floats of the start transform: 100 + 15 * 4 = 160, with the value 115.
  EXPECT_EQ(FloatAt(d, 160), 115.0f);
  EXPECT_EQ(FloatAt(d, 164), 26.0f);
  // The quaternion is stored vector first and scalar last, so 27, 28, 29 stand at 168 to 179 and
  // 30 at 180.
  EXPECT_EQ(FloatAt(d, 168), 27.0f);
  EXPECT_EQ(FloatAt(d, 180), 30.0f);
  EXPECT_EQ(FloatAt(d, 184), 31.0f);
  EXPECT_EQ(FloatAt(d, 192), 33.0f);
  EXPECT_EQ(U32At(d, 196), 2u);  // speech object 0 by its logic object's id
  EXPECT_EQ(U32At(d, 200), 34u);
  EXPECT_EQ(FloatAt(d, 204), 35.0f);
  // A speech object's gotPos lies 20 bytes into its 24-byte record: 196 + 20 = 216 here and 220 +
  // 20 = 240 for the second.
  EXPECT_EQ(U32At(d, 216), 1u);
  EXPECT_EQ(U32At(d, 220), 0xFFFFFFFFu);  // speech object 1: none
  EXPECT_EQ(U32At(d, 224), static_cast<std::uint32_t>(-1));
  EXPECT_EQ(U32At(d, 240), 1u);
  EXPECT_EQ(FloatAt(d, 244), 40.0f);
  EXPECT_EQ(FloatAt(d, 264), 45.0f);
  EXPECT_EQ(FloatAt(d, 268), 200.0f);
  EXPECT_EQ(FloatAt(d, 332), 46.0f);
  EXPECT_EQ(U32At(d, 336), 1u);
  EXPECT_EQ(FloatAt(d, 340), 47.0f);
  EXPECT_EQ(FloatAt(d, 348), 49.0f);
  EXPECT_EQ(U32At(d, 352), 1u);
  EXPECT_EQ(U32At(d, 356), 1u);
  EXPECT_EQ(U32At(d, 360), 0x20001u);  // transition from camera 2 to camera 1

  const XQSaveGameChunkHeader* anim = Chunk(image, 1);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetInstance(), 0u);
  EXPECT_EQ(anim->GetVersion(), 0u);
  const Bytes animData = Data(image, 1);
  ASSERT_EQ(animData.size(), 4u);
  // The chunk's data are an offset into its own string table, not the text, so the name has to be
  // read through the chunk's header.
  EXPECT_STREQ(anim->GetString(U32At(animData, 0)), "CAMERAANIM_B");
}

// Loads into a second manager that starts from the defaults, so the values checked can come from
// nowhere but the saved record.
TEST_F(XQCameraManagerSaveTest, RoundTripIntoFreshManager) {
  Manager manager;
  Fill(manager);
  XQSaveGame save(1);
  const std::uint32_t number = SaveManager(save, manager);
  const XQSaveGameImage image(save);

  Manager loaded;
  ASSERT_EQ(LoadManager(image, loaded, number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_cameraChangedLastUpdate, 7u);
  EXPECT_EQ(loaded.m_lastCamDefIdx, -3);
  EXPECT_EQ(loaded.m_explicitTraData.time, 2.5f);
  EXPECT_TRUE(loaded.m_explicitTraNextUpdate);
  EXPECT_EQ(loaded.m_animState, Manager::AS_PLAYING);
  EXPECT_EQ(loaded.m_currentCameraAnimation, m_animB);
  EXPECT_EQ(loaded.m_currentCameraAnimationTime, 4.5f);
  EXPECT_EQ(loaded.m_cameraType, Manager::CT_SPEECH);
  EXPECT_EQ(loaded.m_internalStaticCamera.sd.type, 2u);
  EXPECT_EQ(loaded.m_internalStaticCamera.sd.position.y, 11.0f);
  EXPECT_EQ(loaded.m_internalStaticCamera.ntd.roll, 16.0f);
  EXPECT_EQ(loaded.m_shakeIsShaking, 9u);
  EXPECT_EQ(loaded.m_shakeCurrentFade, 24.0f);
  EXPECT_TRUE(loaded.m_tra);
  EXPECT_EQ(loaded.m_traStartCamState.mtx.pos.z, 114.0f);
  EXPECT_EQ(loaded.m_traStartCamQuat.s, 30.0f);
  EXPECT_EQ(loaded.m_traPrevOrient.m_tilt, 32.0f);
  // The saved id is turned back into a pointer to the same logic object.
  EXPECT_EQ(loaded.m_spObjs[0].obj, manager.m_spObjs[0].obj);
  EXPECT_EQ(loaded.m_spObjs[0].boneIdx, 34);
  EXPECT_EQ(loaded.m_spObjs[0].pos.z, 37.0f);
  EXPECT_TRUE(loaded.m_spObjs[0].gotPos);
  EXPECT_EQ(loaded.m_spObjs[1].obj, nullptr);
  EXPECT_TRUE(loaded.m_spObjs[1].gotPos);
  EXPECT_EQ(loaded.m_spFocalLen, 45.0f);
  EXPECT_EQ(loaded.m_curCamState.mtx.right.x, 200.0f);
  EXPECT_EQ(loaded.m_curCamState.hfov, 46.0f);
  EXPECT_TRUE(loaded.m_forceFocusPoint);
  EXPECT_EQ(loaded.m_focusPoint.y, 48.0f);
  EXPECT_EQ(loaded.m_disableXQCamera, 1u);
  EXPECT_TRUE(loaded.m_returnToCameraFromCS);
  // Compares addresses: the code 0x20001 must lead back to the set's own table entry, not to a
  // copy with an equal time.
  EXPECT_EQ(loaded.m_traData, m_objects.GetCameraTransition(2, 1));
  ASSERT_NE(loaded.m_traData, nullptr);
  EXPECT_EQ(loaded.m_traData->time, 1.5f);
}

// A manager without an animation still needs the chunk, since its record refers to one by number;
// the offset 0xFFFFFFFF with an empty string table stands for no name.
TEST_F(XQCameraManagerSaveTest, NoCameraAnimationStillWritesItsChunk) {
  Manager manager;
  manager.SetObjectManager(&m_objects);
  XQSaveGame save(1);
  const std::uint32_t number = SaveManager(save, manager);
  const XQSaveGameImage image(save);
  ASSERT_NE(Chunk(image, 1), nullptr);
  EXPECT_EQ(U32At(Data(image, 1), 0), 0xFFFFFFFFu);
  EXPECT_EQ(Chunk(image, 1)->GetStringTableSize(), 0u);

  Manager loaded;
  // Starts with an animation so that the load has to clear it; a load that skipped the field would
  // leave the old pointer standing.
  loaded.m_currentCameraAnimation = m_animA;
  ASSERT_EQ(LoadManager(image, loaded, number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_currentCameraAnimation, nullptr);
}

TEST_F(XQCameraManagerSaveTest, TransitionCodesAndWhatTheyRestore) {
  struct Case {
    const char* what;
    int which;  // 0 none, 1 explicit, 2 entry 2 -> 1, 3 entry 0 -> 0
    std::uint32_t code;
  };
  const Case cases[] = {
      {"none", 0, 0u},
      {"explicit", 1, 0xFFFFFFFFu},
      {"from 2 to 1", 2, 0x20001u},
      {"from 0 to 0 packs as none", 3, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Manager manager;
    manager.SetObjectManager(&m_objects);
    manager.m_explicitTraData.time = 3.75f;
    const XQCameraTransitionData* targets[] = {nullptr, &manager.m_explicitTraData,
                                               m_objects.GetCameraTransition(2, 1),
                                               m_objects.GetCameraTransition(0, 0)};
    manager.m_traData = targets[c.which];
    XQSaveGame save(1);
    const std::uint32_t number = SaveManager(save, manager);
    const XQSaveGameImage image(save);
    EXPECT_EQ(U32At(Data(image, number), 360), c.code);

    Manager loaded;
    // A pointer that is not null beforehand, so the cases that restore no transition must really
    // write null.
    loaded.m_traData = &loaded.m_explicitTraData;
    ASSERT_EQ(LoadManager(image, loaded, number), XQSaveItems::kLoadOk);
    switch (c.which) {
      case 1:
        // The explicit transition must come back as the loading manager's own member; pointing at
        // the saved manager's member would tie the two objects together.
        EXPECT_EQ(loaded.m_traData, &loaded.m_explicitTraData);
        EXPECT_EQ(loaded.m_traData->time, 3.75f);
        break;
      case 2:
        EXPECT_EQ(loaded.m_traData, targets[2]);
        break;
      // Covers both cases with code 0. The 0 -> 0 entry cannot be told from no transition, so it
      // comes back as null; BlendFromACameraToItselfRestoresAndEnds checks what a running blend
      // then does.
      default:
        EXPECT_EQ(loaded.m_traData, nullptr);
    }
  }
}

// Saved games come from disk: a good record with its animation chunk replaced.
class XQCameraManagerSaveTestBadInput : public XQCameraManagerSaveTest {
 protected:
  // A save whose "CAMANIM_" chunk (number 1) has these data and string, and
  // whose "CAMMGR__" chunk (number 2) is a good record with its last four
  // bytes replaced by `code`, cut to `size` bytes.
  // `patches` replaces further words of the record (offset, value).
  int LoadWith(const Bytes& animData, const char* animName, std::uint32_t code = 0x20001u,
               std::size_t size = 364,
               const std::vector<std::pair<std::size_t, std::uint32_t>>& patches = {}) {
    Manager manager;
    Fill(manager);
    XQSaveGame good(1);
    const std::uint32_t goodNumber = SaveManager(good, manager);
    // Takes the bytes of a record that would load, so a refusal can be put down to the one thing a
    // case changed.
    Bytes record = Data(XQSaveGameImage(good), goodNumber);
    // Overwrites the transition code, the record's last word, low byte first as it is stored.
    for (int i = 0; i < 4; ++i) record[360 + i] = static_cast<std::uint8_t>(code >> (8 * i));
    for (const auto& [at, value] : patches) {
      for (int i = 0; i < 4; ++i) record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    // Comes after the patches, which need the full record to write into. A size above 364 pads the
    // end with zero bytes.
    record.resize(size);

    XQSaveGame save(1);
    XQSaveGameChunkWriter anim("CAMANIM_", 0);
    // A null name adds no string, which leaves the chunk with an empty string table.
    if (animName) anim.AddString(animName);
    anim.GetDataBuffer().Assign(animData.data(), static_cast<std::uint32_t>(animData.size()));
    // The copied record refers to its animation by chunk number 1 at offset 24, so the replacement
    // must be added first to get that number.
    EXPECT_EQ(save.AddChunk(anim), 1u);
    XQSaveGameChunkWriter writer(Manager::GetSaveId(), 0);
    writer.GetDataBuffer().Assign(record.data(), static_cast<std::uint32_t>(record.size()));
    const std::uint32_t number = save.AddChunk(writer);
    const XQSaveGameImage image(save);
    // Loads into the member, so a test can look at the state left behind, also after a refused
    // load. The same manager is reused by later calls in a test.
    return LoadManager(image, m_loaded, number);
  }

  static Bytes U32(std::uint32_t value) {
    Bytes bytes;
    PutU32(bytes, value);
    return bytes;
  }

  Manager m_loaded;
};

// The record was filled with animation B while the replaced chunk names A, so getting A shows that
// the name in the chunk decides.
TEST_F(XQCameraManagerSaveTestBadInput, GoodChunksLoad) {
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_A"), XQSaveItems::kLoadOk);
  EXPECT_EQ(m_loaded.m_currentCameraAnimation, m_animA);
}

TEST_F(XQCameraManagerSaveTestBadInput, AnimationChunkRefused) {
  struct Case {
    const char* what;
    Bytes data;
    const char* name;
  };
  // The first four bytes would be a valid offset; the fifth alone makes the size wrong.
  Bytes five = U32(0);
  five.push_back(0);
  const Case cases[] = {
      {"no data", {}, "CAMERAANIM_A"},
      {"three bytes", {0, 0, 0}, "CAMERAANIM_A"},
      {"five bytes", five, "CAMERAANIM_A"},
      {"name the set does not know", U32(0), "CAMERAANIM_GONE"},
      {"offset beyond the string table", U32(40), "CAMERAANIM_A"},
      {"offset without a string table", U32(0), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts a known animation back before each load, as the manager is shared by all the cases.
    m_loaded.m_currentCameraAnimation = m_animA;
    EXPECT_EQ(LoadWith(c.data, c.name), XQSaveItems::kLoadFailed);
  }
  // A name the set does not know leaves no current animation.
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_GONE"), XQSaveItems::kLoadFailed);
  EXPECT_EQ(m_loaded.m_currentCameraAnimation, nullptr);
}

// Each row starts from the filled record, a speech camera whose second object is gone but whose
// position is known, and changes as little as possible. The static camera rows leave the camera
// type at speech, so an unfit static type is refused even when that camera is not the one in use.
TEST_F(XQCameraManagerSaveTestBadInput, RecordsWhoseStateCannotBeShownAreRefused) {
  // Offsets in the record: camera type 32, static camera type 36, speech
  // object 0's id 196, speech object 1's gotPos 240.
  constexpr std::size_t kType = 32, kStaticType = 36, kObj0 = 196, kGotPos1 = 240;
  struct Case {
    const char* what;
    // 0 picks the chunk's first string, CAMERAANIM_A; 0xFFFFFFFF means no animation.
    std::uint32_t animOffset;  // of the "CAMANIM_" chunk
    std::vector<std::pair<std::size_t, std::uint32_t>> patches;
    int result;
  };
  const int ok = XQSaveItems::kLoadOk;
  const int failed = XQSaveItems::kLoadFailed;
  const Case cases[] = {
      {"speech camera as filled", 0, {}, ok},
      {"camera type 4", 0, {{kType, 4}}, failed},
      {"camera type -1", 0, {{kType, 0xFFFFFFFFu}}, failed},
      {"animation camera with its animation", 0, {{kType, 0}}, ok},
      {"animation camera without an animation", 0xFFFFFFFFu, {{kType, 0}}, failed},
      {"normal camera without an animation", 0xFFFFFFFFu, {{kType, 1}}, ok},
      {"speech object 1 gone before its position was taken", 0, {{kGotPos1, 0}}, failed},
      {"speech object 0 gone before its position was taken", 0, {{kObj0, 0xFFFFFFFFu}}, ok},
      {"normal camera whose speech objects are gone", 0, {{kType, 1}, {kGotPos1, 0}}, ok},
      {"static camera of type 0", 0, {{kStaticType, 0}}, ok},
      {"static camera of type 1", 0, {{kStaticType, 1}}, ok},
      {"static camera of type 3 (rail)", 0, {{kStaticType, 3}}, failed},
      {"static camera of type 5 (limits)", 0, {{kStaticType, 5}}, failed},
      {"static camera of type 7", 0, {{kStaticType, 7}}, failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadWith(U32(c.animOffset), "CAMERAANIM_A", 0x20001u, 364, c.patches), c.result);
  }
  // Object 0's id gone while its position was taken is fine; without the
  // position it is refused.
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_A", 0x20001u, 364, {{kObj0, 0xFFFFFFFFu}, {kObj0 + 20, 0}}), failed);
}

// The size has to match exactly: one byte less, no bytes and one word more are all refused, with a
// result of their own rather than the general failure.
TEST_F(XQCameraManagerSaveTestBadInput, ShortOrLongRecordRefused) {
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_A", 0x20001u, 363), XQSaveItems::kLoadSizeMismatch);
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_A", 0x20001u, 0), XQSaveItems::kLoadSizeMismatch);
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_A", 0x20001u, 368), XQSaveItems::kLoadSizeMismatch);
}

TEST_F(XQCameraManagerSaveTestBadInput, AnimationChunkMissing) {
  Manager manager;
  Fill(manager);
  XQSaveGame good(1);
  const std::uint32_t goodNumber = SaveManager(good, manager);
  Bytes record = Data(XQSaveGameImage(good), goodNumber);
  // Changes the low byte of the word at offset 24 from 1 to 9; the new save holds a single chunk,
  // so the reference leads nowhere.
  record[24] = 9;  // the animation's chunk number: no such chunk
  XQSaveGame save(1);
  XQSaveGameChunkWriter writer(Manager::GetSaveId(), 0);
  writer.GetDataBuffer().Assign(record.data(), static_cast<std::uint32_t>(record.size()));
  const std::uint32_t number = save.AddChunk(writer);
  const XQSaveGameImage image(save);
  EXPECT_EQ(LoadManager(image, m_loaded, number), XQSaveItems::kLoadFailed);
  // A missing manager chunk gives a different result from a missing animation chunk: the good save
  // has two chunks, and number 5 is asked for.
  EXPECT_EQ(Load(XQSaveGameImage(good), m_loaded.GetSaveItems(), &m_loaded, "CAMMGR__", 5),
            XQSaveItems::kLoadNoChunk);
}

TEST_F(XQCameraManagerSaveTestBadInput, TransitionCodeOutOfRangeIsFatal) {
  ScopedThrowingFatalReporter reporter;
  // With four cameras the indices run from 0 to 3. 0x40000 leaves from camera 4, 0x00004 goes to
  // camera 4, and the last two are negative as signed codes; 0xFFFFFFFE is -2, right beside the -1
  // that stands for the explicit transition.
  for (const std::uint32_t code : {0x40000u, 0x00004u, 0x7FFF0000u, 0x80000001u, 0xFFFFFFFEu}) {
    SCOPED_TRACE(code);
    EXPECT_THROW(LoadWith(U32(0), "CAMERAANIM_A", code), QyFatalException);
  }
}

TEST_F(XQCameraManagerSaveTest, TransitionRecordOutsideTheTableIsFatal) {
  ScopedThrowingFatalReporter reporter;
  Manager manager;
  Fill(manager);
  // Has the right type and a usable time, but lies neither in the set's table nor in the manager,
  // so there is no code that could bring it back.
  const XQCameraTransitionData stray{1.0f};
  manager.m_traData = &stray;
  XQSaveGame save(1);
  EXPECT_THROW(SaveManager(save, manager), QyFatalException);
}

constexpr float kPi = 3.14159265358979323846f;

// Pan in radians from the view direction: 0 looks along +z and pi / 2 along +x. Tilt does not
// enter into it.
float PanOf(const XQMatrix4& m) {
  return std::atan2(m.at.x, m.at.z);
}

// Passing a tolerance of 0 asks for the exact values, which the shake tests do where no offset may
// be left.
void ExpectNear(const XQVector3& v, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// A set whose camera volume v uses camera v (all volumes hold every point;
// the test picks one through the sector override):
// 0 follows the focus from (0, 0, -10), field of view 1.0;
// 1 looks along +z from (10, 0, 0), field of view 0.8;
// 2 rides the rail path (0, 5, -10) -> (20, 5, -10) by the guide path
//   (0, 0, 0) -> (10, 0, 0);
// 3 stands at the origin with pan limits (0.5, 1.5); 4 with (1.0, 1.0);
// 5 rides the same rail by a guide path of no length.
// Transitions: 0 -> 1 over 1 s, 1 -> 0 over 0 s, 0 -> 3 over NaN s,
// 0 -> 0 over 0.25 s. Camera animations: 0 "walk" (2 keys per second, 3
// keys, the second holding x), 1 "still" (rate 0, 2 keys), 2 "empty" (no
// keys).
class XQCameraManagerForSetsTest : public ::testing::Test {
 protected:
  XQCameraManagerForSetsTest() {
    using Camera = SetImageBuilder::Camera;
    using Key = SetImageBuilder::Named::Key;
    SetImageBuilder b;
    b.sectors = {{"SECTOR_0", "sector0.qvp", "sector0.col"}};
    Camera tracking;
    tracking.z = -10.0f;
    Camera fixed;
    fixed.type = 1;
    fixed.x = 10.0f;
    fixed.hfov = 0.8f;
    fixed.a = kPi;
    Camera rail;
    rail.type = 4;
    // Indices into the paths below. The guide is 10 long and the rail 20, so a focus 5 along the
    // guide puts the camera 10 along the rail.
    rail.guidePath = 0;
    rail.railPath = 1;
    Camera limited;
    limited.type = 5;
    limited.switches[0] = 1;
    limited.limits[0] = 0.5f;
    limited.limits[1] = 1.5f;
    // Copies the limited camera for its type, then swaps which of the two switches is on and makes
    // both limits 1.0, so PanLimits can expect a pan of 1.0 whatever is asked for.
    Camera held = limited;
    held.switches[0] = 0;
    held.switches[1] = 1;
    held.limits[0] = held.limits[1] = 1.0f;
    Camera pointRail = rail;
    pointRail.guidePath = 2;
    // The order fixes the camera indices that the volumes, the transition table and the tests'
    // EnterVolume calls use.
    b.cameras = {tracking, fixed, rail, limited, held, pointRail};
    for (std::uint32_t i = 0; i < b.cameras.size(); ++i)
      b.cameraVolumes.push_back({"CAMVOL_" + std::to_string(i), 1, 0, {}, {0}, i, 0});
    b.paths = {{"PATH_guide", 0, {0, 0, 0, 10, 0, 0}},
               {"PATH_rail", 0, {0, 5, -10, 20, 5, -10}},
               {"PATH_point", 0, {3, 0, 0}}};
    b.cameraAnimations = {
        {"CAMERAANIM_walk",
         0,
         {},
         2.0f,
         {Key{0, 0, 0, 0, 1.0f, kPi, 0, 0}, Key{XQCameraAnimationKey::kHoldX, 2, 4, 0, 1.0f, kPi, 0, 0},
          Key{0, 4, 4, 0, 0.5f, kPi, 0, 0}}},
        {"CAMERAANIM_still",
         0,
         {},
         0.0f,
         {Key{0, 1, 1, 1, 1.0f, kPi, 0, 0}, Key{0, 5, 5, 5, 0.5f, kPi, 0, 0}}},
        {"CAMERAANIM_empty", 0, {}, 2.0f, {}},
    };
    m_objects.SetSetData(b.Build());
    EXPECT_EQ(m_objects.AcceptSetData(), nullptr);
    // Six cameras give 36 ordered pairs, addressed as from * 6 + to. -1 stands for a pair without
    // a transition, which is why going from 1 to 2 cuts.
    std::vector<float> times(36, -1.0f);
    times[0 * 6 + 1] = 1.0f;
    times[1 * 6 + 0] = 0.0f;
    // A NaN compares false with everything, so this entry catches a check of the blend time that
    // lets it through.
    times[0 * 6 + 3] = std::numeric_limits<float>::quiet_NaN();
    times[0 * 6 + 0] = 0.25f;
    EXPECT_TRUE(m_objects.LoadCameraTrack(SetImageBuilder::CameraTrack(6, times)));
    m_manager.SetObjectManager(&m_objects);
    m_manager.SetCamera(&m_camera);
    // Leaves each test in volume 0, so those that never choose a volume start with camera 0.
    EnterVolume(0);
  }

  // The override takes effect through the object manager's update. The position passed does not
  // matter, as the volumes hold every point.
  void EnterVolume(std::int32_t volume) {
    m_objects.SetSectorOverride(volume);
    m_objects.Update(0.0f, XQVector3(0.0f, 0.0f, 0.0f));
  }
  // What the engine camera was given, blending included. While a blend runs it differs from
  // m_curCamState, which keeps the new camera's own view.
  const XQMatrix4& Frame() const { return m_camera.GetFrame()->GetLocalTransform(); }
  const XQCameraAnimationData* Anim(std::uint32_t i) const {
    return m_objects.GetSetImage().CameraAnimation(i);
  }
  // Desired pans from the origin, 10 units away.
  static XQVector3 AtPan(float pan) { return XQVector3(10.0f * std::sin(pan), 0.0f, 10.0f * std::cos(pan)); }

  // The manager keeps pointers to the object manager and the camera, so it is declared after them
  // and destroyed before them.
  XQObjectManagerForSets m_objects;
  XQCameraQy m_camera;
  Manager m_manager;
};

TEST_F(XQCameraManagerForSetsTest, VolumesKeepBlendOrCut) {
  // The first camera is a cut, reported.
  EXPECT_EQ(m_manager.Update(0.1f), 1);
  EXPECT_EQ(m_manager.GetCameraChangedLastUpdate(), 1u);
  ExpectNear(Frame().pos, 0, 0, -10);
  EXPECT_NEAR(Frame().at.z, 1.0f, 1e-6f);
  // The same volume again: no change.
  EXPECT_EQ(m_manager.Update(0.1f), 0);
  EXPECT_EQ(m_manager.GetCameraChangedLastUpdate(), 0u);

  // A volume with a transition entry blends over its second, easing out,
  // and never reports a change.
  EnterVolume(1);
  // The first update of a blend shows its start: the time gathered so far is 0, and the step of
  // 0.25 is added afterwards.
  EXPECT_EQ(m_manager.Update(0.25f), 0);
  EXPECT_TRUE(m_manager.m_tra);
  ExpectNear(Frame().pos, 0, 0, -10);
  EXPECT_EQ(m_manager.Update(0.25f), 0);
  // A quarter of the way in time is already sin(pi / 8), about 0.383, of the way in space because
  // of the ease-out: x is about 3.83 and z about -6.17.
  const float s = std::sin(0.25f * kPi / 2.0f);
  ExpectNear(Frame().pos, 10.0f * s, 0, -10.0f + 10.0f * s);
  // The field of view blends by the same share, from 1.0 towards 0.8 radians, and reaches the
  // camera in degrees: about 0.923 radians or 52.9 degrees here.
  EXPECT_NEAR(m_camera.GetFieldOfView(), (1.0f - 0.2f * s) * 180.0f / kPi, 1e-3f);
  // These show the blend at 0.5, 0.75 and 1.0 seconds; the last one reaches the end and stops it.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_manager.Update(0.25f), 0);
  EXPECT_FALSE(m_manager.m_tra);
  ExpectNear(Frame().pos, 10, 0, 0);
  EXPECT_NEAR(Frame().at.z, 1.0f, 1e-5f);
  EXPECT_EQ(m_manager.Update(0.25f), 0);
  EXPECT_NEAR(m_camera.GetFieldOfView(), 0.8f * 180.0f / kPi, 1e-4f);

  // Without an entry (1 -> 2): a cut, reported.
  EnterVolume(2);
  EXPECT_EQ(m_manager.Update(0.1f), 1);
  EXPECT_FALSE(m_manager.m_tra);
}

TEST_F(XQCameraManagerForSetsTest, TransitionsOfNoLengthCut) {
  struct Case {
    const char* what;
    std::int32_t from;
    std::int32_t to;
  };
  const Case cases[] = {{"time 0", 1, 0}, {"time NaN", 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterVolume(c.from);
    m_manager.Update(0.1f);
    // A second step in the same volume lets the first choice settle, so the next change is that of
    // the pair under test alone.
    m_manager.Update(0.1f);
    EnterVolume(c.to);
    EXPECT_EQ(m_manager.Update(0.1f), 1);
    EXPECT_FALSE(m_manager.m_tra);
    EXPECT_TRUE(std::isfinite(Frame().pos.x) && std::isfinite(Frame().at.x));
    // The step after the cut is checked as well, since a bad time kept in the state would spoil
    // the frame only then.
    EXPECT_EQ(m_manager.Update(0.1f), 0);
    EXPECT_TRUE(std::isfinite(Frame().pos.x) && std::isfinite(Frame().at.x));
  }
}

TEST_F(XQCameraManagerForSetsTest, NormalModeCutsAtOnceOrBlendsOverItsTime) {
  m_manager.Update(0.1f);
  EXPECT_EQ(m_manager.Update(0.1f), 0);
  // 0: the same volume's camera again, as a cut.
  m_manager.SetNormalMode(0.0f);
  // The volume is the same as before, yet a change is reported, because normal mode with time 0
  // drops the camera chosen last.
  EXPECT_EQ(m_manager.Update(0.1f), 1);

  m_manager.SetScriptedCamera(XQVector3(0, 0, 0), XQVector3(0, 10, 0), 35.0f);
  EXPECT_EQ(m_manager.Update(0.1f), 1);
  ExpectNear(Frame().pos, 0, 10, 0);
  // 2: a blend over 2 seconds back to the volume's camera, with no table entry.
  m_manager.SetNormalMode(2.0f);
  EXPECT_EQ(m_manager.m_cameraType, Manager::CT_NORMAL);
  EXPECT_EQ(m_manager.Update(1.0f), 0);
  EXPECT_TRUE(m_manager.m_tra);
  EXPECT_EQ(m_manager.m_traData, &m_manager.m_explicitTraData);
  ExpectNear(Frame().pos, 0, 10, 0);
  // Halfway through the 2 seconds the share is sin(pi / 4), about 0.707, so y has fallen from 10
  // to about 2.93 and z has gone to about -7.07.
  EXPECT_EQ(m_manager.Update(1.0f), 0);
  const float s = std::sin(kPi / 4.0f);
  ExpectNear(Frame().pos, 0, 10.0f - 10.0f * s, -10.0f * s);
  // A step shows the time gathered before it, so the steps of 1.0, 1.0 and 0.5 show the blend at
  // 0, 1 and 2 seconds. The length of this last step does not matter for the end.
  EXPECT_EQ(m_manager.Update(0.5f), 0);
  EXPECT_FALSE(m_manager.m_tra);
  ExpectNear(Frame().pos, 0, 0, -10);
}

TEST_F(XQCameraManagerForSetsTest, ABlendIntoATrackingCameraDampsFromThatCamerasOwnView) {
  // Camera 0 sees the focus at a pan of pi / 4.
  m_manager.SetFollowPosition(XQVector3(10, 0, 0), false);
  m_manager.SetScriptedCamera(XQVector3(0, 0, 10), XQVector3(0, 10, 0), 35.0f);
  m_manager.Update(0.05f);
  m_manager.SetNormalMode(2.0f);
  m_manager.Update(0.05f);
  // Reads the manager's state and not the frame, which at this moment still shows the scripted
  // camera the blend starts from.
  EXPECT_NEAR(PanOf(m_manager.m_curCamState.mtx), kPi / 4.0f, 1e-5f);
  // While the blend runs, the camera keeps its own view, not one that the
  // blended frame or an earlier blend left.
  m_manager.Update(0.05f);
  EXPECT_TRUE(m_manager.m_tra);
  EXPECT_NEAR(PanOf(m_manager.m_curCamState.mtx), kPi / 4.0f, 1e-5f);
}

TEST_F(XQCameraManagerForSetsTest, RailFollowsTheFocusSmoothlyAndJumpsOnACut) {
  EnterVolume(2);
  m_manager.SetFollowPosition(XQVector3(5, 0, 0), false);
  m_manager.Update(0.1f);
  // The focus is 5 along a guide of 10, and the first placement jumps there, which puts the camera
  // at x = 10 on the rail of 20.
  EXPECT_FLOAT_EQ(m_manager.m_cameraRailDistance, 0.5f);
  ExpectNear(Frame().pos, 10, 5, -10);
  // Halfway along the guide to its end: 4 per second of the gap, over 0.1 s.
  m_manager.SetFollowPosition(XQVector3(10, 0, 0), false);
  m_manager.Update(0.1f);
  // The gap is 1.0 - 0.5 = 0.5 and the share closed 4 * 0.1 = 0.4, giving 0.5 + 0.2 = 0.7, or x =
  // 14.
  EXPECT_NEAR(m_manager.m_cameraRailDistance, 0.7f, 1e-6f);
  ExpectNear(Frame().pos, 14, 5, -10, 1e-4f);
  // Choosing the camera afresh skips the smoothing, so the rail distance goes straight to 1.0.
  m_manager.SetNormalMode(0.0f);
  m_manager.Update(0.1f);
  ExpectNear(Frame().pos, 20, 5, -10);

  // A guide of no length gives the rail's start, not NaN.
  EnterVolume(5);
  m_manager.Update(0.1f);
  EXPECT_EQ(m_manager.m_cameraRailDistance, 0.0f);
  ExpectNear(Frame().pos, 0, 5, -10);
}

TEST_F(XQCameraManagerForSetsTest, LookAtDampingLeavesSmallErrorsAndClosesLargeOnesFaster) {
  // The static camera's field of view is pi / 3: the pan dead zone is
  // (pi / 15)^2 x 0.2.
  m_manager.Update(0.1f);
  EXPECT_NEAR(PanOf(Frame()), 0.0f, 1e-6f);
  auto focusAtPan = [&](float pan) {
    // Camera 0 stands 10 behind the plane z = 0, so a point 10 * tan(pan) to the side is seen at
    // just that pan.
    m_manager.SetFollowPosition(XQVector3(10.0f * std::tan(pan), 0, 0), false);
  };
  focusAtPan(0.05f);
  // (0.05 / (pi / 15))^2 is about 0.057, below the 0.2 of the dead zone, so even a full second
  // moves nothing.
  m_manager.Update(1.0f);
  EXPECT_NEAR(PanOf(Frame()), 0.0f, 1e-6f);

  focusAtPan(0.3f);
  m_manager.Update(0.1f);
  const float x = 0.3f / (kPi / 15.0f);
  // x is about 1.43 and x * x about 2.05; less 0.2 and times 0.1 s this closes about 18.5 percent
  // of the 0.3, which leaves the pan near 0.056.
  EXPECT_NEAR(PanOf(Frame()), 0.3f * 0.1f * (x * x - 0.2f), 1e-4f);
  m_manager.Update(1.0f);
  // About 0.244 is left, and over a whole second the share works out at about 1.16. It is capped
  // at 1, so the camera arrives at the focus and does not swing past it.
  EXPECT_NEAR(PanOf(Frame()), 0.3f, 1e-4f);
}

TEST_F(XQCameraManagerForSetsTest, PanLimits) {
  struct Case {
    std::int32_t camera;
    float desired;
    float shown;
  };
  const Case cases[] = {
      {3, 3.0f, 1.5f}, {3, -2.0f, 0.5f}, {3, 1.0f, 1.0f}, {4, 3.0f, 1.0f}, {4, -1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera << " desired " << c.desired);
    EnterVolume(c.camera);
    m_manager.SetFollowPosition(AtPan(c.desired), false);
    // Forces a fresh choice for each case, so the limited pan is shown at once, undamped and
    // without a blend from the case before.
    m_manager.SetNormalMode(0.0f);
    m_manager.Update(0.1f);
    EXPECT_NEAR(PanOf(Frame()), c.shown, 1e-5f);
  }
}

TEST_F(XQCameraManagerForSetsTest, ShakeStartsFullWithoutFadeInAndFadesOutLinearly) {
  // The camera stands at the origin, so the position in the state is the shake's offset and
  // nothing else.
  m_manager.SetScriptedCamera(XQVector3(0, 0, 10), XQVector3(0, 0, 0), 35.0f);
  m_manager.SetShake(10.0f, 5.0f, 0.0f, 2.0f);
  // With no fade-in time the shake starts at full strength; growing it by dt over a fade-in of 0
  // would divide by zero.
  EXPECT_EQ(m_manager.m_shakeCurrentFade, 1.0f);
  // The offset depends on the time left alone: three sines, 0.6 apart in phase, with an amplitude
  // of strength / 100. A strength of 10 moves the camera by at most 0.1 along an axis.
  auto expectShake = [&](float timeLeft, float strength) {
    const float s = timeLeft * 100.0f;
    ExpectNear(m_manager.m_curCamState.mtx.pos, std::sin(s + 0.6f) * strength / 100.0f,
               std::sin(s) * strength / 100.0f, std::sin(s - 0.6f) * strength / 100.0f);
  };
  m_manager.Update(1.0f);
  // The first update uses the full 5 seconds and takes its own step off afterwards.
  expectShake(5.0f, 10.0f);
  m_manager.Update(1.0f);
  m_manager.Update(1.5f);
  // Within the last 2 seconds: 1.5 / 2 of the strength, then 1 / 2.
  m_manager.Update(0.5f);
  // The earlier steps used 5, 4 and 3 seconds left, so this one sees 1.5, inside the fade-out of
  // 2: 10 * 1.5 / 2 = 7.5.
  expectShake(1.5f, 7.5f);
  m_manager.Update(1.0f);
  expectShake(1.0f, 5.0f);
  // The step that used the last second brings the time left to 0 and ends the shake, so the next
  // update shows the bare position.
  EXPECT_EQ(m_manager.m_shakeIsShaking, 0u);
  m_manager.Update(0.5f);
  ExpectNear(m_manager.m_curCamState.mtx.pos, 0, 0, 0, 0.0f);

  // With a fade-in the shake grows from nothing; normal mode stops it.
  m_manager.SetShake(10.0f, 10.0f, 2.0f, 1.0f);
  m_manager.Update(1.0f);
  ExpectNear(m_manager.m_curCamState.mtx.pos, 0, 0, 0, 0.0f);
  m_manager.Update(0.5f);
  // After one second 9 are left and the fade-in has reached 1 / 2, hence a strength of 5.
  expectShake(9.0f, 5.0f);
  m_manager.SetNormalMode(0.0f);
  EXPECT_EQ(m_manager.m_shakeIsShaking, 0u);

  // A shake of no time and no fade-out gives no 0 / 0 position, and ends.
  m_manager.SetScriptedCamera(XQVector3(0, 0, 10), XQVector3(0, 0, 0), 35.0f);
  m_manager.SetShake(10.0f, 0.0f, 0.0f, 0.0f);
  m_manager.Update(0.1f);
  EXPECT_TRUE(std::isfinite(Frame().pos.x) && std::isfinite(Frame().pos.y) && std::isfinite(Frame().pos.z));
  EXPECT_EQ(m_manager.m_shakeIsShaking, 0u);
  m_manager.Update(0.1f);
  ExpectNear(Frame().pos, 0, 0, 0, 0.0f);
  ExpectNear(Frame().at, 0, 0, 1);
}

TEST_F(XQCameraManagerForSetsTest, ScriptedCameraShowsTheTargetFromThePosition) {
  struct Case {
    XQVector3 target;
    XQVector3 position;
    XQVector3 at;
  };
  // The component of a unit vector halfway between two axes, about 0.707.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {XQVector3(0, 0, 10), XQVector3(0, 0, 0), XQVector3(0, 0, 1)},
      {XQVector3(0, 0, 0), XQVector3(0, 0, 10), XQVector3(0, 0, -1)},
      {XQVector3(0, 10, 10), XQVector3(0, 0, 0), XQVector3(0, h, h)},
      {XQVector3(0, 0, 0), XQVector3(0, 10, 10), XQVector3(0, -h, -h)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << " " << c.at.y << " " << c.at.z);
    m_manager.SetScriptedCamera(c.target, c.position, 50.0f);
    EXPECT_EQ(m_manager.m_cameraType, Manager::CT_STATIC);
    // A new scripted camera is a cut each time, even when the one before it was scripted too.
    EXPECT_EQ(m_manager.Update(0.1f), 1);
    ExpectNear(Frame().pos, c.position.x, c.position.y, c.position.z);
    ExpectNear(Frame().at, c.at.x, c.at.y, c.at.z);
  }
  // For the lens of 50 the expected angle is 2 * atan2(0.6666667, 1.9685), about 0.653 radians or
  // 37.4 degrees.
  EXPECT_NEAR(m_camera.GetFieldOfView(), 2.0f * std::atan2(0.6666667f, 50.0f * 0.03937f) * 180.0f / kPi,
              1e-4f);
}

TEST_F(XQCameraManagerForSetsTest, CameraAnimationPlaysItsKeysAndHoldsTheLast) {
  float overrun = -5.0f;
  // Outside camera animations it is finished at once.
  EXPECT_TRUE(m_manager.IsCameraAnimationFinished(0.1f, overrun));
  EXPECT_EQ(overrun, -5.0f);

  // The start time of 9.0 is passed to show that it is ignored: the time checked below is 0. The 7
  // is ClearTarget's answer.
  EXPECT_EQ(m_manager.StartCameraAnimation("CAMERAANIM_walk", Anim(0), 9.0f), 7);
  EXPECT_EQ(m_manager.clears, 1);
  EXPECT_EQ(m_manager.m_cameraType, Manager::CT_ANIM);
  EXPECT_EQ(m_manager.m_animState, Manager::AS_STARTED);
  EXPECT_EQ(m_manager.m_currentCameraAnimationTime, 0.0f);
  // Three keys at 2 per second last (3 - 1) / 2 = 1 second, so half a second from the start it is
  // still running.
  EXPECT_FALSE(m_manager.IsCameraAnimationFinished(0.5f, overrun));

  EXPECT_EQ(m_manager.Update(0.25f), 1);
  ExpectNear(Frame().pos, 0, 0, 0);
  m_manager.Update(0.25f);
  // Halfway to the second key, whose hold bit keeps x at the first key's.
  ExpectNear(Frame().pos, 0, 2, 0);
  EXPECT_NEAR(Frame().at.z, 1.0f, 1e-6f);
  m_manager.Update(0.5f);
  // This update shows the time 0.5, right on the second key, where the held x jumps from 0 to 2.
  ExpectNear(Frame().pos, 2, 4, 0);
  EXPECT_TRUE(m_manager.IsCameraAnimationFinished(0.1f, overrun));
  // The steps so far add up to 1.0, the time of the last key, so another 0.1 runs over by 0.1.
  EXPECT_NEAR(overrun, 0.1f, 1e-6f);
  m_manager.Update(0.25f);
  EXPECT_EQ(m_manager.m_animState, Manager::AS_FINISHED);
  ExpectNear(Frame().pos, 4, 4, 0);
  EXPECT_NEAR(m_camera.GetFieldOfView(), 0.5f * 180.0f / kPi, 1e-4f);
  EXPECT_TRUE(m_manager.IsCameraAnimationFinished(0.1f, overrun));
  // Finished, it keeps showing its last key.
  m_manager.Update(0.25f);
  ExpectNear(Frame().pos, 4, 4, 0);

  // A forced focus point: the first update looks straight at it, as a cut.
  m_manager.SetFollowPosition(XQVector3(10, 0, 0), true);
  m_manager.StartCameraAnimation("CAMERAANIM_walk", Anim(0), 0.0f);
  m_manager.Update(0.1f);
  EXPECT_EQ(m_manager.m_animState, Manager::AS_PLAYING);
  // The first key stands at the origin, so looking straight at (10, 0, 0) means along +x, whatever
  // orientation the key holds.
  ExpectNear(Frame().at, 1, 0, 0);
  EXPECT_EQ(m_manager.Update(0.1f), 0);
}

TEST_F(XQCameraManagerForSetsTest, AnimationsThatCannotPlayFinishAtOnce) {
  struct Case {
    const char* what;
    std::uint32_t anim;
    XQVector3 shown;
  };
  const Case cases[] = {
      {"key rate 0: the last key", 1, XQVector3(5, 5, 5)},
      {"no keys: the camera stays", 2, XQVector3(0, 0, -10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings back camera 0 at (0, 0, -10) before each case; the animation without keys is expected
    // to leave the view right there.
    m_manager.SetNormalMode(0.0f);
    m_manager.Update(0.1f);
    m_manager.StartCameraAnimation("", Anim(c.anim), 0.0f);
    float overrun = -1.0f;
    EXPECT_TRUE(m_manager.IsCameraAnimationFinished(0.1f, overrun));
    // With no playing time at all, the whole step asked about counts as overrun.
    EXPECT_FLOAT_EQ(overrun, 0.1f);
    m_manager.Update(0.1f);
    EXPECT_EQ(m_manager.m_animState, Manager::AS_FINISHED);
    ExpectNear(Frame().pos, c.shown.x, c.shown.y, c.shown.z);
    EXPECT_TRUE(m_manager.IsCameraAnimationFinished(0.1f, overrun));
  }
}

TEST_F(XQCameraManagerForSetsTest, SpeechCameraFramesBothHeadsOnce) {
  FakeLogic logic{1};
  logic.Core().AddProcess();
  FakeBoneModel models[2];
  XQObjectForSets objects[2];
  XQLogicForChaptersForSetsObject* speakers[2];
  for (int i = 0; i < 2; ++i) {
    models[i].position = XQVector3(i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
    models[i].AddBone(1, XQVector3(0, 0, 0));
    // Added after another bone, so the head has index 1 while its id is 5000; the check of boneIdx
    // below tells the two apart.
    models[i].AddBone(Manager::kHeadBoneId, XQVector3(0.0f, 1.7f, 0.0f));
    objects[i].AttachModel(&models[i]);
    speakers[i] = &logic.Core().AddProcess(0x10004, &objects[i]);
  }
  struct Case {
    float panDegrees;
    XQVector3 position;
    XQVector3 at;
  };
  const Case cases[] = {
      {0.0f, XQVector3(0, 1.8f, 3), XQVector3(0, 0, -1)},
      {90.0f, XQVector3(3, 1.8f, 0), XQVector3(-1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panDegrees);
    // The heads are at (-1, 1.7, 0) and (1, 1.7, 0). Raised by 0.1 and taken halfway, the point
    // framed is (0, 1.8, 0), and the camera stands 3 away from it: on +z for a pan of 0, on +x for
    // 90 degrees.
    m_manager.StartSpeechCamera(speakers[0], speakers[1], 0.1f, 0.5f, c.panDegrees, 0.0f, 3.0f, 35.0f);
    EXPECT_EQ(m_manager.m_spObjs[0].boneIdx, 1);
    EXPECT_EQ(m_manager.Update(0.1f), 1);
    ExpectNear(Frame().pos, c.position.x, c.position.y, c.position.z);
    ExpectNear(Frame().at, c.at.x, c.at.y, c.at.z);
    EXPECT_NEAR(m_camera.GetFieldOfView(), 2.0f * std::atan2(0.6666667f, 35.0f * 0.03937f) * 180.0f / kPi,
                1e-4f);
  }
  // Positions are taken once per speech.
  models[0].position = XQVector3(-5, 0, 0);
  // The first speaker has moved, yet the camera keeps the place from the last case, since
  // positions already taken are not read again.
  EXPECT_EQ(m_manager.Update(0.1f), 0);
  ExpectNear(Frame().pos, 3, 1.8f, 0);
  // Leaving the speech camera forgets its objects.
  m_manager.SetNormalMode(0.0f);
  EXPECT_EQ(m_manager.m_spObjs[0].obj, nullptr);
  EXPECT_EQ(m_manager.m_spObjs[1].obj, nullptr);
}

TEST_F(XQCameraManagerForSetsTest, BlendFromACameraToItselfRestoresAndEnds) {
  m_manager.Update(0.1f);
  // The blend is set up by hand because staying in one volume does not start one; what counts is a
  // saved blend whose transition packs to code 0.
  m_manager.m_tra = true;
  m_manager.m_traTime = 0.1f;
  m_manager.m_traData = m_objects.GetCameraTransition(0, 0);
  XQSaveGame save(1);
  const std::uint32_t number = Save(save, m_manager.GetSaveItems(), &m_manager, Manager::GetSaveId());
  const XQSaveGameImage image(save);
  EXPECT_EQ(U32At(Data(image, number), 360), 0u);

  Manager loaded;
  loaded.SetObjectManager(&m_objects);
  loaded.SetCamera(&m_camera);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, Manager::GetSaveId(), number), XQSaveItems::kLoadOk);
  EXPECT_TRUE(loaded.m_tra);
  EXPECT_EQ(loaded.m_traData, nullptr);
  // The blend is still marked as running but has no record to give its length. The update has to
  // end it and show the camera itself, without reporting a change.
  EXPECT_EQ(loaded.Update(0.1f), 0);
  EXPECT_FALSE(loaded.m_tra);
  ExpectNear(Frame().pos, 0, 0, -10);
}

// Reports fatal errors and returns, as under a debugger.
int g_fatalReports = 0;
void CountingReporter(const char*, int, const char*) {
  ++g_fatalReports;
}

TEST_F(XQCameraManagerForSetsTest, FollowingOutsideEveryCameraVolumeIsFatal) {
  XQObjectManagerForSets empty;
  m_manager.SetObjectManager(&empty);
  EXPECT_EQ(QyFatalTextOf([&] { m_manager.Update(0.1f); }),
            "XQCameraManagerForSets::NormalUpdate -- follow object not in any camera volume");
  // When the report returns, the camera stays as it was.
  m_manager.SetObjectManager(&m_objects);
  // Places camera 0 first, so there is a known view and a last camera index for the failed update
  // to leave alone.
  m_manager.Update(0.1f);
  m_manager.SetObjectManager(&empty);
  g_fatalReports = 0;
  // The reporter is global, so the earlier one is kept and put back straight after the update,
  // before the checks, to leave later tests unaffected.
  const QyFatalReporter previous = QySetFatalReporter(&CountingReporter);
  EXPECT_EQ(m_manager.Update(0.1f), 0);
  QySetFatalReporter(previous);
  EXPECT_EQ(g_fatalReports, 1);
  ExpectNear(Frame().pos, 0, 0, -10);
  // The last camera index still names camera 0, so the failed update did not count as a change of
  // camera.
  EXPECT_EQ(m_manager.m_lastCamDefIdx, 0);
}

TEST_F(XQCameraManagerForSetsTest, OverrideHandsTheEngineCameraOverAndBackWithAFreshChoice) {
  m_manager.Update(0.1f);
  m_manager.SetCameraOverride(1);
  m_manager.Update(0.1f);
  // While the override is set, an update leaves the engine camera marked invalid, so the view
  // belongs to whoever set the flag.
  EXPECT_FALSE(m_camera.IsValid());
  m_manager.SetCameraOverride(0);
  EXPECT_TRUE(m_manager.m_returnToCameraFromCS);
  // The same camera, chosen afresh: no change to report, but the flag is spent.
  EXPECT_EQ(m_manager.Update(0.1f), 0);
  EXPECT_TRUE(m_camera.IsValid());
  EXPECT_FALSE(m_manager.m_returnToCameraFromCS);
}

}  // namespace
