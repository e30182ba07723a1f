#include "engine/scene/QySgAreaNode.h"

#include <gtest/gtest.h>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/scene/QyDefAreaNode.h"

namespace {

/// Notes the shared render state's area while it draws.
class AreaWitness : public QySgNode {
 public:
  void Render() override {
    area = QyFrameState::GetRenderState().m_pCurrentArea;
    flag = QyFrameState::GetRenderState().m_uiCurrentAreaFlag;
  }
  QyNodeBase* area = nullptr;
  std::uint32_t flag = 99;
};

TEST(QySgAreaNodeTest, ItsSubtreeDrawsWithTheAreaAndItsExcludedFlagCurrent) {
  for (const std::uint32_t excluded : {0u, QY_AREA_EXCLUDED}) {
    QyNodePtr area(new QySgAreaNode);
    auto* node = static_cast<QySgAreaNode*>(area.Get());
    node->SetBaseFlags(node->GetBaseFlags() | excluded);
    auto* witness = new AreaWitness;
    ASSERT_TRUE(node->AddChild(witness));
    node->RenderTree(0);
    EXPECT_EQ(witness->area, node);
    EXPECT_EQ(witness->flag, excluded);
    EXPECT_EQ(QyFrameState::GetRenderState().m_pCurrentArea, nullptr);
    EXPECT_EQ(QyFrameState::GetRenderState().m_uiCurrentAreaFlag, 0u);
    witness->Detach();
  }
}

TEST(QySgAreaNodeTest, ContainsThePointsOfItsDefinitionsBoundsFacesIncluded) {
  QyNodePtr area(new QySgAreaNode);
  auto* node = static_cast<QySgAreaNode*>(area.Get());
  EXPECT_EQ(node->ContainsPoint(QyVector3(0, 0, 0)), 0);  // no definition
  QyNodePtr definition(new QyDefAreaNode);
  auto* def = static_cast<QyDefAreaNode*>(definition.Get());
  def->GetBounds().AddPoint(QyVector3(-1, -1, -1));
  def->GetBounds().AddPoint(QyVector3(1, 1, 1));
  node->SetDefinition(def);
  EXPECT_EQ(node->ContainsPoint(QyVector3(1, 0, -1)), 1);
  EXPECT_EQ(node->ContainsPoint(QyVector3(1.001f, 0, 0)), 0);
  node->SetDefinition(nullptr);
}

}  // namespace
