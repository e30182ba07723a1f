/*
 * Runs XQModelQy against engine nodes in a headless engine and checks what the model does to them.
 * Most tests build a small scene, skeleton, face world or package, hand the entity or file to a
 * model and read the result from the engine's side: parents, flags, matrices, weights, reference
 * counts. The flag given to SetEntity runs through many tests: true makes the model owner, so its
 * destruction tears the entity down, while false only borrows it. Teardown tests therefore put the
 * model in an inner block and keep a reference of their own to look at afterwards. Fatal errors
 * are caught through a scoped reporter and compared by text.
 */
#include "xq/objectmanager/XQModelQy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/SgNodeJovFaceAnimator.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/FaceTestWorld.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/PackageLoadingEngine.h"
#include "tests/support/PackageTestClasses.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/graphics/XQFrameHierarchyRW.h"
#include "xq/graphics/XQFrameQy.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQObject.h"

namespace {

QySgNode* Named(QySgNode* node, const char* name) {
  node->SetName(name);
  return node;
}

XQMatrix4 Translation(float x, float y, float z) {
  XQMatrix4 m = XQMatrix4::GetIdentity();
  m.pos = XQVector3(x, y, z);
  return m;
}

// User data that a framework object attaches to an engine object and deletes
// when it goes itself; the engine object must not keep it.
class OwnedUserData : public QyDummyBaseClass {
 public:
  // Counts instead of deleting, because the object belongs to a unique_ptr in the test that uses
  // it.
  void Discard() override { ++discarded; }
  int discarded = 0;
};

// Gives each test a scene with one entity in it. The entity has two holders, the scene's child
// link and the reference in held, so a model may unlink it or tear it down and the test can still
// inspect it.
class XQModelQyTest : public ::testing::Test {
 protected:
  XQModelQyTest() {
    scene.Reset(new QySgNode);
    entity = new QySgEntityNode;
    held.Reset(entity);
    Scene()->AddChild(entity);
  }
  // Undone from the inside out: the animator goes while its entity is still whole, and
  // SetAnimator(nullptr) drops the entity's link to it before the entity itself is destroyed. A
  // test whose model owned the entity arrives here with that entity already torn down, so the last
  // Destroy may be its second.
  ~XQModelQyTest() override {
    if (animator) {
      animator->Destroy(0);
      entity->SetAnimator(nullptr);
    }
    Scene()->Destroy(1);
    entity->Destroy(1);
  }
  QySgNode* Scene() { return static_cast<QySgNode*>(scene.Get()); }
  // Channels: 0 root (id 1), 1 the collision bone (id 5000, parent 0),
  // 2 a hand (id 12, parent 1); a deformer after them.
  void GiveAnimator() {
    // The bind positions are in model space, not relative to the parent: the hand's y of 2 is one
    // above the spine's y of 1, and GetBoneModelMatrix reads back (0, 2, 0). The deformer takes
    // channel index 3, giving four channels of which only three are transforms.
    skeleton = MakeSkeleton({{"root", -1, 1, BindAt(0, 0, 0)},
                             {"spine", 0, 5000, BindAt(0, 1, 0)},
                             {"hand", 1, 12, BindAt(0, 2, 0)}},
                            {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
    QyNodePtr made;
    // Passing the entity ties the new animator to it, which is how the model later finds it
    // through the entity. The typed pointer is for the tests' convenience; animatorHeld keeps the
    // reference.
    static_cast<QyDefAnimatorNode*>(skeleton.Get())->CreateInstance(made, 0, "Animator", entity);
    animator = static_cast<QySgAnimatorNode*>(made.Get());
    animatorHeld = made;
  }

  HeadlessEngine engine;
  // The QyNodePtr members hold the references, while entity and animator are typed views of the
  // same nodes and keep nothing alive.
  QyNodePtr scene;
  QyNodePtr held;
  QySgEntityNode* entity = nullptr;
  QyNodePtr skeleton;
  QyNodePtr animatorHeld;
  QySgAnimatorNode* animator = nullptr;
};

// The areas a model moves into hang in a scene; an area that hangs in none
// (one of a set that is not shown) is passed over even where it comes first.
TEST_F(XQModelQyTest, MovesChangeAreaOnlyBeyondTheThresholdOrWhenForced) {
  QyAreaManager* manager = QyAreaManager::Find();
  ASSERT_NE(manager, nullptr);
  QyAreaManager& areas = *manager;
  QyNodePtr areaScene(new QySgNode);
  // Registers a box-shaped area with the manager, its bounds grown from two opposite corners. The
  // manager knows every area made here; inScene decides only whether it also hangs under
  // areaScene.
  const auto addArea = [&](const QyVector3& low, const QyVector3& high, bool inScene) {
    auto* definition = new QyDefAreaNode;
    definition->GetBounds().AddPoint(low);
    definition->GetBounds().AddPoint(high);
    areas.AppendDefNode(definition);
    auto* area = new QySgAreaNode;
    area->SetDefinition(definition);
    areas.AppendSgNode(area);
    if (inScene) static_cast<QySgNode*>(areaScene.Get())->AddChild(area);
    return area;
  };
  // Registered first and covering the x ranges of both other areas, so it would win each lookup
  // below if areas outside a scene were not skipped. All three boxes begin at y = 0.05, above the
  // model's own height of 0, so a lookup at the unlifted position would find none of them.
  QySgAreaNode* hidden = addArea(QyVector3(-10, 0.05f, -10), QyVector3(110, 10, 10), false);
  QySgAreaNode* ground = addArea(QyVector3(-10, 0.05f, -10), QyVector3(10, 10, 10), true);
  // Only the point lifted by 0.1 lies in this one.
  QySgAreaNode* shelf = addArea(QyVector3(100, 0.05f, -1), QyVector3(110, 0.2f, 1), true);

  XQModelQy model;
  model.SetEntity(held);
  // The first step of 0.004 reaches the entity's world matrix but is too short to start a search
  // for an area, so the parent is still the scene.
  model.SetTransform(Translation(0.004f, 0, 0), false);
  EXPECT_EQ(entity->GetParent(), Scene());
  EXPECT_FLOAT_EQ(entity->GetWorldMatrix().m[3][0], 0.004f);
  model.SetTransform(Translation(0.010f, 0, 0), false);  // 0.006 further
  EXPECT_EQ(entity->GetParent(), ground);
  EXPECT_EQ(ground->GetFirstChild(), entity);
  // The shelf is found from 0.1 above; a small move there needs the force.
  model.SetTransform(Translation(105.0f, 0, 0), false);
  EXPECT_EQ(entity->GetParent(), shelf);
  model.RemoveFromArea();
  EXPECT_EQ(entity->GetParent(), nullptr);
  // A step of 0.001 after RemoveFromArea leaves the entity without a parent: being out of every
  // area does not by itself start a new search. The same position sent again with the force flag
  // does.
  model.SetTransform(Translation(105.001f, 0, 0), false);
  EXPECT_EQ(entity->GetParent(), nullptr);
  model.SetTransform(Translation(105.001f, 0, 0), true);
  EXPECT_EQ(entity->GetParent(), shelf);
  XQVector3 position;
  model.GetPosition(position);
  EXPECT_FLOAT_EQ(position.x, 105.001f);
  // Where only the area in no scene holds it, the model stays where it is.
  model.SetTransform(Translation(50.0f, 0, 0), true);
  EXPECT_EQ(entity->GetParent(), shelf);
  EXPECT_EQ(hidden->GetFirstChild(), nullptr);
  model.RemoveFromScene();
  EXPECT_EQ(entity->GetParent(), nullptr);
  // Destroying the area scene covers the two areas linked into it; the hidden one has no parent
  // and needs a call of its own.
  static_cast<QySgNode*>(areaScene.Get())->Destroy(1);
  hidden->Destroy(1);
}

// Without an animator each kind of query has its own neutral answer: -1 for indices, the model's
// place for bone transforms and positions, identity for model-space matrices. Callers can
// therefore use the result without first asking whether there is a skeleton.
TEST_F(XQModelQyTest, BoneQueriesWithoutAnAnimatorOrOutOfRangeAnswerNeutrally) {
  XQModelQy model;
  model.SetEntity(held);
  model.SetTransform(Translation(1, 2, 3), false);
  // Makes fatal errors catchable while it is in scope, so that QyFatalTextOf can return their text
  // instead of the test ending.
  ScopedThrowingFatalReporter reporter;
  XQMatrix4 m;
  EXPECT_EQ(model.FindBone(5000), -1);
  EXPECT_EQ(model.GetBoneInfo(0), -1);
  model.GetBoneTransform(0, m);
  EXPECT_EQ(m.pos, XQVector3(1, 2, 3));
  EXPECT_EQ(model.GetBonePosition(-1), XQVector3(1, 2, 3));
  EXPECT_EQ(model.GetBoneLocalPosition(4), XQVector3(1, 2, 3));
  model.GetBoneModelMatrix(0, m);
  EXPECT_EQ(m.pos, XQVector3(0, 0, 0));
  EXPECT_EQ(m.right, XQVector3(1, 0, 0));
  // Compares addresses: the answer is the shared identity matrix itself, not a copy of it.
  EXPECT_EQ(model.GetBoneReferenceMatrix(0), &XQMatrix4::GetIdentity());
  // The two reference queries differ here. GetBoneReferenceMatrices insists on an animator even
  // for bone 0, while GetBoneReferenceMatrix accepts bone 0 without one and asserts on other
  // indices.
  EXPECT_EQ(QyFatalTextOf([&] { model.GetBoneReferenceMatrices(0); }),
            "Assert failure: (m_pRootEntity->m_pAnimator)");
  EXPECT_EQ(QyFatalTextOf([&] { model.GetBoneReferenceMatrix(1); }), "Assert failure: (boneIndex==0)");
  XQMatrix4 parentWorld;
  EXPECT_FALSE(model.GetAnimatorParentWorldMatrix(parentWorld));
  EXPECT_EQ(model.GetAnimator().Get(), nullptr);
  EXPECT_EQ(model.GetBoneCollisionSphere(), nullptr);
}

TEST_F(XQModelQyTest, BonesComeFromTheAnimatorAndBadIndicesAreRefused) {
  GiveAnimator();
  XQModelQy model;
  model.SetEntity(held);
  model.SetTransform(Translation(10, 0, 0), false);
  EXPECT_EQ(model.GetAnimator().Get(), animator);
  // FindBone takes a bone id and returns a channel index, and the other queries take that index.
  // Id 5000 is thus channel 1, and an unknown id such as 77 gives -1.
  EXPECT_EQ(model.FindBone(5000), 1);
  EXPECT_EQ(model.FindBone(12), 2);
  EXPECT_EQ(model.FindBone(77), -1);
  EXPECT_EQ(model.GetBoneInfo(2), 1);
  EXPECT_EQ(model.GetBoneInfo(3), -1);  // the deformer's entry exists: parent -1
  EXPECT_EQ(model.GetBoneInfo(4), -1);
  XQMatrix4 m;
  // The model matrix leaves out the model's own place and the bone position includes it: (0, 2, 0)
  // in the model becomes (10, 2, 0) in the world.
  model.GetBoneModelMatrix(2, m);
  EXPECT_EQ(m.pos, XQVector3(0, 2, 0));
  EXPECT_EQ(model.GetBonePosition(2), XQVector3(10, 2, 0));
  EXPECT_EQ(model.GetBoneReferenceMatrices(1)->pos, XQVector3(0, 1, 0));
  EXPECT_EQ(model.GetBoneReferenceMatrix(0)->pos, XQVector3(0, 0, 0));

  // Indices from scripts and saved games: -1, the deformer, past the end.
  for (const std::int32_t bad : {-1, 3, 4, 1000}) {
    SCOPED_TRACE(bad);
    model.GetBoneModelMatrix(bad, m);
    EXPECT_EQ(m.pos, XQVector3(0, 0, 0));
    model.GetBoneMatrixCurrent(bad, m);
    EXPECT_EQ(m.pos, XQVector3(0, 0, 0));
    model.GetChannelMatrix(bad, m);
    EXPECT_EQ(m.pos, XQVector3(0, 0, 0));
    EXPECT_EQ(model.GetBonePosition(bad), XQVector3(10, 0, 0));
    EXPECT_EQ(model.GetBoneLocalPosition(bad), XQVector3(10, 0, 0));
    EXPECT_EQ(model.GetBoneReferenceMatrices(bad), &XQMatrix4::GetIdentity());
  }
  QyAnimChannelState record{};
  // There is one override for each transform channel, three here, so an override for the deformer
  // at index 3 would land past the end of the array.
  const std::vector<QyAnimChannelOverride> before(animator->GetOverrides(), animator->GetOverrides() + 3);
  for (const std::int32_t bad : {-1, 3, 4}) model.SetChannelOverride(bad, 1, 1, 1, record);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(animator->GetOverrides()[i].IsActive());
  // The first weight goes to rotation and the second to translation. Two different values are used
  // so that a swap would show.
  model.SetChannelOverride(2, 0.5f, 0.25f, 0.0f, record);
  EXPECT_EQ(animator->GetOverrides()[2].m_fRotationWeight, 0.5f);
  EXPECT_EQ(animator->GetOverrides()[2].m_fTranslationWeight, 0.25f);
  EXPECT_EQ(before.size(), 3u);
}

// Samples one bone's pose straight from the animation's stream. Channels the stream drives take
// the sampled value, the others keep their bind pose relative to the parent, and the chain is
// combined up to the root.
TEST_F(XQModelQyTest, AnAnimationsBoneFrameIsReadWithoutPlayingIt) {
  AnimationTestPlatform platform;
  GiveAnimator();
  XQModelQy model;
  model.SetEntity(held);
  model.SetTransform(Translation(10, 0, 0), false);
  // The spine (channel 1) turns a quarter about y and moves from 0.5 to 1.5
  // on every axis over the second from 10 s; the hand (channel 2) is not
  // driven and keeps its bind pose one above the spine.
  auto* definition = new QyDefAnimStreamNode;
  QyNodePtr stream(definition);
  // The stream runs from 10 s to 11 s, but GetAnimationBoneFrame counts from the start of the
  // animation: a time of 0.5 reads the stream at 10.5 s, where the spine is halfway, at 1.0 on
  // every axis.
  definition->SetTimes(10.0f, 11.0f, 1.0f, 0.0f);
  definition->SetChannelIndices({1});
  auto* resource = new QyResAnimStreamNode;
  // Sine and cosine of 45 degrees, since a quaternion holds half the angle of its turn; with y and
  // w set to it the turn is 90 degrees about y.
  const float half = 0.70710678f;
  resource->SetChannelStreams(MakeChannelStreams({TransformStream(
      {10.0f, 11.0f}, {QyQuaternion(0.0f, 0.0f, 0.0f, 1.0f), QyQuaternion(0.0f, half, 0.0f, half)},
      {0.5f, 1.5f})}));
  ASSERT_TRUE(definition->AttachResource(resource));
  XQAnimationQy turn("turn.QPC", QyNodePtr(new QyDefFileNode), QyNodePtr(), stream);

  struct Case {
    std::int32_t bone;
    float time;
    XQVector3 position;
  };
  // The hand is the spine plus one in y: at time 0 that is 0.5 + 1 = 1.5, at time 1 it is 1.5 + 1
  // = 2.5. The turn about y does not move it, because its offset lies along that axis. The root is
  // not driven and stays at the origin.
  const Case cases[] = {
      {1, 0.0f, XQVector3(0.5f, 0.5f, 0.5f)}, {2, 0.0f, XQVector3(0.5f, 1.5f, 0.5f)},
      {2, 0.5f, XQVector3(1.0f, 2.0f, 1.0f)}, {2, 1.0f, XQVector3(1.5f, 2.5f, 1.5f)},
      {0, 0.5f, XQVector3(0.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    SCOPED_TRACE(c.time);
    XQMatrix4 frame;
    ASSERT_TRUE(model.GetAnimationBoneFrame(&turn, c.bone, c.time, frame));
    EXPECT_NEAR(frame.pos.x, c.position.x, 1e-5f);
    EXPECT_NEAR(frame.pos.y, c.position.y, 1e-5f);
    EXPECT_NEAR(frame.pos.z, c.position.z, 1e-5f);
  }
  // The hand turns with the spine: its x axis points along -z at the end.
  XQMatrix4 end;
  ASSERT_TRUE(model.GetAnimationBoneFrame(&turn, 2, 1.0f, end));
  EXPECT_NEAR(end.right.z, -1.0f, 1e-5f);
  // Nothing was played or applied.
  XQMatrix4 shown;
  model.GetBoneModelMatrix(2, shown);
  EXPECT_EQ(shown.pos, XQVector3(0, 2, 0));

  // Bones the skeleton lacks (the deformer too) and animations that are not
  // the engine's are refused, the output untouched.
  XQMatrix4 untouched = Translation(7, 7, 7);
  for (const std::int32_t bad : {-1, 3, 4, 1000})
    EXPECT_FALSE(model.GetAnimationBoneFrame(&turn, bad, 0.0f, untouched));
  FakeAnimation fake("fake.QPC");
  EXPECT_FALSE(model.GetAnimationBoneFrame(&fake, 1, 0.0f, untouched));
  EXPECT_FALSE(model.GetAnimationBoneFrame(nullptr, 1, 0.0f, untouched));
  // A model that was given no entity has no skeleton to read from, so even bone 0 is refused.
  XQModelQy bare;
  EXPECT_FALSE(bare.GetAnimationBoneFrame(&turn, 0, 0.0f, untouched));
  EXPECT_EQ(untouched.pos, XQVector3(7, 7, 7));
}

// The nodes are laid out so that both the kind of node that gets user data and the order of the
// name search can be seen from the results.
TEST_F(XQModelQyTest, UserDataFollowTheWalkAndTheCollisionSphereFollowsBone5000) {
  GiveAnimator();
  // entity: animator (first child), then A (transform) with child A1
  // (transform "X:2"), then B (transform) with child B1 (transform "X:1")
  // and a plain node.
  auto* a = new QySgTransformNode;
  auto* a1 = new QySgTransformNode;
  auto* b = new QySgTransformNode;
  auto* b1 = new QySgTransformNode;
  auto* plain = new QySgNode;
  entity->AddChild(Named(a, "A"));
  a->AddChild(Named(a1, "X:2"));
  entity->AddChild(Named(b, "B"));
  b->AddChild(Named(b1, "X:1"));
  b->AddChild(Named(plain, "Plain"));

  XQModelQy model;
  model.SetName("guard");
  // Taking the entity also makes the collision sphere, because the skeleton has a bone with id
  // 5000. The sphere node is put in front of the animator as the entity's first child, and follows
  // the bone by its channel index, 1, not by its id.
  model.SetEntity(held, true);
  auto* body = dynamic_cast<QySgRigidBodyNode*>(model.GetBoneCollisionSphere());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(entity->GetFirstChild(), body);
  EXPECT_EQ(body->GetUserValue(), 0xc0000u);
  EXPECT_EQ(body->GetFollowBone(), 1);
  EXPECT_FLOAT_EQ(static_cast<QyCollObject_Sphere*>(body->GetShape())->GetRadius(), 0.15f);

  XQObject owner;
  // The data are made with no owner, so the owner found below must have been written by
  // SetOwnerObject into data already attached to the nodes.
  model.CreateInstanceUserData(nullptr);
  model.SetOwnerObject(&owner);
  // The entity and the transform nodes below it carry the data, at any depth. The plain node and
  // the animator do not, so code that reads user data from a node has to expect null.
  for (QySgNode* node : {static_cast<QySgNode*>(entity), static_cast<QySgNode*>(a),
                         static_cast<QySgNode*>(a1), static_cast<QySgNode*>(b), static_cast<QySgNode*>(b1)}) {
    SCOPED_TRACE(node->GetName() ? node->GetName() : "entity");
    auto* data = dynamic_cast<XQInstanceUserData*>(node->GetUserData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_boneCollisionSphere, body);
    EXPECT_EQ(data->m_ownerObject, &owner);
  }
  EXPECT_EQ(plain->GetUserData(), nullptr);
  EXPECT_EQ(animator->GetUserData(), nullptr);

  // The walk takes B's subtree before A's children: "X" is B1.
  model.SetPositioningEntity("X");
  EXPECT_EQ(model.GetPositioningEntity().Get(), b1);
  // Choosing another node leaves the model's transform waiting to be sent again; XQObject::Render
  // asks for this state and resends the local transform. A null name goes back to the entity, with
  // nothing pending.
  EXPECT_TRUE(model.IsTransformPending());
  model.SetPositioningEntity(nullptr);
  EXPECT_EQ(model.GetPositioningEntity().Get(), entity);
  EXPECT_FALSE(model.IsTransformPending());
}

// "Head:1" answers to "Head" because the part from the colon on is ignored. "Headgear" shares the
// same first letters and must not match, so the comparison has to cover the whole name up to the
// colon.
TEST_F(XQModelQyTest, NamesMatchUpToTheirFirstColonCaseSensitively) {
  auto* head = new QySgTransformNode;
  auto* gear = new QySgTransformNode;
  entity->AddChild(Named(gear, "Headgear"));
  entity->AddChild(Named(head, "Head:1"));
  XQModelQy model;
  model.SetName("guard");
  model.SetEntity(held);
  model.SetPositioningEntity("Head");
  EXPECT_EQ(model.GetPositioningEntity().Get(), head);
  EXPECT_TRUE(model.SetSubObjectVisibility("Headgear", false));
  EXPECT_EQ(gear->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);
  EXPECT_EQ(head->GetBaseFlags() & QY_BASEFLAG_SHOWN, QY_BASEFLAG_SHOWN);
  // An unknown name is an ordinary false when setting visibility but a fatal error when choosing
  // the positioning entity, as the end of the test shows.
  EXPECT_FALSE(model.SetSubObjectVisibility("Hat", false));
  model.SetVisible(false);
  EXPECT_EQ(entity->GetBaseFlags() & QY_BASEFLAG_SHOWN, 0u);
  model.SetVisible(true);
  EXPECT_EQ(entity->GetBaseFlags() & QY_BASEFLAG_SHOWN, QY_BASEFLAG_SHOWN);
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([&] { model.SetPositioningEntity("head"); }),
            "Positioning entity \"head\" not found in model \"guard\".");
}

// Channels 0 to 22 are valid. On a model without a face such calls have no effect, but the range
// is checked before that, so 23 and -1 assert here as well.
TEST_F(XQModelQyTest, FacialChannelsAreCheckedAndUnmappedOnesPassedOver) {
  XQModelQy model;
  model.SetEntity(held);
  EXPECT_FALSE(model.HasFaceAnimator());
  EXPECT_STREQ(XQModelQy::kFacialChannelNames[0], "CID_RIGHT_EYE_CLOSED");
  EXPECT_STREQ(XQModelQy::kFacialChannelNames[22], "CID_VISEME_SHH");
  const float weights[ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS] = {};
  model.SetFacialChannels(weights);
  model.SetFacialChannel(22, 1.0f);
  EXPECT_EQ(model.GetFacialChannelIndex(5), -1);
  ScopedThrowingFatalReporter reporter;
  for (const std::int32_t bad : {23, -1}) {
    EXPECT_EQ(QyFatalTextOf([&] { model.SetFacialChannel(bad, 1.0f); }),
              "Assert failure: (channel>=0&&channel<ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS)");
  }
}

TEST_F(XQModelQyTest, ASceneEntityWithMorphTargetsIsRefused) {
  QyNodePtr definition(new QyDefEntityNode);
  QyNodePtr resource(new QyResEntity);
  // Gives the mesh morph targets. On an owned entity they lead to a face animator placed above the
  // entity as its parent; a borrowed entity keeps its place in its scene, so SetEntity asserts
  // instead.
  static_cast<QyResEntity*>(resource.Get())->SetMorphChannels(0, 2);
  static_cast<QyDefEntityNode*>(definition.Get())->SetResource(static_cast<QyResEntity*>(resource.Get()));
  entity->SetDefinition(static_cast<QyDefEntityNode*>(definition.Get()));
  ScopedThrowingFatalReporter reporter;
  XQModelQy model;
  EXPECT_EQ(QyFatalTextOf([&] { model.SetEntity(held, false); }), "Assert failure: (!hasMorphTargets)");
  // The entity lives on in the fixture after this test's definition, so the link between them is
  // cut before the definition is detached.
  entity->SetDefinition(nullptr);
  static_cast<QyDefEntityNode*>(definition.Get())->Detach();
}

TEST_F(XQModelQyTest, AnOwnedEntityIsTornDownABorrowedOneOnlyReleased) {
  auto* child = new QySgTransformNode;
  entity->AddChild(child);
  // Counted after AddChild, because the child's link to its parent is a reference too.
  const int references = entity->GetRefCount();
  {
    XQModelQy model;
    model.SetEntity(held, false);
    model.SetTransform(Translation(0, 0, 0), false);
  }
  // The borrowed entity keeps its parent, its child and its reference count, so the model gave
  // back exactly the references it took.
  EXPECT_EQ(entity->GetParent(), Scene());
  EXPECT_EQ(entity->GetFirstChild(), child);
  EXPECT_EQ(entity->GetRefCount(), references);
  {
    XQModelQy model;
    model.SetEntity(held, true);
    EXPECT_TRUE(model.OwnsEntity());
  }
  EXPECT_EQ(entity->GetParent(), nullptr);
  EXPECT_EQ(entity->GetFirstChild(), nullptr);
  // The scene's link and the (destroyed) child's parent link are gone: ours alone.
  EXPECT_EQ(entity->GetRefCount(), 1);
}

TEST_F(XQModelQyTest, AnOwnedEntityItsDefinitionMadeLeavesItsManagersListWithTheModel) {
  // The manager's list of runtime nodes holds a reference of its own to an
  // instance a definition made: a model that only unlinked the entity from
  // its tree kept it (and everything under it) alive for good.
  QyNodePtr definition(new QyDefEntityNode);
  QyNodePtr made;
  static_cast<QyDefEntityNode*>(definition.Get())->CreateInstance(made, 0, "owned_card", nullptr);
  ASSERT_NE(made.Get(), nullptr);
  QySgNode* found = nullptr;
  // Proves that the entity is on the manager's list at the start; without this the null result
  // after the model's end would prove nothing.
  ASSERT_NE(QyApp::FindSgNodeByName("owned_card", &found), nullptr);
  ASSERT_EQ(found, made.Get());
  // The project loaded for the model, likewise on its manager's list.
  QyProjectManager* projects = QyProjectManager::Find();
  ASSERT_NE(projects, nullptr);
  const QyNodePtr project(projects->CreateProject());
  // Copied into a string of its own because the name is needed after the project has been taken
  // down.
  const std::string projectName = project->GetName();
  {
    XQModelQy model;
    model.SetEntity(made, true);
    model.SetProject(project);
  }
  // Cleared before the search, so that a pointer left from the first lookup cannot pass for a new
  // result.
  found = nullptr;
  QyApp::FindSgNodeByName("owned_card", &found);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(made->GetRefCount(), 1) << "ours alone";
  EXPECT_EQ(projects->FindDefByName(projectName.c_str()).Get(), nullptr);
  EXPECT_EQ(project->GetRefCount(), 1) << "ours alone";
}

// The centre is the model's local position, not the middle of the mesh bounds. The radius falls
// back to 1 when there is no mesh.
TEST_F(XQModelQyTest, BoundingSphereIsTheLocalPositionAndHalfTheMeshDiagonal) {
  XQModelQy model;
  model.SetEntity(held);
  model.SetTransform(Translation(1, 2, 3), false);
  XQSphere sphere;
  model.GetBoundingSphere(sphere);
  EXPECT_EQ(sphere.m_centre, XQVector3(1, 2, 3));
  EXPECT_EQ(sphere.m_radius, 1.0f);  // no mesh
  QyNodePtr definition(new QyDefEntityNode);
  QyNodePtr resource(new QyResEntity);
  auto* res = static_cast<QyResEntity*>(resource.Get());
  res->GetBounds().AddPoint(QyVector3(0, 0, 0));
  // The diagonal is the root of 4 + 9 + 36 = 49, so 7, and half of it is the 3.5 expected below.
  // The second query sees the mesh added after the first, so the radius is not kept from an
  // earlier call.
  res->GetBounds().AddPoint(QyVector3(2, 3, 6));
  static_cast<QyDefEntityNode*>(definition.Get())->SetResource(res);
  entity->SetDefinition(static_cast<QyDefEntityNode*>(definition.Get()));
  model.GetBoundingSphere(sphere);
  EXPECT_FLOAT_EQ(sphere.m_radius, 3.5f);
  // SetFlags passes its mask on to the entity's render flags, setting or clearing those bits.
  // XQObject sends this same bit to mark an object that collides.
  model.SetFlags(0x20000, true);
  EXPECT_EQ(entity->GetRenderParams().m_uiRenderFlags & 0x20000u, 0x20000u);
  model.SetFlags(0x20000, false);
  EXPECT_EQ(entity->GetRenderParams().m_uiRenderFlags & 0x20000u, 0u);
  entity->SetDefinition(nullptr);
  static_cast<QyDefEntityNode*>(definition.Get())->Detach();
}

// Two bones, then three deformer channels of which two carry facial names;
// two mesh parts share them.
TEST_F(XQModelQyTest, AMorphingEntityGetsAFaceAnimatorThatTakesTheNamedChannels) {
  FaceTestWorld world(2, {"CID_VISEME_AAA", "JAW_OPEN", "CID_EYES_WIDE"}, {{3, 2, 3}, {3, 2, 3}});
  QyNodePtr root(world.Entity());
  XQModelQy model;
  model.SetEntity(root, true);
  ASSERT_TRUE(model.HasFaceAnimator());
  auto* face = dynamic_cast<SgNodeJovFaceAnimator*>(model.GetFaceAnimator().Get());
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->IsInert());
  // With a face the node that carries the model's transform is the face animator, and the entity
  // hangs below it. GetEntity still answers the entity, and the instance user data stay on it
  // rather than on the face.
  EXPECT_EQ(model.GetTransformNode().Get(), face);
  EXPECT_EQ(face->GetFirstChild(), world.Entity());
  EXPECT_EQ(world.Entity()->GetParent(), face);
  EXPECT_EQ(model.GetEntity().Get(), world.Entity());
  EXPECT_NE(dynamic_cast<XQInstanceUserData*>(world.Entity()->GetUserData()), nullptr);
  EXPECT_EQ(face->GetUserData(), nullptr);

  // Facial channels map to deformer indices counted without the two bones: channel 4 is the first
  // deformer, 13 the third. "JAW_OPEN" is not a facial name, so index 1 belongs to no channel.
  // Out-of-range channels give -1 here, where SetFacialChannel asserts.
  const struct {
    std::int32_t channel;
    std::int32_t index;
  } map[] = {{4, 0}, {13, 2}, {0, -1}, {22, -1}, {23, -1}, {-1, -1}};
  for (const auto& m : map) EXPECT_EQ(model.GetFacialChannelIndex(m.channel), m.index) << m.channel;

  // Full-frame weights of mapped channels; the unmapped 0 is passed over.
  float weights[ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS] = {};
  weights[0] = 0.9f;
  weights[4] = 0.5f;
  weights[13] = 0.25f;
  model.SetFacialChannels(weights);
  // Rendering is the step that works out the final weights, so it has to come between setting
  // channels and reading them.
  face->Render();
  EXPECT_EQ(face->GetFinalWeights(), (std::vector<float>{0.5f, 0.0f, 0.25f}));
  // The single weight scales the full-frame one.
  model.SetFacialChannel(13, 0.5f);
  model.SetFacialChannel(0, 0.0f);
  face->Render();
  EXPECT_EQ(face->GetFinalWeights(), (std::vector<float>{0.5f, 0.0f, 0.125f}));

  // The face animator places the model.
  model.SetTransform(Translation(1, 2, 3), false);
  // The transform was set on the face animator, so finding it in the entity's world matrix shows
  // that it passes down the child link.
  EXPECT_EQ(world.Entity()->GetWorldMatrix().m[3][0], 1.0f);
  XQVector3 position;
  model.GetPosition(position);
  EXPECT_EQ(position, XQVector3(1, 2, 3));
  EXPECT_FALSE(model.IsTransformPending());
  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([&] { model.SetFacialChannel(23, 1.0f); }),
            "Assert failure: (channel>=0&&channel<ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS)");
}

// Morph targets on the second part only still make a face.
TEST_F(XQModelQyTest, MorphTargetsOnAnyPartMakeAFace) {
  FaceTestWorld world(1, {"CID_EXTRA1"}, {{3, 0, 0}, {3, 1, 1}});
  XQModelQy model;
  model.SetEntity(QyNodePtr(world.Entity()), true);
  EXPECT_TRUE(model.HasFaceAnimator());
  EXPECT_EQ(model.GetFacialChannelIndex(17), 0);
}

// The mesh parts belong to the resource, which outlives the model: user
// data attached to them by the framework must not stay behind, or the
// resource's last release would discard freed memory.
TEST_F(XQModelQyTest, DestructionClearsMeshPartUserDataAndTearsDownTheFace) {
  FaceTestWorld world(2, {"CID_VISEME_AAA"}, {{3, 2, 1}, {3, 2, 1}});
  QyNodePtr face;
  {
    // Declared before the model so that it is freed after it: the model clears the pointers while
    // the data still exist, and once the block ends the parts must no longer point to them.
    auto data = std::make_unique<OwnedUserData>();
    XQModelQy model;
    model.SetEntity(QyNodePtr(world.Entity()), true);
    // A reference of our own, so that the face node can be examined after the model has let it go.
    face = model.GetFaceAnimator();
    for (std::uint32_t part = 0; part < 2; ++part) world.Part(part)->SetUserData(data.get());
    ASSERT_NE(world.Part(1), nullptr);
  }
  for (std::uint32_t part = 0; part < 2; ++part) EXPECT_EQ(world.Part(part)->GetUserData(), nullptr) << part;
  auto* faceNode = static_cast<QySgNode*>(face.Get());
  EXPECT_EQ(faceNode->GetFirstChild(), nullptr);
  EXPECT_EQ(world.Entity()->GetParent(), nullptr);
  EXPECT_EQ(faceNode->GetRefCount(), 1);  // ours alone
}

TEST_F(XQModelQyTest, TheFrameHierarchyIsMadeEmptyAndDeletedWithTheModel) {
  // Lives outside the block and so outlasts the bone it is linked under.
  XQFrameQy outside;
  {
    XQModelQy model;
    XQFrameHierarchyRW* hierarchy = model.GetFrameHierarchy();
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_EQ(hierarchy->GetCount(), 0);
    EXPECT_EQ(hierarchy->GetValue(), 0);
    // The hierarchy takes ownership of the bone, but the bone does not own its child. Deleting the
    // bone must therefore unlink the child, or outside would keep a pointer to a freed parent.
    auto bone = std::make_unique<XQFrameQy>();
    bone->AddChild(&outside);
    hierarchy->Add(std::move(bone));
    model.SetEntity(held, true);
  }
  // The bone went with the model and let go of the frame it did not own.
  EXPECT_EQ(outside.GetParent(), nullptr);
  EXPECT_EQ(outside.GetNextSibling(), nullptr);
}

// A set's sector package goes with its model: the file manager lists it no
// longer, what it made is let go, and the next load of the same file reads
// it afresh rather than answering the old package with its old scenes.
TEST(XQModelQyPackageTest, APackageLoadedForTheModelIsTornDownWithIt) {
  PackageLoadingEngine engine;
  // The counter is shared by all tests, so only differences from this starting value are compared.
  const int resourcesBefore = PackageTestResource::alive;
  DataPackageBuilder package;
  package.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Yard"));
  DataPackageBuilder::Chunk lamp = DataPackageBuilder::Header(kTestValueHeaderTag, "Lamp", 0);
  lamp.instanceSize = kTestValueHeaderSize;
  lamp.resource = DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize,
                                                    std::vector<std::uint8_t>(12, 0), "LampMesh");
  package.Add(lamp);
  // The pack lists the file under a longer path with an extension, while load() asks for
  // "Data\Sets\Yard"; the file manager has to bring the two together.
  ASSERT_NE(engine.packs.AddPack(
                QyString("Yard"),
                new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\Sets\\Yard.Qpc", package.Build()).Build())),
            nullptr);
  QyNodePtr window(new QySgWindowBaseNode);
  // A reference to the window's own array, so it shows the roots as they are after each load.
  const QyNodePtrArray& roots = static_cast<QySgWindowBaseNode*>(window.Get())->GetSceneRoots();
  const auto load = [&] {
    return QyNodePtr(
        engine.files.LoadFile("Data\\Sets\\Yard", QY_LOAD_INSTANCE_SCENES, window, QyNodePtr(), nullptr));
  };
  // The instances the package lists, its scene first.
  const auto instances = [&] {
    std::vector<QyNodeBase*> made;
    if (const auto* file = dynamic_cast<const QyDefFileNode*>(engine.files.GetFirstDefNode()))
      for (const QyNodePtr& instance : file->GetInstances()) made.push_back(instance.Get());
    return made;
  };

  auto model = std::make_unique<XQModelQy>();
  // The node returned by load() is a temporary, so afterwards the model holds the package and the
  // test keeps no reference of its own that could hide a missing teardown.
  model->SetFileNode(load());
  ASSERT_EQ(roots.GetCount(), 1u);
  // Held until the end on purpose: while this scene exists no new one can have its address, so the
  // pointer comparison after the second load really tells old from new.
  const QyNodePtr scene = roots[0];
  ASSERT_FALSE(instances().empty());
  EXPECT_EQ(instances()[0], scene.Get());
  EXPECT_EQ(PackageTestResource::alive, resourcesBefore + 1);

  model.reset();
  EXPECT_EQ(engine.files.GetFirstDefNode(), nullptr) << "the file manager keeps the package";
  // The package's resource is gone although the test still holds the old scene node.
  EXPECT_EQ(PackageTestResource::alive, resourcesBefore);

  model = std::make_unique<XQModelQy>();
  model->SetFileNode(load());
  ASSERT_FALSE(instances().empty());
  EXPECT_NE(instances()[0], scene.Get()) << "the old package was answered";
  EXPECT_EQ(PackageTestResource::alive, resourcesBefore + 1);
  model.reset();
  EXPECT_EQ(engine.files.GetFirstDefNode(), nullptr);
}

}  // namespace
