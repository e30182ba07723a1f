/*
 * Checks that a set's data image is refused with an exact reason or else read back value for
 * value. A builder turns a short description of a set into bytes, which the tests load as they
 * stand or after damaging a copy. Structure is judged by `Check`, which `Load` also runs; indices
 * between lists are judged by `CheckReferences`, which needs bytes that `Check` has accepted. The
 * last test ties the two together by flipping random bits and reading whatever both let through.
 */
#include "xq/objectmanager/XQSetImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/SetImageBuilder.h"
#include "xq/util/XQHashStr.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sector, camera and light lists stay empty: enough for `Check` and `Load`, which judge
// structure, but not for `CheckReferences`, as the camera volume has no camera to refer to.
SetImageBuilder OneOfEach() {
  SetImageBuilder b;
  b.logicVolumes = {{"LOGICVOL_hall", 0x6, 0}, {"LOGICVOL_yard", 0x1, 0}};
  b.cameraVolumes = {{"CAMVOL_hall", 0x3, 2}};
  b.tags = {{"LOCT_door", 1.0f, 2.0f, 3.0f, 0.5f, 0.25f, 0.125f}};
  b.paths = {{"PATH_walk", 3}};
  b.cameraAnimations = {{"CAMERAANIM_pan", 2}};
  return b;
}

TEST(XQSetImageTest, ReadsEveryListOfAWellFormedImage) {
  XQSetImage image;
  ASSERT_EQ(image.Load(OneOfEach().Build()), nullptr);
  EXPECT_EQ(image.Count(XQSetList::LogicVolumes), 2u);
  EXPECT_EQ(image.Hash(XQSetList::LogicVolumes, 1), XQHashStr::Hash("LOGICVOL_yard"));
  EXPECT_EQ(image.Flags(XQSetList::LogicVolumes, 0), 0x6u);
  EXPECT_EQ(image.Hash(XQSetList::CameraVolumes, 0), XQHashStr::Hash("CAMVOL_hall"));
  EXPECT_EQ(image.Name(XQSetList::LocationTags, 0), "LOCT_door");
  // The tag's six values all differ, so a read at a wrong offset shows: k = 2 is z, the last of
  // the position, and k = 5 is the roll, the last of the angles.
  EXPECT_FLOAT_EQ(image.TagValue(0, 2), 3.0f);
  EXPECT_FLOAT_EQ(image.TagValue(0, 5), 0.125f);
  EXPECT_EQ(image.Name(XQSetList::Paths, 0), "PATH_walk");
  EXPECT_EQ(image.Name(XQSetList::CameraAnimations, 0), "CAMERAANIM_pan");
  // The flags word is replaced, not combined: 0x3 becomes 0x2, so bit 0 is cleared.
  image.SetFlags(XQSetList::CameraVolumes, 0, 0x2);
  EXPECT_EQ(image.Flags(XQSetList::CameraVolumes, 0), 0x2u);

  // No lists at all is a set too; without an image every list is empty.
  EXPECT_EQ(XQSetImage::Check(SetImageBuilder{}.Build()), nullptr);
  image.Unload();
  EXPECT_EQ(image.Count(XQSetList::LocationTags), 0u);
}

