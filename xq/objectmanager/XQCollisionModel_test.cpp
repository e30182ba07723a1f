/*
 * Checks how a collision model binds levels to frames and places their units. Most cases store a
 * level with one sphere, bind it through a frame, an owner or a matrix of its own, call Update and
 * read the sphere's world centre. Others look at array growth, link sharing and replacement of a
 * level. The model owns the levels it is given, so the tests never delete them, while the frames
 * are locals that the model merely points at.
 */
#include "xq/objectmanager/XQCollisionModel.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/graphics/XQFrame.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/objectmanager/XQObject.h"

namespace {

// A frame with its local matrix inline, the identity when made.
class TestFrame : public XQFrame {
 public:
  TestFrame() { m_local.SetIdentity(); }
  // Delegates first so that the axes are the identity, then sets the position alone.
  explicit TestFrame(const XQVector3& at) : TestFrame() { m_local.pos = at; }
  void SetLocalTransform(const XQMatrix4& transform) override { m_local = transform; }
  const XQMatrix4& GetLocalTransform() const override { return m_local; }
  const XQMatrix4& GetSecondTransform() const override { return m_local; }

 private:
  XQMatrix4 m_local;
};

class FramedObject : public XQObject {
 public:
  // Writes the base class's frame member directly, so the owner has a frame without any further
  // set-up.
  explicit FramedObject(XQFrame* frame) { m_frame = frame; }
};

// A mathematical level holding one sphere at `centre` of radius 0.5.
XQCollisionLevelMathematical* SphereLevel(const XQVector3& centre,
                                          XQCollisionUnitMathematicalSphere** sphere = nullptr) {
  // Not freed here: the caller passes the level to a model, which takes ownership. The sphere
  // pointer handed out is for inspection.
  auto* level = new XQCollisionLevelMathematical;
  auto* unit = new XQCollisionUnitMathematicalSphere;
  unit->m_localCentre = centre;
  unit->m_localRadius = 0.5f;
  level->AddUnit(unit);
  if (sphere) *sphere = unit;
  return level;
}

// x 2 scale, a quarter turn about y (x goes to -z), at (10, 0, 0).
XQMatrix4 ScaledTurn() {
  XQMatrix4 m = XQMatrix4::GetIdentity();
  // Each row is the image of a local axis: x goes to (0, 0, -2), twice as long and turned towards
  // -z.
  m.right = XQVector3(0.0f, 0.0f, -2.0f);
  m.up = XQVector3(0.0f, 2.0f, 0.0f);
  m.at = XQVector3(2.0f, 0.0f, 0.0f);
  m.pos = XQVector3(10.0f, 0.0f, 0.0f);
  return m;
}

TEST(XQCollisionModelTest, LevelsArePlacedBySourceAndMode) {
  // Sphere centre (1, 0, 0) local; the frame is ScaledTurn under a parent at (0, 5, 0).
  struct Case {
    const char* name;
    bool bound;
    std::int32_t mode;
    XQVector3 centre;
  };
  // Whole matrix: (1, 0, 0) becomes (0, 0, -2), plus (10, 0, 0) from the frame and (0, 5, 0) from
  // the parent, giving (10, 5, -2). Translation only: the centre is neither turned nor scaled, so
  // (1, 0, 0) + (10, 5, 0) = (11, 5, 0). Mode 3 gives the same as mode 0.
  const Case cases[] = {
      {"no source", false, 0, {1.0f, 0.0f, 0.0f}},
      {"whole matrix", true, 0, {10.0f, 5.0f, -2.0f}},
      {"translation only", true, 1, {11.0f, 5.0f, 0.0f}},
      {"other mode", true, 3, {10.0f, 5.0f, -2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFrame parent(XQVector3(0.0f, 5.0f, 0.0f));
    TestFrame frame;
    frame.SetLocalTransform(ScaledTurn());
    // Without the parent the expected y of the bound cases would be 0 instead of 5.
    parent.AddChild(&frame);
    XQCollisionModel model;
    XQCollisionUnitMathematicalSphere* sphere = nullptr;
    model.SetLevel(SphereLevel(XQVector3(1.0f, 0.0f, 0.0f), &sphere), 0);
    if (c.bound) model.SetLevelTransform(0, &frame, c.mode);
    // World positions are computed here; binding alone does not move the sphere.
    model.Update();
    EXPECT_NEAR(sphere->m_worldCentre.x, c.centre.x, 1e-5f);
    EXPECT_NEAR(sphere->m_worldCentre.y, c.centre.y, 1e-5f);
    EXPECT_NEAR(sphere->m_worldCentre.z, c.centre.z, 1e-5f);
    EXPECT_EQ(sphere->m_worldRadius, 0.5f);  // scale never reaches the radius
  }
}

TEST(XQCollisionModelTest, ReadsExtendTheArraysAndLevelsShareOneLinkPerFrame) {
  XQCollisionModel model;
  // Looking up index 3 finds nothing but grows the array to four entries.
  EXPECT_EQ(model.GetLevel(3), nullptr);
  EXPECT_EQ(model.GetNumLevels(), 4u);
  EXPECT_EQ(model.GetNumSecondaryLevels(), 0u);
  EXPECT_EQ(model.GetLevel(POLYGONAL_COLLISION_LEVEL(1)), nullptr);
  // The high bit is stripped before indexing, so this lookup of index 1 leaves two entries and
  // does not touch the mathematical array.
  EXPECT_EQ(model.GetNumSecondaryLevels(), 2u);
  EXPECT_EQ(model.GetNumLevels(), 4u);

  TestFrame frame(XQVector3(0.0f, 1.0f, 0.0f));
  auto* polygonal = new XQCollisionLevelPolygonal;
  auto* unit = new XQCollisionUnitPolygonalQyDynamic;
  polygonal->AddUnit(unit);
  EXPECT_EQ(unit->GetKind(), 4);
  EXPECT_NE(unit->GetModel(), nullptr);
  EXPECT_EQ(unit->GetStaticFlag(), 0);
  model.SetSecondaryLevel(polygonal, POLYGONAL_COLLISION_LEVEL(0));
  model.SetLevel(SphereLevel(XQVector3(0.0f, 0.0f, 0.0f)), 1);
  EXPECT_EQ(model.GetLevel(POLYGONAL_COLLISION_LEVEL(0)), polygonal);
  model.SetLevelTransform(POLYGONAL_COLLISION_LEVEL(0), &frame, 1);
  model.SetLevelTransform(1, &frame, 0);
  model.SetLevelTransform(2, &frame, 0);  // empty entry: nothing, no link either way
  // Two levels from different arrays follow the same frame, and the second binding finds the link
  // made by the first.
  ASSERT_EQ(model.GetNumFrameLinks(), 1u);
  const XQCollisionFrameLink* link = model.GetFrameLink(0);
  EXPECT_EQ(model.GetLevel(1)->GetTransformSource(), &link->m_matrix);
  EXPECT_EQ(polygonal->GetTransformSource(), &link->m_matrix);
  // The mode belongs to the level, not the link: the level at index 1 shares this matrix with mode
  // 0.
  EXPECT_EQ(polygonal->GetTransformMode(), 1);
  // A new link holds the default matrix until the update.
  EXPECT_EQ(link->m_matrix.pos, XQVector3(0.0f, 0.0f, 0.0f));
  model.Update();
  EXPECT_EQ(link->m_matrix.pos, XQVector3(0.0f, 1.0f, 0.0f));
}

TEST(XQCollisionModelTest, TheOwnersFrameBindsLevelsWithoutASource) {
  TestFrame own(XQVector3(1.0f, 0.0f, 0.0f));
  TestFrame other(XQVector3(0.0f, 0.0f, 7.0f));
  FramedObject owner(&own);
  XQCollisionModel model;
  XQCollisionUnitMathematicalSphere* early = nullptr;
  XQCollisionUnitMathematicalSphere* kept = nullptr;
  model.SetLevel(SphereLevel(XQVector3(0.0f, 0.0f, 0.0f), &early), 0);
  model.SetLevel(SphereLevel(XQVector3(0.0f, 0.0f, 0.0f), &kept), 2);
  // Bound before the owner is set, so SetOwner must leave this level with the other frame.
  model.SetLevelTransform(2, &other, 0);
  model.SetOwner(&owner);
  EXPECT_EQ(model.GetOwner(), &owner);
  // One link comes from the explicit binding and one from the owner's frame.
  EXPECT_EQ(model.GetNumFrameLinks(), 2u);
  // A level stored after the owner is known follows its frame at once.
  XQCollisionUnitMathematicalSphere* late = nullptr;
  // Index 5 lies past the three existing entries, so storing grows the array as well as binding
  // the level.
  model.SetLevel(SphereLevel(XQVector3(0.0f, 0.0f, 0.0f), &late), 5);
  // Still two: the new level reuses the link that SetOwner made.
  EXPECT_EQ(model.GetNumFrameLinks(), 2u);
  model.Update();
  EXPECT_EQ(early->m_worldCentre, XQVector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(late->m_worldCentre, XQVector3(1.0f, 0.0f, 0.0f));
  // Shows that the explicit binding outlived both SetOwner and the later store.
  EXPECT_EQ(kept->m_worldCentre, XQVector3(0.0f, 0.0f, 7.0f));

  // An owner without a frame binds nothing.
  FramedObject loose(nullptr);
  XQCollisionModel unbound;
  unbound.SetLevel(SphereLevel(XQVector3(0.0f, 0.0f, 0.0f)), 0);
  // With no frame to follow, SetOwner returns before making a link, and the level stays without a
  // source.
  unbound.SetOwner(&loose);
  EXPECT_EQ(unbound.GetNumFrameLinks(), 0u);
  EXPECT_EQ(unbound.GetLevel(0)->GetTransformSource(), nullptr);
}

TEST(XQCollisionModelTest, StoringTheSameLevelAgainKeepsItAndAnotherReplacesIt) {
  XQCollisionModel model;
  TestFrame frame(XQVector3(0.0f, 2.0f, 0.0f));
  XQCollisionUnitMathematicalSphere* sphere = nullptr;
  XQCollisionLevel* level = SphereLevel(XQVector3(0.0f, 0.0f, 0.0f), &sphere);
  model.SetLevel(level, 0);
  model.SetLevelTransform(0, &frame, 0);
  model.SetLevel(level, 0);  // ASan would catch a use of the freed level below
  EXPECT_EQ(model.GetLevel(0), level);
  // The binding must survive the repeated store too, or the sphere would stay at the origin
  // instead of moving to y = 2.
  model.Update();
  EXPECT_EQ(sphere->m_worldCentre, XQVector3(0.0f, 2.0f, 0.0f));
  XQCollisionLevel* replacement = SphereLevel(XQVector3(0.0f, 0.0f, 0.0f));
  // Deletes the first level, so neither level nor sphere may be used from here on. The old level's
  // binding does not pass to the replacement.
  model.SetLevel(replacement, 0);
  EXPECT_EQ(model.GetLevel(0), replacement);
  model.Update();  // no links bound to it: placed by the identity
}

TEST(XQCollisionModelTest, UpdateWithoutLinksPlacesLevelsByTheirSources) {
  XQCollisionModel model;
  XQCollisionUnitMathematicalSphere* sphere = nullptr;
  XQCollisionLevel* level = SphereLevel(XQVector3(1.0f, 1.0f, 1.0f), &sphere);
  XQMatrix4 source = XQMatrix4::GetIdentity();
  source.pos = XQVector3(0.0f, 0.0f, 3.0f);
  // Set before the level is stored, so the level arrives with a source outside the model and no
  // frame link is involved.
  level->SetTransformSource(&source, 0);
  model.SetLevel(level, 0);
  auto* lineLevel = new XQCollisionLevelMathematical;
  auto* line = new XQCollisionUnitMathematicalLine;
  // Moves one end point; the line level gets no source, so its world points should equal the local
  // ones.
  line->m_localPoints[1] = XQVector3(0.0f, 2.0f, 0.0f);
  lineLevel->AddUnit(line);
  model.SetLevel(lineLevel, 1);
  model.Update();
  EXPECT_EQ(model.GetNumFrameLinks(), 0u);
  // The local centre (1, 1, 1) plus the source's translation (0, 0, 3).
  EXPECT_EQ(sphere->m_worldCentre, XQVector3(1.0f, 1.0f, 4.0f));
  EXPECT_EQ(line->GetKind(), 2);
  EXPECT_EQ(line->m_worldPoints[1], XQVector3(0.0f, 2.0f, 0.0f));

  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(level->GetUnit(0), sphere);
  // The level holds one unit, so index 1 is the first one out of range and must trip the bounds
  // assertion.
  EXPECT_EQ(QyFatalTextOf([&] { level->GetUnit(1); }), "Assert failure: (index < m_unitList.GetNumItems())");
}

}  // namespace
