#include "xq/maths/XQQuat.h"

#include <gtest/gtest.h>

#include "tests/support/SavedRecords.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

TEST(XQQuatTest, DefaultIsIdentityAndListStoresVectorThenScalar) {
  const XQQuat identity;
  EXPECT_EQ(identity.v.x, 0.0f);
  EXPECT_EQ(identity.v.z, 0.0f);
  EXPECT_EQ(identity.s, 1.0f);

  XQQuat quat(XQVector3(1.5f, -2.0f, 3.25f), 0.5f);
  EXPECT_EQ(XQQuat::GetSaveItems().TotalBytes(), 16u);
  XQSaveGame save(1);
  const std::uint32_t number = Save(save, XQQuat::GetSaveItems(), &quat, "QUAT____");
  const XQSaveGameImage image(save);
  const Bytes data = Data(image, number);
  ASSERT_EQ(data.size(), 16u);
  EXPECT_EQ(FloatAt(data, 0), 1.5f);
  EXPECT_EQ(FloatAt(data, 4), -2.0f);
  EXPECT_EQ(FloatAt(data, 8), 3.25f);
  EXPECT_EQ(FloatAt(data, 12), 0.5f);

  XQQuat loaded;
  ASSERT_EQ(Load(image, XQQuat::GetSaveItems(), &loaded, "QUAT____", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.v.y, -2.0f);
  EXPECT_EQ(loaded.s, 0.5f);
}

}  // namespace
