#include "xq/objectmanager/XQRouter.h"

#include <gtest/gtest.h>

#include "tests/support/SavedRecords.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using namespace savedrecords;

void Fill(XQRouter& r) {
  r.m_routingType = XQ_ROUTE_ROTATE;
  r.m_routeStartPoint = XQVector3(1, 2, 3);
  r.m_routeEndPoint = XQVector3(4, 5, 6);
  r.m_routeAltSavedEndPoint = XQVector3(7, 8, 9);
  r.m_maxSpeed = 10;
  r.m_minSpeed = 11;
  r.m_acceleration = 12;
  r.m_speed = 13;
  r.m_brakingZone = 14;
  r.m_rotationAxis = XQ_ROUTE_AXIS_2;
  r.m_origLocalMtx = Numbered(100);
  r.m_invOrigLocalMtx = Numbered(200);
  r.m_routeLen = 15;
  r.m_brakingZoneFixed = 1;
}

TEST(XQRouterSaveTest, RecordIsTwoHundredBytesInListOrder) {
  XQRouter router;
  Fill(router);
  EXPECT_EQ(router.GetSaveItems().TotalBytes(), 200u);
  EXPECT_EQ(router.GetSaveItems().GetParent(), nullptr);

  XQSaveGame save(20);
  const std::uint32_t number = Save(save, router.GetSaveItems(), &router, XQRouter::GetSaveId());
  XQSaveGameImage image(save);
  const Bytes data = Data(image, number);
  ASSERT_EQ(data.size(), 200u);
  EXPECT_EQ(U32At(data, 0), 2u);
  EXPECT_EQ(FloatAt(data, 4), 1.0f);
  EXPECT_EQ(FloatAt(data, 28), 7.0f);
  EXPECT_EQ(FloatAt(data, 40), 10.0f);
  EXPECT_EQ(FloatAt(data, 48), 12.0f);  // the acceleration follows the minimum speed
  EXPECT_EQ(FloatAt(data, 56), 14.0f);
  EXPECT_EQ(U32At(data, 60), 2u);
  EXPECT_EQ(FloatAt(data, 64), 100.0f);
  EXPECT_EQ(FloatAt(data, 64 + 60), 115.0f);
  EXPECT_EQ(FloatAt(data, 128), 200.0f);
  EXPECT_EQ(FloatAt(data, 192), 15.0f);  // route length and flag come last
  EXPECT_EQ(U32At(data, 196), 1u);
}

TEST(XQRouterSaveTest, RoundTripIntoFreshRouter) {
  XQRouter router;
  Fill(router);
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, router.GetSaveItems(), &router, XQRouter::GetSaveId());
  XQSaveGameImage image(save);

  XQRouter loaded;
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, XQRouter::GetSaveId(), number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_routingType, XQ_ROUTE_ROTATE);
  EXPECT_EQ(loaded.m_routeAltSavedEndPoint.z, 9.0f);
  EXPECT_EQ(loaded.m_rotationAxis, XQ_ROUTE_AXIS_2);
  EXPECT_EQ(loaded.m_invOrigLocalMtx.posw, 215.0f);
  EXPECT_EQ(loaded.m_routeLen, 15.0f);
  EXPECT_EQ(loaded.m_brakingZoneFixed, 1u);
}

TEST(XQRouterSaveTest, ChunkOfOtherSizeIsRefused) {
  XQRouter router;
  XQSaveGame save(20);
  XQSaveGameChunkWriter shortChunk("ROUTER__", 0);
  shortChunk.GetDataBuffer().Assign(std::vector<std::uint8_t>(196, 0).data(), 196);
  save.AddChunk(shortChunk);
  XQSaveGameImage image(save);
  EXPECT_EQ(Load(image, router.GetSaveItems(), &router, "ROUTER__", 1), XQSaveItems::kLoadSizeMismatch);
  EXPECT_EQ(Load(image, router.GetSaveItems(), &router, "ROUTER__", 2), XQSaveItems::kLoadNoChunk);
}

}  // namespace

namespace {

TEST(XQRouterTest, SetTargetHeadsFromTheObjectsPosition) {
  XQObject object;
  XQMatrix4 at = XQMatrix4::GetIdentity();
  at.pos = XQVector3(1.0f, 0.0f, 0.0f);
  object.SetLocalTransform(at, 0);
  XQRouter router(&object);
  router.SetTarget(XQVector3(1.0f, 0.0f, 4.0f), 3.0f, 0.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_MOVE);
  EXPECT_FLOAT_EQ(router.m_routeLen, 4.0f);
  EXPECT_FLOAT_EQ(router.m_routeStartPoint.z, 1.0f);  // the unit direction
  EXPECT_FLOAT_EQ(router.m_speed, 3.0f);
  EXPECT_FLOAT_EQ(router.m_minSpeed, 0.1f);
  EXPECT_EQ(router.m_brakingZoneFixed, 1u);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 100000.0f);
  router.SetTarget(XQVector3(1.0f, 0.0f, 4.0f), 3.0f, 2.0f);
  EXPECT_FLOAT_EQ(router.m_speed, 0.0f);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 2.0f);
}

TEST(XQRouterTest, RotateToTurnsTheAskedWayUnlessAlreadyThere) {
  XQObject object;
  object.SetLocalTransform(XQMatrix4::GetIdentity(), 0);  // heading 0 about y
  XQRouter router(&object);
  router.RotateTo(90.0f, false, 30.0f, 0.0f, XQ_ROUTE_AXIS_1);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_ROTATE);
  EXPECT_FLOAT_EQ(router.m_routeEndPoint.z, 90.0f);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 361.0f);
  router.RotateTo(90.0f, true, 30.0f, 10.0f, XQ_ROUTE_AXIS_1);
  EXPECT_FLOAT_EQ(router.m_routeEndPoint.z, -270.0f);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 135.0f);
  XQRouter idle(&object);
  idle.RotateTo(0.0f, false, 30.0f, 0.0f, XQ_ROUTE_AXIS_1);
  EXPECT_EQ(idle.m_routingType, XQ_ROUTE_IDLE);
}

}  // namespace
