#include "xq/objectmanager/XQSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

std::vector<float> Box(float x0, float x1) {
  return SetImageBuilder::BoxPlanes({x0, -1, -1}, {x1, 1, 1});
}

// Volumes along x: 0 [0, 4] active; 1 [2, 6] active, takes precedence over
// 0; 2 [5, 9] active; 3 [8, 12] inactive; 4 [5, 7] active.
XQSetImage Along() {
  SetImageBuilder b;
  b.cameras = {SetImageBuilder::Camera{}};
  b.cameraVolumes = {{"CAMVOL_0", 1, 0, Box(0, 4), {}, 0, 9},
                     {"CAMVOL_1", 1, 0, Box(2, 6), {}, 0, 0},
                     {"CAMVOL_2", 1, 0, Box(5, 9), {}, 0, 9},
                     {"CAMVOL_3", 0, 0, Box(8, 12), {}, 0, 9},
                     {"CAMVOL_4", 1, 0, Box(5, 7), {}, 0, 9}};
  XQSetImage image;
  EXPECT_EQ(image.Load(b.Build()), nullptr);
  return image;
}

TEST(XQSetTest, FindCameraVolumeIndexByContainmentActivityPrecedenceAndPrevious) {
  const XQSetImage image = Along();
  const struct {
    float x;
    std::int32_t previous;
    std::int32_t expected;
  } cases[] = {
      {1, -1, 0},                    // one active volume
      {-5, 0, -1},                   // none
      {11, -1, -1},                  // one, inactive
      {3, -1, 1},                    // 1 takes precedence over 0, wherever the previous was
      {3, 0, 1},     {5.5f, -1, 1},  // three unrelated active ones: the first...
      {5.5f, 4, 4},                  // ...unless the previous one is among them
      {5.5f, 3, 1},                  // a previous one not kept does not count
      {8.5f, -1, 2},                 // inactive 3 is dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " previous " << c.previous);
    EXPECT_EQ(XQSet::FindCameraVolumeIndex(image, XQVector3(c.x, 0, 0), c.previous), c.expected);
  }
}

TEST(XQSetTest, FindCameraVolumeRemembersTheLastFound) {
  XQSetImage image = Along();
  EXPECT_EQ(image.m_lastCameraVolume, -1);
  EXPECT_EQ(XQSet::FindCameraVolume(image, XQVector3(6.5f, 0, 0)), image.CameraVolume(2));
  EXPECT_EQ(image.m_lastCameraVolume, 2);
  // Nothing there: none, and the last one is kept.
  EXPECT_EQ(XQSet::FindCameraVolume(image, XQVector3(-5, 0, 0)), nullptr);
  EXPECT_EQ(image.m_lastCameraVolume, 2);
  // Inside 1, 2 and 4: the remembered 2 stays.
  EXPECT_EQ(XQSet::FindCameraVolume(image, XQVector3(5.5f, 0, 0)), image.CameraVolume(2));
}

TEST(XQSetTest, SeventeenContainingVolumesAreFatal) {
  ScopedThrowingFatalReporter reporter;
  SetImageBuilder b;
  b.cameras = {SetImageBuilder::Camera{}};
  b.cameraVolumes.assign(17, SetImageBuilder::Volume{"CAMVOL_x", 1, 0, Box(0, 1), {}, 0, 99});
  XQSetImage image;
  ASSERT_EQ(image.Load(b.Build()), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { XQSet::FindCameraVolumeIndex(image, XQVector3(0.5f, 0, 0), -1); }),
            "Inside too many camera volumes at once. Currently in 16; maximum is 16.");
  b.cameraVolumes.resize(16);
  ASSERT_EQ(image.Load(b.Build()), nullptr);
  EXPECT_EQ(XQSet::FindCameraVolumeIndex(image, XQVector3(0.5f, 0, 0), -1), 0);
}

TEST(XQSetTest, AssignSectorsSortsAmbientThenDirectionalThenTheRestByPriority) {
  SetImageBuilder b;
  // Types and priorities: ambient run (1:1, 1:5), directional run (2:0,
  // 2:7, 2:3), then the rest, where an ambient light no longer starts a run.
  b.lights = {{1, 1}, {1, 5}, {2, 0}, {2, 7}, {2, 3}, {3, 2}, {1, 9}, {4, 4}};
  XQSetImage image;
  ASSERT_EQ(image.Load(b.Build()), nullptr);
  image.m_lastCameraVolume = 3;
  XQSet::AssignSectors(image);
  EXPECT_EQ(image.m_lastCameraVolume, -1);
  EXPECT_EQ(image.LightOrder(), (std::vector<std::uint32_t>{1, 0, 3, 4, 2, 6, 7, 5}));

  // No lights: nothing to sort.
  XQSetImage empty;
  ASSERT_EQ(empty.Load(SetImageBuilder{}.Build()), nullptr);
  XQSet::AssignSectors(empty);
  EXPECT_TRUE(empty.LightOrder().empty());
}

}  // namespace
