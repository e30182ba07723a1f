/*
 * Checks which sections get projected copies and what those copies hold. The fixture builds a
 * receiving area with a receiving and a plain child, plus two projectors; the tests then push and
 * pop nodes by hand around sections they make themselves, where a real draw would do it. Results
 * are read from the window's layer 7 bucket, each time relative to its count before the submits.
 */
#include "engine/render/QyProjectorManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/render/QyDefProjectorNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgProjectorNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QyResEntityBase.h"
#include "tests/support/RenderQuadWorld.h"

namespace {

// Written out by index, so the expected matrices do not depend on the QyTransposed the manager
// uses: t.m[0][3] takes m.m[3][0].
QyMatrix44 Transposed(const QyMatrix44& m) {
  QyMatrix44 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.m[r][c] = m.m[c][r];
  return t;
}

// A receiving entity at (2, 0, 0), a projector under the scene root and one
// under an area entity (the receiver's parent), both placed and computed.
class QyProjectorManagerTest : public RenderQuadWorld {
 protected:
  void SetUp() override {
    RenderQuadWorld::SetUp();
    manager = QyProjectorManager::Find();
    ASSERT_NE(manager, nullptr);
    // Built first because the nodes below name it as their parent. Its identity matrix leaves
    // their local offsets unchanged in world space.
    area = Entity(QyMatrix44(), QY_RESENTITY_PROJECTOR_RECEIVE, nullptr);
    receiver = Entity(Translation(2, 0, 0), QY_RESENTITY_PROJECTOR_RECEIVE, area);
    // Same place and parent as the receiver, so only the resource flag can explain a different
    // result.
    plain = Entity(Translation(2, 0, 0), 0, area);
    // One projector per level: pushing the scene root stacks this one, pushing the area stacks the
    // inner one.
    top = Projector(Translation(0, 5, 0), nullptr);
    inner = Projector(Translation(1, 3, 0), area);
    top->Update();
    inner->Update();
    top->Render();
    inner->Render();
    // With an identity inverse, object space equals world space, and the expected projection
    // vector is simply the world box centre.
    QyFrameState::GetRenderState().m_mInverseOrthoWorld = QyMatrix44();
  }

  // The flags end up on the quad mesh's resource, where the manager looks for the receive flag.
  // The definition goes into keep so that it outlives this function.
  QySgNode* Entity(const QyMatrix44& local, std::uint16_t flags, QySgNode* parent) {
    QyNodePtr definition(new QyDefEntityNode);
    keep.push_back(definition);
    QuadMeshShape shape;
    shape.resourceFlags = flags;
    GiveQuad(*static_cast<QyDefEntityNode*>(definition.Get()), shape);
    return Instance(*static_cast<QyDefEntityNode*>(definition.Get()), local, parent);
  }
  QySgProjectorNode* Projector(const QyMatrix44& local, QySgNode* parent) {
    QyNodePtr definition(new QyDefProjectorNode);
    keep.push_back(definition);
    auto& def = *static_cast<QyDefProjectorNode*>(definition.Get());
    GiveQuad(def, QuadMeshShape{});
    auto* projector = dynamic_cast<QySgProjectorNode*>(Instance(def, local, parent));
    QyDefMaterialNode* material = projector->GetMaterial();
    // Bit 0 is set together with higher bits, so a test can tell the kept bit from the ones that
    // must be replaced. The other words differ from each other to show that each is copied to its
    // own place.
    material->GetKey().m_auiWords[0] = 0x1235;
    material->GetKey().m_auiWords[1] = 0x11;
    material->GetKey().m_auiWords[2] = 0x22;
    material->GetKey().m_auiWords[3] = 0x33;
    material->m_fConstantAlpha = 0.25f;
    return projector;
  }
  // A section of `node` as its entity draw would offer it.
  static QyDeferredSection SectionOf(QySgNode* node) {
    QyDeferredSection section;
    section.m_pRenderNode = node;
    section.m_RenderParams.Init();
    // Has bits both inside and outside the range the manager clears, so both effects show.
    section.m_RenderParams.m_uiLightCounts = 0x30012;
    return section;
  }
  // Takes the bucket of the buffer being updated, the one new sections go into. It is returned by
  // reference, so a count read later includes what was added since.
  QyRenderBucket& Layer7() { return window->GetBucket(QyFrameState::GetUpdateBufferIndex(), 7); }

