#include "xq/objectmanager/XQSetImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/SetImageBuilder.h"
#include "xq/util/XQHashStr.h"

namespace {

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
  EXPECT_FLOAT_EQ(image.TagValue(0, 2), 3.0f);
  EXPECT_FLOAT_EQ(image.TagValue(0, 5), 0.125f);
  EXPECT_EQ(image.Name(XQSetList::Paths, 0), "PATH_walk");
  EXPECT_EQ(image.Name(XQSetList::CameraAnimations, 0), "CAMERAANIM_pan");
  image.SetFlags(XQSetList::CameraVolumes, 0, 0x2);
  EXPECT_EQ(image.Flags(XQSetList::CameraVolumes, 0), 0x2u);

  // No lists at all is a set too; without an image every list is empty.
  EXPECT_EQ(XQSetImage::Check(SetImageBuilder{}.Build()), nullptr);
  image.Unload();
  EXPECT_EQ(image.Count(XQSetList::LocationTags), 0u);
}

TEST(XQSetImageTest, MalformedImagesAreRefusedAndTheOldImageKept) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes good = OneOfEach().Build();
  // Record j of the good image: 0, 1 logic volumes, 2 camera volume, 3 tag,
  // 4 path, 5 camera animation.
  auto recordAt = [&](std::uint32_t j) {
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
         SetImageBuilder::PutU16(b, SetImageBuilder::FirstAt(4), 0xFFFF);
         return b;
       },
       "a list lies outside the offset table"},
      {"table past the image",
       [&] {
         SetImageBuilder only;
         only.paths = {{"PATH_a", 0}};
         Bytes b = only.Build();
         SetImageBuilder::PutU16(b, SetImageBuilder::CountAt(3), 40);
         return b;
       },
       "a list lies outside the offset table"},
      {"record offset past the end",
       [&] {
         Bytes b = good;
         SetImageBuilder::PutU32(b, SetImageBuilder::TableEntryAt(3), static_cast<std::uint32_t>(b.size()));
         return b;
       },
       "a record lies outside the image"},
      {"record offset near 4 GB",
       [&] {
         Bytes b = good;
         SetImageBuilder::PutU32(b, SetImageBuilder::TableEntryAt(0), 0xFFFFFFF0u);
         return b;
       },
       "a record lies outside the image"},
      {"logic volume cut short",
       [&] {
         Bytes b = good;
         SetImageBuilder::PutU32(b, SetImageBuilder::TableEntryAt(1),
                                 static_cast<std::uint32_t>(b.size() - 100));
         return b;
       },
       "a record lies outside the image"},
      {"camera volume hash count",
       [&] {
         Bytes b = good;
         SetImageBuilder::PutU32(b, recordAt(2) + 204, 0xFFFFFFFFu);
         return b;
       },
       "a record's field lies outside the image"},
      {"path count",
       [&] {
         Bytes b = good;
         SetImageBuilder::PutU32(b, recordAt(4), 0x40000000u);
         return b;
       },
       "a record's field lies outside the image"},
      {"camera animation count",
       [&] {
         Bytes b = good;
         SetImageBuilder::PutU16(b, recordAt(5) + 10, 0xFFFF);
         return b;
       },
       "a record's field lies outside the image"},
      {"unterminated tag name",
       [&] {
         SetImageBuilder only;
         only.tags = {{"LOCT_end"}};
         Bytes b = only.Build();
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XQSetImage image;
    ASSERT_EQ(image.Load(good), nullptr);
    const char* reason = image.Load(c.make());
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason, c.reason);
    EXPECT_EQ(image.Name(XQSetList::LocationTags, 0), "LOCT_door");
  }
  SetImageBuilder most;
  most.logicVolumes.resize(256);
  most.cameraVolumes.resize(256);
  EXPECT_EQ(XQSetImage::Check(most.Build()), nullptr);
}

}  // namespace
