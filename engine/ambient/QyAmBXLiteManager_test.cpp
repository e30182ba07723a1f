#include "engine/ambient/QyAmBXLiteManager.h"

#include <gtest/gtest.h>

#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/core/QyApp.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(QyAmBXLiteManagerTest, IsOnFromConstructionAndKeepsItsSwitch) {
  HeadlessEngine engine;
  QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->IsEnabled(), 1u);
  EXPECT_EQ(manager->GetPriority(), -600);
  EXPECT_EQ(manager->Init(), 1);
  EXPECT_EQ(QyApp::FindManagerByName("QyAmBXLiteManager"), manager);
  manager->SetEnabled(0);
  EXPECT_EQ(manager->IsEnabled(), 0u);
  manager->SetEnabled(1);
  EXPECT_EQ(manager->IsEnabled(), 1u);
}

}  // namespace

namespace {

TEST(QyAmBXLiteManagerTest, SwitchingOffStopsEveryScriptNode) {
  HeadlessEngine engine;
  QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  QyNodePtr definition(new QyDefAmBXLiteScriptNode);
  static_cast<QyDefAmBXLiteScriptNode*>(definition.Get())->SetDocuments("<start/>", "<retract/>");
  QyNodePtr instance;
  static_cast<QyDefNode*>(definition.Get())->CreateInstance(instance, 0, "script", nullptr);
  auto* script = dynamic_cast<QySgAmBXLiteScriptNode*>(instance.Get());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetManager(), manager);
  script->Trigger();
  EXPECT_EQ(script->GetStartsSent(), 1u);
  manager->SetEnabled(0);
  EXPECT_EQ(script->GetRetractsSent(), 1u);  // retracted as the output goes off
  EXPECT_EQ(script->GetBaseFlags() & 1u, 0u);
  script->Trigger();
  EXPECT_EQ(script->GetStartsSent(), 1u);  // nothing is sent while off
}

TEST(QyAmBXLiteManagerTest, TheConnectionFailsWithoutARuntimeAndSwitchesTheOutputOff) {
  HeadlessEngine engine;
  QyNodePtr definition(new QyDefAmBxLiteNode);
  QyNodePtr instance;
  static_cast<QyDefNode*>(definition.Get())->CreateInstance(instance, 0, "QySgAmBxLiteNode", nullptr);
  auto* connection = dynamic_cast<QySgAmBxLiteNode*>(instance.Get());
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->IsConnected(), 0u);
  EXPECT_EQ(connection->GetLevel(), 1.0f);
  EXPECT_EQ(QyAmBXLiteManager::Find()->IsEnabled(), 0u);
}

}  // namespace