  QyProjectorManager* manager = nullptr;
  QySgNode* area = nullptr;
  QySgNode* receiver = nullptr;
  QySgNode* plain = nullptr;
  QySgProjectorNode* top = nullptr;
  QySgProjectorNode* inner = nullptr;
};

TEST_F(QyProjectorManagerTest, EachProjectorInScopeAddsOneCopyInLayerSeven) {
  QySgNode* root = static_cast<QySgNode*>(scene.Get());
  const std::uint32_t before = Layer7().GetCount();
  manager->SubmitProjectedSections(SectionOf(receiver));
  EXPECT_EQ(Layer7().GetCount(), before) << "nothing stacked";

  // Same order as a draw going down the tree: the root saves mark 0 and the count becomes 1, then
  // the area saves mark 1 and the count becomes 2.
  manager->PushProjectors(root);
  manager->PushProjectors(area);
  EXPECT_EQ(manager->GetActiveProjectorCount(), 2u);
  manager->SubmitProjectedSections(SectionOf(receiver));
  // Follows a receiver's section directly, so the kept "yes" must be dropped because the node
  // differs.
  manager->SubmitProjectedSections(SectionOf(plain));
  ASSERT_EQ(Layer7().GetCount(), before + 2) << "the receiver only, once per projector";
  // Back to mark 1, which leaves only the scene's projector.
  manager->PopProjectors(area);
  manager->SubmitProjectedSections(SectionOf(receiver));
  EXPECT_EQ(Layer7().GetCount(), before + 3) << "outside the area only the scene's projector";
  manager->PopProjectors(root);
  EXPECT_EQ(manager->GetActiveProjectorCount(), 0u);

  // Bottom to top: the scene's projector, then the area's.
  const QySgProjectorNode* order[] = {top, inner, top};
  // Copies 0 and 1 come from the stack of two, copy 2 from the submit after the area was popped.
  for (std::uint32_t i = 0; i < 3; ++i) {
    const QyDeferredSection& copy = Layer7()[before + i];
    const QyMatrix44 expected =
        Transposed(QyMatrix44::Multiply(receiver->GetWorldMatrix(), order[i]->GetTextureMatrix()));
    EXPECT_TRUE(SameBits(copy.m_matW, expected)) << i;
  }
}

// A node's sections follow one another: whether its mesh receives is kept
// between them, yet follows the mesh's flags, the definition's resource and
// the node's definition as soon as they change.
TEST_F(QyProjectorManagerTest, TheKeptAnswerForANodeFollowsItsMeshResourceAndDefinition) {
  manager->PushProjectors(static_cast<QySgNode*>(scene.Get()));
  ASSERT_EQ(manager->GetActiveProjectorCount(), 1u);
  const std::uint32_t before = Layer7().GetCount();
  // Submits the same node twice, so that the second section meets the answer kept from the first.
  // With one projector stacked the result is 2 for a receiver and 0 otherwise; a 1 would mean that
  // the two sections were answered differently.
  auto submit = [&] {
    const std::uint32_t count = Layer7().GetCount();
    manager->SubmitProjectedSections(SectionOf(plain));
    manager->SubmitProjectedSections(SectionOf(plain));
    return Layer7().GetCount() - count;
  };
  EXPECT_EQ(submit(), 0u);
  QyDefNode* definition = plain->GetDefinition();
  auto* mesh = static_cast<QyResEntityBase*>(definition->GetResource());
  // No push or pop happens between these changes, so only the definition version can make the kept
  // answer stale.
  mesh->SetResourceFlags(QY_RESENTITY_PROJECTOR_RECEIVE);
  EXPECT_EQ(submit(), 2u) << "the mesh now receives";
  mesh->SetResourceFlags(0);
  EXPECT_EQ(submit(), 0u) << "and no longer does";

  // Another resource that receives, then another definition that does not.
  QyNodePtr held(mesh);
  QyNodePtr receiving(new QyResEntity);
  static_cast<QyResEntity*>(receiving.Get())->SetResourceFlags(QY_RESENTITY_PROJECTOR_RECEIVE);
  // The first mesh is put back at the end, so held keeps a reference to it while the definition
  // points elsewhere.
  definition->SetResource(static_cast<QyResNode*>(receiving.Get()));
  EXPECT_EQ(submit(), 2u) << "a receiving resource";
  plain->SetDefinition(area->GetDefinition());
  // The area's mesh was built as a receiver, so its flag is cleared before the next submit.
  static_cast<QyResEntityBase*>(area->GetDefinition()->GetResource())->SetResourceFlags(0);
  EXPECT_EQ(submit(), 0u) << "a definition whose mesh does not receive";
  plain->SetDefinition(definition);
  definition->SetResource(static_cast<QyResNode*>(held.Get()));
  manager->PopProjectors(static_cast<QySgNode*>(scene.Get()));
  // Two copies from the changed flag and two from the other resource.
  EXPECT_EQ(Layer7().GetCount(), before + 4);
}

TEST_F(QyProjectorManagerTest, ACopyDrawsTheProjectorsTextureWithItsOwnMaterialAndColours) {
  // The root is not pushed, so the stack holds the area's projector alone and exactly one copy is
  // expected.
  manager->PushProjectors(area);
  const std::uint32_t before = Layer7().GetCount();
  manager->SubmitProjectedSections(SectionOf(receiver));
  manager->PopProjectors(area);
  ASSERT_EQ(Layer7().GetCount(), before + 1);
  const QyDeferredSection& copy = Layer7()[before];
  const auto* material = dynamic_cast<const QyDefMaterialNode*>(copy.m_RenderParams.m_pMaterial.Get());
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material, inner->GetMaterial()) << "a temporary material";
  // 0x1235 keeps only its lowest bit, and 6 << 1 is 12, which makes 0xD.
  EXPECT_EQ(material->GetKey().m_auiWords[0], 0x1u | (6u << 1)) << "bit 0 kept, generator 6";
  EXPECT_EQ(material->GetKey().m_auiWords[1], 0x11u);
  EXPECT_EQ(material->GetKey().m_auiWords[3], 0x33u);
  EXPECT_EQ(material->GetStateField(QY_STATE_BLENDFUNC), 3u);
  // Masks out the blend function on both sides; everything else in the state word must match the
  // projector's material.
  EXPECT_EQ(material->GetRenderStateWord() & ~QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Mask(),
            inner->GetMaterial()->GetRenderStateWord() & ~QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Mask());
  EXPECT_EQ(material->m_fConstantAlpha, 0.25f);
  ASSERT_EQ(material->GetStageCount(), 1u);
  EXPECT_EQ(material->GetStage(0).m_uiFlags, 0x21u);
  EXPECT_EQ(material->GetTexture(0), inner->GetTexture());
  const QyVector4& mul = copy.m_RenderParams.m_ColourMul;
  // Exact comparison works because the same float literals are stored without any arithmetic.
  EXPECT_EQ(mul.x, 0.075f);
  EXPECT_EQ(mul.y, 0.125f);
  EXPECT_EQ(mul.z, 0.075f);
  EXPECT_EQ(mul.w, 1.0f);
  EXPECT_EQ(copy.m_RenderParams.m_ColourAdd.x, 0.0f);
  // The section was offered with 0x30012; only bits 16 to 19 are gone.
  EXPECT_EQ(copy.m_RenderParams.m_uiLightCounts, 0x12u) << "no light records";
  // The receiver's world box centre in the drawn node's space (identity).
  EXPECT_FLOAT_EQ(copy.m_ProjectionVector.x, 2.0f);
  EXPECT_FLOAT_EQ(copy.m_ProjectionVector.y, 0.0f);
  EXPECT_EQ(copy.m_ProjectionVector.w, 0.0f);
}