TEST(XQSetImageTest, MalformedImagesAreRefusedAndTheOldImageKept) {
  const Bytes good = OneOfEach().Build();
  // Record j of the good image: 0, 1 logic volumes, 2 camera volume, 3 tag,
  // 4 path, 5 camera animation.
  auto recordAt = [&](std::uint32_t j) {
    // Offsets are taken from the undamaged image. They hold for its copies too, since a patch
    // overwrites bytes in place and moves no record.
    return SetImageBuilder::GetU32(good, SetImageBuilder::TableEntryAt(j));
  };
  const struct {
    const char* what;
    std::function<Bytes()> make;
    const char* reason;
  } cases[] = {
      {"short header", [&] { return Bytes(good.begin(), good.begin() + 47); }, "the header is short"},
      {"list past the table",
       [&] {
         Bytes b = good;
         // 0xFFFF is the largest first index a u16 can hold, so even a list of one entry would end
         // past the table.
         SetImageBuilder::PutU16(b, SetImageBuilder::FirstAt(4), 0xFFFF);
         return b;
       },
       "a list lies outside the offset table"},
      {"table past the image",
       [&] {
         SetImageBuilder only;
         only.paths = {{"PATH_a", 0}};
         Bytes b = only.Build();
         // Forty entries of 4 bytes from offset 48 reach at least byte 208, far more than an image
         // with one empty path has.
         SetImageBuilder::PutU16(b, SetImageBuilder::CountAt(3), 40);
         return b;
       },
       "a list lies outside the offset table"},
      {"record offset past the end",
       [&] {
         Bytes b = good;
         // An offset equal to the size is the first one outside: not even one byte of the record
         // is left.
         SetImageBuilder::PutU32(b, SetImageBuilder::TableEntryAt(3), static_cast<std::uint32_t>(b.size()));
         return b;
       },
       "a record lies outside the image"},
      {"record offset near 4 GB",
       [&] {
         Bytes b = good;
         // In 32 bits the end of this record would wrap: 0xFFFFFFF0 + 204 gives 188, which looks
         // like a place inside the image.
         SetImageBuilder::PutU32(b, SetImageBuilder::TableEntryAt(0), 0xFFFFFFF0u);
         return b;
       },
       "a record lies outside the image"},
      {"logic volume cut short",
       [&] {
         Bytes b = good;
         // The record starts inside the image but has 100 bytes left, where a logic volume is read
         // up to the end of its hash at +204.
         SetImageBuilder::PutU32(b, SetImageBuilder::TableEntryAt(1),
                                 static_cast<std::uint32_t>(b.size() - 100));
         return b;
       },
       "a record lies outside the image"},
      {"camera volume hash count",
       [&] {
         Bytes b = good;
         // With this count, 208 + 4c wraps to 204 in 32 bits, so the hash would seem to lie within
         // the record.
         SetImageBuilder::PutU32(b, recordAt(2) + 204, 0xFFFFFFFFu);
         return b;
       },
       "a record's field lies outside the image"},
      {"path count",
       [&] {
         Bytes b = good;
         // 0x40000000 segments of 28 bytes are a multiple of 4 GB. In 32 bits the product is 0 and
         // the name would seem to start at +16, as in a path without segments.
         SetImageBuilder::PutU32(b, recordAt(4), 0x40000000u);
         return b;
       },
       "a record's field lies outside the image"},
      {"camera animation count",
       [&] {
         Bytes b = good;
         // The largest u16 count needs no wrapping to fail: the name would start at 12 + 32 *
         // 65535 = 2097132 bytes into the record.
         SetImageBuilder::PutU16(b, recordAt(5) + 10, 0xFFFF);
         return b;
       },
       "a record's field lies outside the image"},
      {"unterminated tag name",
       [&] {
         SetImageBuilder only;
         only.tags = {{"LOCT_end"}};
         Bytes b = only.Build();
         // The tag is the only record and its name comes last, so the image's last byte is the
         // name's terminator. Without it the text runs to the end.
         b.back() = 'x';
         return b;
       },
       "a name does not end inside the image"},
      {"257 logic volumes",
       [&] {
         SetImageBuilder many;
         many.logicVolumes.resize(257);
         return many.Build();
       },
       "more than 256 volumes of a kind"},
      {"257 camera volumes",
       [&] {
         SetImageBuilder many;
         many.cameraVolumes.resize(257);
         return many.Build();
       },
       "more than 256 volumes of a kind"},
  };
  // Each case starts from a fresh image holding the good bytes, so the tag name read after the
  // refusal shows that a failed `Load` left the earlier content and its index in place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XQSetImage image;
    ASSERT_EQ(image.Load(good), nullptr);
    const char* reason = image.Load(c.make());
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, c.reason);
    EXPECT_EQ(image.Name(XQSetList::LocationTags, 0), "LOCT_door");
  }
  // The limit itself is accepted, and it counts per kind: 256 of both make 512 volumes in one
  // image.
  SetImageBuilder most;
  most.logicVolumes.resize(256);
  most.cameraVolumes.resize(256);
  EXPECT_EQ(XQSetImage::Check(most.Build()), nullptr);
}

