#include "xq/camera/XQCameraManagerForSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/FakeLogic.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/camera/XQCameraNonTrackerData.h"
#include "xq/camera/XQCameraStaticData.h"
#include "xq/camera/XQCameraStdData.h"
#include "xq/camera/XQCameraTransitionData.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;
using Manager = XQCameraManagerForSets;

void PutU32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutFloat(Bytes& bytes, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  PutU32(bytes, bits);
}

struct Transition {
  int from;
  int to;
  float time;
};

// A camera-track file with a record per transition, behind the table.
Bytes CameraTrack(std::uint32_t numCameras, const std::vector<Transition>& transitions) {
  Bytes bytes{'j', 'o', 'v', 'c', 'a', 'm', 't', 'r'};
  PutU32(bytes, 0);
  PutU32(bytes, 0);
  PutU32(bytes, numCameras);
  const std::size_t table = bytes.size();
  bytes.resize(table + 4 * numCameras * numCameras, 0);
  for (const Transition& t : transitions) {
    const std::size_t entry = table + 4 * (static_cast<std::size_t>(t.from) * numCameras + t.to);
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
    const Bytes track = CameraTrack(4, {{2, 1, 1.5f}, {0, 0, 0.25f}});
    EXPECT_TRUE(m_objects.LoadCameraTrack(track));
  }

  void Fill(Manager& m) {
    m.SetObjectManager(&m_objects);
    m.m_cameraChangedLastUpdate = 7;
    m.m_lastCamDefIdx = -3;
    m.m_cameraRailDistance = 0.75f;
    m.m_explicitTraData.time = 2.5f;
    m.m_explicitTraNextUpdate = true;
    m.m_animState = Manager::AS_PLAYING;
    m.m_currentCameraAnimation = m_animB;
    m.m_currentCameraAnimationTime = 4.5f;
    m.m_cameraType = Manager::CT_SPEECH;
    m.m_internalStaticCamera.sd.type = 5;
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
    m.m_traStartCamState.mtx = Numbered(100);
    m.m_traStartCamState.hfov = 26;
    m.m_traStartCamQuat = XQQuat(XQVector3(27, 28, 29), 30);
    m.m_traPrevOrient = XQEuler(31, 32, 33);
    m.m_spObjs[0].obj = dynamic_cast<XQLogicForChaptersForSetsObject*>(m_logic.Core().GetLogicObjectById(2));
    m.m_spObjs[0].boneIdx = 34;
    m.m_spObjs[0].pos = XQVector3(35, 36, 37);
    m.m_spObjs[0].gotPos = true;
    m.m_spObjs[1].boneIdx = -1;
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
    m.m_traData = m_objects.GetCameraTransition(2, 1);
  }

  // Saves the manager into a "CAMMGR__" chunk; returns its number.
  std::uint32_t SaveManager(XQSaveGame& save, Manager& m) {
    return Save(save, m.GetSaveItems(), &m, Manager::GetSaveId());
  }

  int LoadManager(const XQSaveGameImage& image, Manager& m, std::uint32_t number) {
    m.SetObjectManager(&m_objects);
    return Load(image, m.GetSaveItems(), &m, Manager::GetSaveId(), number);
  }

  FakeLogic m_logic{1};
  XQObjectManagerForSets m_objects;
  const XQCameraAnimationData* m_animA = nullptr;
  const XQCameraAnimationData* m_animB = nullptr;
};

TEST_F(XQCameraManagerSaveTest, RecordSizesOfEveryList) {
  Manager manager;
  EXPECT_EQ(XQCameraTransitionData::GetSaveItems().TotalBytes(), 4u);
  EXPECT_EQ(XQCameraStdData::GetSaveItems().TotalBytes(), 20u);
  EXPECT_EQ(XQCameraNonTrackerData::GetSaveItems().TotalBytes(), 12u);
  EXPECT_EQ(XQCameraStaticData::GetSaveItems().TotalBytes(), 32u);
  EXPECT_EQ(Manager::CameraState::GetSaveItems().TotalBytes(), 68u);
  EXPECT_EQ(Manager::SpObj::GetSaveItems().TotalBytes(), 24u);
  EXPECT_EQ(manager.XQCameraManager::GetSaveItems().TotalBytes(), 4u);
  EXPECT_EQ(manager.GetSaveItems().TotalBytes(), 364u);
  EXPECT_EQ(manager.GetSaveItems().GetParent(), &manager.XQCameraManager::GetSaveItems());
}