TEST_F(QyProjectorManagerTest, StackedProjectorsCopyWithTheSwitchOffButAnInertOneDoesNot) {
  // The manager does not read this switch when pushing or submitting, so a copy is still expected.
  QyEntityManager::Find()->SetEnableProjector(0);
  manager->PushProjectors(area);
  const std::uint32_t before = Layer7().GetCount();
  manager->SubmitProjectedSections(SectionOf(receiver));
  EXPECT_EQ(Layer7().GetCount(), before + 1) << "the stack does not look at the switch";
  manager->PopProjectors(area);
  QyEntityManager::Find()->SetEnableProjector(1);

  // A node that is no projector, pushed by hand, copies nothing.
  QyNodePtr stranger(new QySgNode);
  // Without the enabled flag PushProjectors would skip the node, and the class check in the submit
  // would not be reached.
  stranger->SetBaseFlags(stranger->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  // Removes the area's real projector, so the stranger is the only entry on the stack.
  area->GetProjectors().Clear();
  area->GetProjectors().Add(static_cast<QySgNode*>(stranger.Get()));
  manager->PushProjectors(area);
  manager->SubmitProjectedSections(SectionOf(receiver));
  manager->PopProjectors(area);
  // Still the single copy from the first half of the test.
  EXPECT_EQ(Layer7().GetCount(), before + 1);
  // Takes the stranger out of the area's list before its pointer goes out of scope.
  area->GetProjectors().Clear();
}

}  // namespace