// A set with every kind of record that binding reads: records 0, 1 camera
// volumes, 2 path, 3, 4 sectors, 5, 6, 7 cameras (types 2, 3, 6), 8, 9 lights.
SetImageBuilder Bindable() {
  SetImageBuilder b;
  // The sectors are listed as 1, 0 so that a decoder that sorted them would be noticed. The second
  // volume is inactive and sees no sector.
  b.cameraVolumes = {{"CAMVOL_a", 1, 0, {}, {1, 0}, 2, 0}, {"CAMVOL_b", 0, 0, {}, {}, 0, 0}};
  // Three points make two segments: (0,0,0) to (3,4,0) is 5 long, and on to (3,4,2) is 2 long, 7
  // in total.
  b.paths = {{"PATH_rail", 0, {0, 0, 0, 3, 4, 0, 3, 4, 2}}};
  b.sectors = {{"SECTOR_a", "a.qvp", "a.col"}, {"SECTOR_b", "models/b.qvp", ""}};
  SetImageBuilder::Camera rail;
  rail.type = 6;
  rail.guidePath = 0;
  rail.railPath = 0;
  // Only the first switch and the last limit are set, the two ends of that block, so a shifted
  // read of either array shows.
  rail.switches[0] = 1;
  rail.limits[3] = 0.75f;
  SetImageBuilder::Camera fixed;
  fixed.type = 3;
  fixed.a = 0.5f;
  fixed.b = 0.25f;
  fixed.c = 0.125f;
  b.cameras = {SetImageBuilder::Camera{}, fixed, rail};
  // Each light is a type and a priority. The negative priority shows whether the 16-bit field is
  // read as signed.
  b.lights = {{1, 2}, {4, -3}};
  return b;
}