TEST_F(XQCameraManagerSaveTest, RecordLayoutAndAnimationChunk) {
  Manager manager;
  Fill(manager);
  XQSaveGame save(1);
  const std::uint32_t number = SaveManager(save, manager);
  const XQSaveGameImage image(save);
  EXPECT_EQ(Idents(image), (std::vector<std::string>{"CAMANIM_", "CAMMGR__"}));

  const Bytes d = Data(image, number);
  ASSERT_EQ(d.size(), 364u);
  EXPECT_EQ(U32At(d, 0), 7u);
  EXPECT_EQ(U32At(d, 4), static_cast<std::uint32_t>(-3));
  EXPECT_EQ(FloatAt(d, 8), 0.75f);
  EXPECT_EQ(FloatAt(d, 12), 2.5f);
  EXPECT_EQ(U32At(d, 16), 1u);
  EXPECT_EQ(U32At(d, 20), 2u);
  EXPECT_EQ(U32At(d, 24), 1u);  // the "CAMANIM_" chunk's number
  EXPECT_EQ(FloatAt(d, 28), 4.5f);
  EXPECT_EQ(U32At(d, 32), 3u);
  EXPECT_EQ(U32At(d, 36), 5u);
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
  EXPECT_EQ(FloatAt(d, 160), 115.0f);
  EXPECT_EQ(FloatAt(d, 164), 26.0f);
  EXPECT_EQ(FloatAt(d, 168), 27.0f);
  EXPECT_EQ(FloatAt(d, 180), 30.0f);
  EXPECT_EQ(FloatAt(d, 184), 31.0f);
  EXPECT_EQ(FloatAt(d, 192), 33.0f);
  EXPECT_EQ(U32At(d, 196), 2u);  // speech object 0 by its logic object's id
  EXPECT_EQ(U32At(d, 200), 34u);
  EXPECT_EQ(FloatAt(d, 204), 35.0f);
  EXPECT_EQ(U32At(d, 216), 1u);
  EXPECT_EQ(U32At(d, 220), 0xFFFFFFFFu);  // speech object 1: none
  EXPECT_EQ(U32At(d, 224), static_cast<std::uint32_t>(-1));
  EXPECT_EQ(U32At(d, 240), 0u);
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
  EXPECT_STREQ(anim->GetString(U32At(animData, 0)), "CAMERAANIM_B");
}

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
  EXPECT_EQ(loaded.m_internalStaticCamera.sd.type, 5u);
  EXPECT_EQ(loaded.m_internalStaticCamera.sd.position.y, 11.0f);
  EXPECT_EQ(loaded.m_internalStaticCamera.ntd.roll, 16.0f);
  EXPECT_EQ(loaded.m_shakeIsShaking, 9u);
  EXPECT_EQ(loaded.m_shakeCurrentFade, 24.0f);
  EXPECT_TRUE(loaded.m_tra);
  EXPECT_EQ(loaded.m_traStartCamState.mtx.pos.z, 114.0f);
  EXPECT_EQ(loaded.m_traStartCamQuat.s, 30.0f);
  EXPECT_EQ(loaded.m_traPrevOrient.m_tilt, 32.0f);
  EXPECT_EQ(loaded.m_spObjs[0].obj, manager.m_spObjs[0].obj);
  EXPECT_EQ(loaded.m_spObjs[0].boneIdx, 34);
  EXPECT_EQ(loaded.m_spObjs[0].pos.z, 37.0f);
  EXPECT_TRUE(loaded.m_spObjs[0].gotPos);
  EXPECT_EQ(loaded.m_spObjs[1].obj, nullptr);
  EXPECT_FALSE(loaded.m_spObjs[1].gotPos);
  EXPECT_EQ(loaded.m_spFocalLen, 45.0f);
  EXPECT_EQ(loaded.m_curCamState.mtx.right.x, 200.0f);
  EXPECT_EQ(loaded.m_curCamState.hfov, 46.0f);
  EXPECT_TRUE(loaded.m_forceFocusPoint);
  EXPECT_EQ(loaded.m_focusPoint.y, 48.0f);
  EXPECT_EQ(loaded.m_disableXQCamera, 1u);
  EXPECT_TRUE(loaded.m_returnToCameraFromCS);
  EXPECT_EQ(loaded.m_traData, m_objects.GetCameraTransition(2, 1));
  ASSERT_NE(loaded.m_traData, nullptr);
  EXPECT_EQ(loaded.m_traData->time, 1.5f);
}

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
    loaded.m_traData = &loaded.m_explicitTraData;
    ASSERT_EQ(LoadManager(image, loaded, number), XQSaveItems::kLoadOk);
    switch (c.which) {
      case 1:
        EXPECT_EQ(loaded.m_traData, &loaded.m_explicitTraData);
        EXPECT_EQ(loaded.m_traData->time, 3.75f);
        break;
      case 2:
        EXPECT_EQ(loaded.m_traData, targets[2]);
        break;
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
  int LoadWith(const Bytes& animData, const char* animName, std::uint32_t code = 0x20001u,
               std::size_t size = 364) {
    Manager manager;
    Fill(manager);
    XQSaveGame good(1);
    const std::uint32_t goodNumber = SaveManager(good, manager);
    Bytes record = Data(XQSaveGameImage(good), goodNumber);
    for (int i = 0; i < 4; ++i) record[360 + i] = static_cast<std::uint8_t>(code >> (8 * i));
    record.resize(size);

    XQSaveGame save(1);
    XQSaveGameChunkWriter anim("CAMANIM_", 0);
    if (animName) anim.AddString(animName);
    anim.GetDataBuffer().Assign(animData.data(), static_cast<std::uint32_t>(animData.size()));
    EXPECT_EQ(save.AddChunk(anim), 1u);
    XQSaveGameChunkWriter writer(Manager::GetSaveId(), 0);
    writer.GetDataBuffer().Assign(record.data(), static_cast<std::uint32_t>(record.size()));
    const std::uint32_t number = save.AddChunk(writer);
    const XQSaveGameImage image(save);
    return LoadManager(image, m_loaded, number);
  }

  static Bytes U32(std::uint32_t value) {
    Bytes bytes;
    PutU32(bytes, value);
    return bytes;
  }

  Manager m_loaded;
};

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
    m_loaded.m_currentCameraAnimation = m_animA;
    EXPECT_EQ(LoadWith(c.data, c.name), XQSaveItems::kLoadFailed);
  }
  // A name the set does not know leaves no current animation.
  EXPECT_EQ(LoadWith(U32(0), "CAMERAANIM_GONE"), XQSaveItems::kLoadFailed);
  EXPECT_EQ(m_loaded.m_currentCameraAnimation, nullptr);
}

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
  record[24] = 9;  // the animation's chunk number: no such chunk
  XQSaveGame save(1);
  XQSaveGameChunkWriter writer(Manager::GetSaveId(), 0);
  writer.GetDataBuffer().Assign(record.data(), static_cast<std::uint32_t>(record.size()));
  const std::uint32_t number = save.AddChunk(writer);
  const XQSaveGameImage image(save);
  EXPECT_EQ(LoadManager(image, m_loaded, number), XQSaveItems::kLoadFailed);
  EXPECT_EQ(Load(XQSaveGameImage(good), m_loaded.GetSaveItems(), &m_loaded, "CAMMGR__", 5),
            XQSaveItems::kLoadNoChunk);
}

TEST_F(XQCameraManagerSaveTestBadInput, TransitionCodeOutOfRangeIsFatal) {
  ScopedThrowingFatalReporter reporter;
  for (const std::uint32_t code : {0x40000u, 0x00004u, 0x7FFF0000u, 0x80000001u, 0xFFFFFFFEu}) {
    SCOPED_TRACE(code);
    EXPECT_THROW(LoadWith(U32(0), "CAMERAANIM_A", code), QyFatalException);
  }
}

TEST_F(XQCameraManagerSaveTest, TransitionRecordOutsideTheTableIsFatal) {
  ScopedThrowingFatalReporter reporter;
  Manager manager;
  Fill(manager);
  const XQCameraTransitionData stray{1.0f};
  manager.m_traData = &stray;
  XQSaveGame save(1);
  EXPECT_THROW(SaveManager(save, manager), QyFatalException);
}

}  // namespace
