/*
 * Checks the sets' object manager from two sides: the camera transition table alone, fed with
 * hand-built bytes, and whole set loads, fed by a platform that serves files from a map and logs
 * what happens to the sector models. A small valid track is read back or damaged to give the
 * refused ones; the image of `TwoRooms` does the same for set files. Tests that expect a fatal
 * error put a throwing reporter in scope, so that the error can be caught and its text compared.
 */
#include "xq/objectmanager/XQObjectManagerForSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetLoadingPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/objectmanager/XQSet.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the word low byte first and grows the buffer with zeros when it ends before offset + 4,
// so a track can be laid down front to back: the 8 bytes of the magic become 12 with the version.
// Inside the buffer only those four bytes change, which is how valid tracks get damaged.
void SetU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4, 0);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Takes the float's bits with memcpy, since reading them through a cast pointer would be
// undefined.
void SetFloat(Bytes& bytes, std::size_t offset, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  SetU32(bytes, offset, bits);
}

// Two cameras: 0 -> 1 and 1 -> 0 share the record at offset 36, 1 -> 1 has
// its own at 40, 0 -> 0 has none.
Bytes TwoCameraTrack() {
  Bytes bytes{'j', 'o', 'v', 'c', 'a', 'm', 't', 'r'};
  SetU32(bytes, 8, 0);
  // The loader skips this word; a value other than 0 shows that it has no influence.
  SetU32(bytes, 12, 0xDEADBEEF);
  SetU32(bytes, 16, 2);
  SetU32(bytes, 20, 0);
  // An entry holds the distance from its own offset, so one shared record needs two values: 12
  // from the entry at 24 and 8 from the one at 28. The entry of a pair sits at 20 + 4 x (from x 2
  // + to).
  SetU32(bytes, 24, 36 - 24);
  SetU32(bytes, 28, 36 - 28);
  SetU32(bytes, 32, 40 - 32);
  SetFloat(bytes, 36, 0.5f);
  SetFloat(bytes, 40, 2.0f);
  return bytes;
}

TEST(XQObjectManagerForSetsTest, TransitionsAndTheirCodes) {
  XQObjectManagerForSets objects;
  // The bytes are a temporary that ends with this statement, so the lookups below need the manager
  // to keep its own records.
  ASSERT_TRUE(objects.LoadCameraTrack(TwoCameraTrack()));
  EXPECT_EQ(objects.GetCameraTransition(0, 0), nullptr);
  ASSERT_NE(objects.GetCameraTransition(0, 1), nullptr);
  EXPECT_EQ(objects.GetCameraTransition(0, 1), objects.GetCameraTransition(1, 0));
  EXPECT_EQ(objects.GetCameraTransition(0, 1)->time, 0.5f);
  EXPECT_EQ(objects.GetCameraTransition(1, 1)->time, 2.0f);
  EXPECT_EQ(objects.GetCameraTransition(-1, 0), nullptr);

  // A shared record packs as its first pair.
  EXPECT_EQ(objects.GetCameraTransitionIndex(objects.GetCameraTransition(1, 0)), 0x00001);
  EXPECT_EQ(objects.GetCameraTransitionIndex(objects.GetCameraTransition(1, 1)), 0x10001);
  EXPECT_EQ(objects.GetCameraTransitionIndex(nullptr), 0);
  EXPECT_EQ(objects.GetCameraTransitionFromIndex(0x10001), objects.GetCameraTransition(1, 1));
  // 0x10000 means from 1 to 0. Packing gives 0x00001 for this shared record, yet unpacking accepts
  // the second pair too.
  EXPECT_EQ(objects.GetCameraTransitionFromIndex(0x10000), objects.GetCameraTransition(0, 1));
  EXPECT_EQ(objects.GetCameraTransitionFromIndex(0), nullptr);

  ScopedThrowingFatalReporter reporter;
  // With 2 cameras, 2 is the first index out of range. The codes below put it once in the high
  // half and once in the low half, because each half is checked on its own.
  EXPECT_THROW(objects.GetCameraTransition(2, 0), QyFatalException);
  EXPECT_THROW(objects.GetCameraTransitionFromIndex(0x20000), QyFatalException);
  EXPECT_THROW(objects.GetCameraTransitionFromIndex(0x00002), QyFatalException);
  const XQCameraTransitionData stray{};
  EXPECT_THROW(objects.GetCameraTransitionIndex(&stray), QyFatalException);
}