TEST(XQSetImageTest, DecodesSectorsCamerasLightsAndPaths) {
  XQSetImage image;
  const std::vector<std::uint8_t> bytes = Bindable().Build();
  ASSERT_EQ(image.Load(bytes), nullptr);
  EXPECT_EQ(XQSetImage::CheckReferences(bytes), nullptr);
  EXPECT_EQ(image.Version(), 4u);

  const XQSetCameraVolume* volume = image.CameraVolume(0);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->sectors, (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(volume->camera, 2u);
  EXPECT_TRUE(volume->IsActive());
  EXPECT_FALSE(image.CameraVolume(1)->IsActive());
  // `IsActive` looks at the decoded volume, not at the bytes, so `SetFlags` has to keep both in
  // step.
  image.SetFlags(XQSetList::CameraVolumes, 1, 1);
  EXPECT_TRUE(image.CameraVolume(1)->IsActive());
  EXPECT_EQ(image.CameraVolume(2), nullptr);

  EXPECT_EQ(image.Sector(1)->name, "SECTOR_b");
  EXPECT_EQ(image.Sector(1)->modelFile, "models/b.qvp");
  EXPECT_EQ(image.Sector(1)->collisionFile, "");
  EXPECT_EQ(image.Sector(2), nullptr);

  const XQSetCamera* fixed = image.Camera(1);
  // Type 3 has bits 0 and 1, the paths and the fixed orientation; type 6 below has bits 0 and 2,
  // the paths and the limits.
  EXPECT_EQ(fixed->fieldMask, 0x3u);
  // The value is b as stored; the change of sign that gives the camera's tilt is not applied by
  // the decoding.
  EXPECT_FLOAT_EQ(fixed->orientation.tilt, 0.25f);
  const XQSetCamera* rail = image.Camera(2);
  EXPECT_EQ(rail->fieldMask, 0x5u);
  EXPECT_EQ(rail->limitSwitches[0], 1u);
  EXPECT_FLOAT_EQ(rail->limits[3], 0.75f);
  EXPECT_FLOAT_EQ(image.Camera(0)->sd.hfov, 1.0f);

  EXPECT_EQ(image.Light(1)->type, 4u);
  EXPECT_EQ(image.Light(1)->priority, -3);
  EXPECT_EQ(image.LightOrder(), (std::vector<std::uint32_t>{0, 1}));

  const XQPolyline path = image.Path(0);
  ASSERT_EQ(path.count, 2u);
  EXPECT_FLOAT_EQ(path.totalLength, 7.0f);
  EXPECT_FLOAT_EQ(path.segments[1].length, 2.0f);
  // `Path` returns by value, so an index outside the list gives a polyline with count 0 where the
  // other records give null.
  EXPECT_EQ(image.Path(1).count, 0u);
}

// Paths are decoded when first asked for: that must work after the image
// moved (as a loaded set's does), and a later use answers the same segments.
TEST(XQSetImageTest, PathsDecodeOnFirstUseAfterAMove) {
  SetImageBuilder b;
  // PATH_b repeats its first point: its first segment has length 0 and must still be kept, or the
  // later ones would shift.
  b.paths = {{"PATH_a", 0, {0, 0, 0, 3, 4, 0}}, {"PATH_b", 0, {1, 1, 1, 1, 1, 1, 1, 1, 3}}};
  XQSetImage loaded;
  ASSERT_EQ(loaded.Load(b.Build()), nullptr);
  // The image is const as well as moved: the first use still stores the decoded segments, through
  // the mutable path list.
  const XQSetImage image = std::move(loaded);
  const XQPolyline second = image.Path(1);
  ASSERT_EQ(second.segments.size(), 2u);
  EXPECT_FLOAT_EQ(second.segments[0].length, 0.0f);
  // The direction is the plain difference of the end points, (0,0,2) here, not a unit vector.
  EXPECT_FLOAT_EQ(second.segments[1].direction.z, 2.0f);
  const XQPolyline first = image.Path(0);
  ASSERT_EQ(first.segments.size(), 1u);
  EXPECT_FLOAT_EQ(first.segments[0].length, 5.0f);
  // The same address means the segments were decoded once and kept, and that decoding path 0 in
  // between did not move those of path 1.
  EXPECT_EQ(image.Path(1).segments.data(), second.segments.data());
}

TEST(XQSetImageTest, MalformedRecordsOfTheBoundListsAreRefused) {
  const Bytes good = Bindable().Build();
  auto recordAt = [&](std::uint32_t j) {
    return SetImageBuilder::GetU32(good, SetImageBuilder::TableEntryAt(j));
  };
  auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    SetImageBuilder::PutU32(b, at, value);
    return b;
  };
  const auto end = static_cast<std::uint32_t>(good.size());
  // A camera of type 6 (60 bytes) whose image ends 8 bytes early.
  auto cutRail = [] {
    SetImageBuilder only;
    only.cameras = {SetImageBuilder::Camera{}};
    only.cameras[0].type = 6;
    Bytes b = only.Build();
    // 52 of the 60 bytes remain. The common part, which ends with the field of view at +16, still
    // fits, so the refusal must come from the fields of type 6.
    b.resize(b.size() - 8);
    return b;
  };
  // The offsets near the end leave each record just too short: a light has 59 of its 60 bytes, and
  // a camera volume with 210 bytes left has its count at +204 but not the whole hash, at +208 or
  // later. The model file offset 0xFFFFFFFF, added to the record's in 32 bits, would wrap to the
  // byte before the record.
  const struct {
    const char* what;
    Bytes bytes;
    const char* reason;
  } structural[] = {
      {"sector past the end", patched(SetImageBuilder::TableEntryAt(4), end - 8),
       "a sector record lies outside the image"},
      {"sector name past the end", patched(recordAt(3) + 4, 0x7FFFFFF0u),
       "a sector's text does not end inside the image"},
      {"sector model file near 4 GB", patched(recordAt(3) + 8, 0xFFFFFFFFu),
       "a sector's text does not end inside the image"},
      {"camera header past the end", patched(SetImageBuilder::TableEntryAt(5), end - 12),
       "a camera record lies outside the image"},
      {"camera type 7", patched(recordAt(5), 7), "a camera has an unknown type"},
      {"camera type's fields past the end", cutRail(), "a camera's fields lie outside the image"},
      {"light past the end", patched(SetImageBuilder::TableEntryAt(9), end - 59),
       "a light record lies outside the image"},
      {"path head past the end", patched(SetImageBuilder::TableEntryAt(2), end - 12),
       "a path record lies outside the image"},
      {"path segments past the end", patched(recordAt(2), 0x10000000u),
       "a record's field lies outside the image"},
      {"camera volume hash past the end", patched(SetImageBuilder::TableEntryAt(1), end - 210),
       "a volume's name hash lies outside the image"},
  };
  for (const auto& c : structural) {
    SCOPED_TRACE(c.what);
    const char* reason = XQSetImage::Check(c.bytes);
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, c.reason);
  }

  // These variants are rebuilt from the description rather than patched, since removing a volume
  // changes the layout.
  SetImageBuilder noVolume = Bindable();
  noVolume.cameraVolumes.clear();
  SetImageBuilder railBeyond = Bindable();
  railBeyond.cameras[2].railPath = 1;
  SetImageBuilder guideBeyond = Bindable();
  guideBeyond.cameras[2].guidePath = 9;
  // The indices are mostly the first invalid ones: sector 2 of two, camera 3 of three, rail path 1
  // of one. The camera case patches the inactive volume, so inactive volumes are checked too.
  const struct {
    const char* what;
    Bytes bytes;
    const char* reason;
  } references[] = {
      {"no camera volume", noVolume.Build(), "no camera volume"},
      {"sector beyond the list", patched(recordAt(0) + 208, 2),
       "a camera volume's sector is beyond the sector list"},
      {"camera beyond the list", patched(recordAt(1) + 200, 3),
       "a camera volume's camera is beyond the camera list"},
      {"rail path beyond the list", railBeyond.Build(), "a camera's path is beyond the path list"},
      {"guide path beyond the list", guideBeyond.Build(), "a camera's path is beyond the path list"},
  };
  for (const auto& c : references) {
    SCOPED_TRACE(c.what);
    // `CheckReferences` may only be given bytes that `Check` accepts; this also shows that `Check`
    // does not notice such faults.
    ASSERT_EQ(XQSetImage::Check(c.bytes), nullptr);
    const char* reason = XQSetImage::CheckReferences(c.bytes);
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, c.reason);
  }
}

// Any image the checks accept can be taken and read whole: damaged copies
// of a valid set never lead to a read outside the image (the sanitizers
// watch).
TEST(XQSetImageTest, RandomByteFlipsAreRefusedOrReadSafely) {
  const std::vector<std::uint8_t> good = Bindable().Build();
  // A fixed seed gives the same damaged images on each run, so a failure can be repeated.
  std::mt19937 random(20261214);
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> bytes = good;
    // One to four single-bit flips on a fresh copy; small damage leaves some images acceptable.
    // Two flips may hit the same bit and cancel out.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f)
      bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    // A non-null reason means refused. The order matters: `||` calls `CheckReferences` only when
    // `Check` has returned null.
    if (XQSetImage::Check(bytes) || XQSetImage::CheckReferences(bytes)) continue;
    ++accepted;
    XQSetImage image;
    ASSERT_EQ(image.Load(std::move(bytes)), nullptr);
    // The sum makes use of every value read. Its bound below is only a coarse one, far above what
    // an image this small can add up to.
    std::size_t sum = 0;
    for (std::uint32_t i = 0; i < image.Count(XQSetList::CameraVolumes); ++i)
      sum += image.CameraVolume(i)->sectors.size() + image.CameraVolume(i)->camera;
    for (std::uint32_t i = 0; i < image.Count(XQSetList::Sectors); ++i)
      sum += image.Sector(i)->name.size() + image.Sector(i)->modelFile.size() +
             image.Sector(i)->collisionFile.size();
    for (std::uint32_t i = 0; i < image.Count(XQSetList::Paths); ++i) sum += image.Path(i).segments.size();
    for (std::uint32_t i = 0; i < image.Count(XQSetList::Cameras); ++i) sum += image.Camera(i)->fieldMask;
    EXPECT_LT(sum, std::size_t{1} << 40);
  }
  // Without this the test would pass even if every damaged copy were refused and nothing read.
  EXPECT_GT(accepted, 0);
}

}  // namespace