// No throwing reporter is in scope: null has to come back before an index is compared with a
// camera count, as there is no table to hold one.
TEST(XQObjectManagerForSetsTest, WithoutTrackEveryLookupGivesNone) {
  XQObjectManagerForSets objects;
  EXPECT_FALSE(objects.HasCameraTrack());
  EXPECT_EQ(objects.GetCameraTransition(0, 0), nullptr);
  EXPECT_EQ(objects.GetCameraTransitionFromIndex(0), nullptr);
}

TEST(XQObjectManagerForSetsTest, MalformedTracksRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes badMagic = TwoCameraTrack();
  badMagic[0] = 'x';
  Bytes badVersion = TwoCameraTrack();
  SetU32(badVersion, 8, 1);
  Bytes tooManyCameras = TwoCameraTrack();
  SetU32(tooManyCameras, 16, 32678);
  Bytes tableBeyondEnd = TwoCameraTrack();
  // Three cameras need 9 entries, which end at 20 + 9 x 4 = 56, beyond the 44 bytes of the file.
  SetU32(tableBeyondEnd, 16, 3);
  Bytes recordBeyondEnd = TwoCameraTrack();
  // A distance of 9 puts the record at 41, so its four bytes would end at 45, one past the end.
  SetU32(recordBeyondEnd, 32, 41 - 32);
  Bytes hugeDistance = TwoCameraTrack();
  // Added to the entry's offset of 20 in 32 bits, this would wrap round to 19, inside the file;
  // the bounds check must not be fooled by that.
  SetU32(hugeDistance, 20, 0xFFFFFFFF);
  Bytes cut = TwoCameraTrack();
  // 18 bytes end in the middle of the camera count, which takes offsets 16 to 19.
  cut.resize(18);
  const Case cases[] = {
      {"empty", {}},
      {"cut in the header", cut},
      {"magic", badMagic},
      {"version", badVersion},
      {"too many cameras", tooManyCameras},
      {"table beyond the end", tableBeyondEnd},
      {"record beyond the end", recordBeyondEnd},
      {"distance beyond the end", hugeDistance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XQObjectManagerForSets objects;
    // A good table is loaded first, so that the checks below show a refusal dropping the table
    // held before.
    ASSERT_TRUE(objects.LoadCameraTrack(TwoCameraTrack()));
    EXPECT_FALSE(objects.LoadCameraTrack(c.bytes));
    EXPECT_FALSE(objects.HasCameraTrack());
  }
}

// Two sectors, two cameras; volume 0 (x in [0, 4], camera 1) sees sector 1,
// volume 1 (x in [10, 14], camera 0) sees both.
SetImageBuilder TwoRooms() {
  SetImageBuilder b;
  b.sectors = {{"SECTOR_a", "a.qvp", "a.col"}, {"SECTOR_b", "b.qvp", "b.col"}};
  b.cameras = {SetImageBuilder::Camera{}, SetImageBuilder::Camera{}};
  // Volume and camera indices are crossed on purpose (volume 0 has camera 1, volume 1 has camera
  // 0), so a mix-up of the two shows. The gap between x = 4 and x = 10 belongs to neither volume.
  b.cameraVolumes = {{"CAMVOL_a", 1, 0, SetImageBuilder::BoxPlanes({0, -1, -1}, {4, 1, 1}), {1}, 1, 9},
                     {"CAMVOL_b", 1, 0, SetImageBuilder::BoxPlanes({10, -1, -1}, {14, 1, 1}), {0, 1}, 0, 9}};
  return b;
}

TEST(XQObjectManagerForSetsTest, LoadSetBuildsSectorsAndFollowsTheCameraVolume) {
  SetLoadingPlatform platform;
  platform.files["sets/two.set"] = TwoRooms().Build();
  // The times stand in [from x 2 + to] order: 1.5 is entry 2, from camera 1 to camera 0.
  platform.files["sets/two.tra"] = SetImageBuilder::CameraTrack(2, {-1, 0.5f, 1.5f, -1});
  {
    // The manager lives in an inner block, so that its destructor runs while the platform's log
    // can still be read.
    XQObjectManagerForSets objects;
    // Set before the load, because `LoadSet` is what hands the set's data to the light manager.
    objects.SetLightManager(std::make_unique<XQLightManagerForSets>());
    EXPECT_FALSE(objects.IsSetReady());
    objects.LoadSet("two", "sets/two.set");
    ASSERT_TRUE(objects.IsSetReady());
    EXPECT_EQ(objects.GetLightManager()->GetSetData(), &objects.GetSetImage());
    EXPECT_EQ(platform.log, (std::vector<std::string>{"model a.qvp SECTOR_a", "collision a.col SECTOR_a",
                                                      "model b.qvp SECTOR_b", "collision b.col SECTOR_b"}));
    ASSERT_EQ(objects.GetNumSectors(), 2u);
    EXPECT_EQ(objects.GetSector(1)->m_type, 3);
    EXPECT_EQ(objects.GetSector(1)->GetSectorRecord(), 1);
    EXPECT_NE(objects.GetSector(0)->GetCollisionModel(), nullptr);
    EXPECT_EQ(objects.GetCurrentCameraVolume(), 0);
    EXPECT_EQ(objects.GetCurrentCameraIndex(), 1);
    EXPECT_FLOAT_EQ(objects.GetCameraTransition(1, 0)->time, 1.5f);

    // The first volume draws its sector even when no object is in range.
    platform.log.clear();
    // A minimum above the maximum is a range that no priority can meet.
    objects.Render(nullptr, 5, 4);
    EXPECT_EQ(platform.log, (std::vector<std::string>{"render SECTOR_b"}));

    // The volume follows the position; outside every volume it stays.
    objects.Update(0.1f, XQVector3(12, 0, 0));
    EXPECT_EQ(objects.GetCurrentCameraVolume(), 1);
    EXPECT_EQ(objects.GetCurrentCameraIndex(), 0);
    objects.Update(0.1f, XQVector3(50, 0, 0));
    EXPECT_EQ(objects.GetCurrentCameraVolume(), 1);
    platform.log.clear();
    objects.Render(nullptr, 0, 0);
    EXPECT_EQ(platform.log, (std::vector<std::string>{"render SECTOR_a", "render SECTOR_b"}));
    // The set draws one volume's sectors, or only the one asked for.
    const XQSetCameraVolume* volume = objects.GetSetImage().CameraVolume(1);
    ASSERT_NE(volume, nullptr);
    platform.log.clear();
    // Volume 1 lists sectors 0 and 1; the last argument narrows that to sector 1.
    XQSet::RenderSectors(*volume, objects.GetSector(0), objects.GetNumSectors(), nullptr,
                         objects.GetSector(1));
    EXPECT_EQ(platform.log, (std::vector<std::string>{"render SECTOR_b"}));
    platform.log.clear();
    XQSet::RenderSectors(*volume, objects.GetSector(0), 1, nullptr);  // sector 1 is beyond the count
    EXPECT_EQ(platform.log, (std::vector<std::string>{"render SECTOR_a"}));

    // The override wins over the position until cleared.
    objects.SetSectorOverride(0);
    // Setting the override only stores the index; this update applies it, although x = 12 lies in
    // volume 1.
    objects.Update(0.1f, XQVector3(12, 0, 0));
    EXPECT_EQ(objects.GetCurrentCameraVolume(), 0);
    objects.ClearSectorOverride();
    // Likewise, clearing leaves volume 0 current until an update looks at the position again.
    objects.Update(0.1f, XQVector3(12, 0, 0));
    EXPECT_EQ(objects.GetCurrentCameraVolume(), 1);

    // Deleting the set deletes the sectors' models (the array goes last to
    // first).
    platform.log.clear();
    objects.DeleteSet();
    EXPECT_EQ(platform.log, (std::vector<std::string>{"delete SECTOR_b", "delete SECTOR_a"}));
    EXPECT_FALSE(objects.IsSetReady());
    EXPECT_FALSE(objects.HasCameraTrack());
    EXPECT_EQ(objects.GetCurrentCameraIndex(), -1);
    EXPECT_EQ(objects.GetLightManager()->GetSetData(), nullptr);

    // Without a camera-track file the set loads without transitions.
    platform.files.erase("sets/two.tra");
    objects.LoadSet("two", "sets/two.set");
    EXPECT_TRUE(objects.IsSetReady());
    EXPECT_FALSE(objects.HasCameraTrack());
    EXPECT_EQ(objects.GetCameraTransition(0, 1), nullptr);
    // Cleared as the block's last step, so that only the destructor's deletions are left in the
    // log.
    platform.log.clear();
  }
  // The manager's end deletes the set.
  EXPECT_EQ(platform.log, (std::vector<std::string>{"delete SECTOR_b", "delete SECTOR_a"}));
}

TEST(XQObjectManagerForSetsTest, RefusedFilesStopTheLoadWithOneFatalError) {
  ScopedThrowingFatalReporter reporter;
  const Bytes good = TwoRooms().Build();
  const Bytes track = SetImageBuilder::CameraTrack(2, {-1, 0.5f, 1.5f, -1});
  Bytes version3 = good;
  SetImageBuilder::PutU32(version3, 0, 3);
  Bytes cameraType9 = good;
  // The word at table entry 4 is read as an offset, and 9 is written where it points; the load
  // reports that as a camera of unknown type.
  SetImageBuilder::PutU32(cameraType9, SetImageBuilder::GetU32(good, SetImageBuilder::TableEntryAt(4)), 9);
  SetImageBuilder noVolume = TwoRooms();
  noVolume.cameraVolumes.clear();
  SetImageBuilder noSectors = TwoRooms();
  noSectors.sectors.clear();
  // The volumes' lists would still name sectors 0 and 1, so they are emptied too, leaving the
  // missing sectors as the one thing wrong.
  for (auto& v : noSectors.cameraVolumes) v.sectors.clear();
  Bytes trackVersion1 = track;
  SetImageBuilder::PutU32(trackVersion1, 8, 1);
  Bytes trackMagic = track;
  trackMagic[3] = 'X';
  Bytes trackCut = track;
  // Takes half of the last float and leaves the header and the entries whole.
  trackCut.resize(trackCut.size() - 2);
  // A table for 40000 cameras could not fit in the file either; the message expected below shows
  // that the count is checked against its limit first.
  const Bytes track40000 = [&] {
    Bytes b = track;
    SetImageBuilder::PutU32(b, 16, 40000);
    return b;
  }();
  const std::string prefix = "LoadSet(\"two\",\"sets/two.set\"): ";
  // Each case gives the files that exist and the exact message. The messages also fix the order of
  // the checks: an empty set file fails on its version, not as short. A track with fewer cameras
  // than the set is refused, since a camera of the set could then lie beyond the table.
  const struct {
    const char* what;
    std::map<std::string, Bytes> files;
    std::string message;
  } cases[] = {
      {"no file", {}, prefix + "file \"sets/two.set\" not found"},
      {"version 3", {{"sets/two.set", version3}}, prefix + "\"sets/two.set\" is invalid version."},
      {"empty", {{"sets/two.set", Bytes{}}}, prefix + "\"sets/two.set\" is invalid version."},
      {"short",
       {{"sets/two.set", Bytes(good.begin(), good.begin() + 40)}},
       prefix + "\"sets/two.set\" is malformed (the header is short)."},
      {"camera type 9",
       {{"sets/two.set", cameraType9}},
       prefix + "\"sets/two.set\" is malformed (a camera has an unknown type)."},
      {"no camera volume",
       {{"sets/two.set", noVolume.Build()}},
       prefix + "\"sets/two.set\" is malformed (no camera volume)."},
      {"track version 1",
       {{"sets/two.set", good}, {"sets/two.tra", trackVersion1}},
       prefix + "trafile \"sets/two.tra\" is invalid version."},
      {"track magic",
       {{"sets/two.set", good}, {"sets/two.tra", trackMagic}},
       prefix + "invalid trafile \"sets/two.tra\"."},
      {"track cut",
       {{"sets/two.set", good}, {"sets/two.tra", trackCut}},
       prefix + "\"sets/two.tra\" is malformed (a camera transition lies outside the camera-track file)."},
      {"track short",
       {{"sets/two.set", good}, {"sets/two.tra", Bytes(track.begin(), track.begin() + 16)}},
       prefix + "\"sets/two.tra\" is malformed (the camera-track file is short)."},
      {"track cameras",
       {{"sets/two.set", good}, {"sets/two.tra", track40000}},
       prefix + "\"sets/two.tra\" is malformed (too many cameras in the camera-track file)."},
      {"track of fewer cameras",
       {{"sets/two.set", good}, {"sets/two.tra", SetImageBuilder::CameraTrack(1, {-1})}},
       prefix + "\"sets/two.tra\" is malformed (the camera-track file has fewer cameras than the set)."},
      {"track of no cameras",
       {{"sets/two.set", good}, {"sets/two.tra", SetImageBuilder::CameraTrack(0, {})}},
       prefix + "\"sets/two.tra\" is malformed (the camera-track file has fewer cameras than the set)."},
      {"no sectors", {{"sets/two.set", noSectors.Build()}}, "The level contains no sectors."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLoadingPlatform platform;
    for (const auto& [name, bytes] : c.files) platform.files[name] = bytes;
    XQObjectManagerForSets objects;
    EXPECT_EQ(QyFatalTextOf([&] { objects.LoadSet("two", "sets/two.set"); }), c.message);
    // The label is compared as text, so renaming the case "no sectors" would apply these checks to
    // it as well.
    if (std::string(c.what) != "no sectors") {
      EXPECT_FALSE(objects.HasSetData());
      EXPECT_FALSE(objects.IsSetReady());
    }
  }
}

}  // namespace
