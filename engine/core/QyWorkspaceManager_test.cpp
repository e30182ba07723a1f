/*
 * Checks workspace loading end to end: the tests put small project and workspace files into a test
 * world, load them, and look up by name what was built. The helpers produce the element text, so a
 * test reads as the tree of files it describes. A reference element starts the load of its file
 * inside the load of the file that holds it. The cases turn on that nesting: what is collected
 * where, what is restored afterwards, and when a load is refused.
 */
#include "engine/core/QyWorkspaceManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyLoadNesting.h"
#include "engine/core/QyProjectTestHelpers.h"
#include "engine/core/QyRefArray.h"
#include "tests/support/ProjectTestWorld.h"

namespace {

std::string ProjectRef(const std::string& name) {
  return ProjectElement("DeQPRM:QMPD", TextElement("Name", name));
}
// The manager tag is a parameter so that a test can address the manager by a tag it does not
// answer to.
std::string WorkspaceRef(const std::string& managerTag, const std::string& name) {
  return ProjectElement("De" + managerTag + ":QMWD", TextElement("Name", name));
}
// A definition element of the test family ("DeTJPM:TJDN").
std::string DefinitionElement(const std::string& name) {
  return ProjectElement("DeTJPM:TJDN", TextElement("Name", name));
}

// The world is a member, so every test starts with its own managers and files, and the counts
// below begin at nothing.
class QyWorkspaceManagerTest : public ::testing::Test {
 protected:
  QyDefWorkspaceNode* Workspace(const char* name) {
    // An unknown name gives null, and so would a node of another type. The plain pointer adds no
    // reference, so it can't be used to keep a definition alive.
    return dynamic_cast<QyDefWorkspaceNode*>(world.workspaces.FindDefByName(name).Get());
  }
  QyDefProjectNode* Project(const char* name) {
    return dynamic_cast<QyDefProjectNode*>(world.projects.FindDefByName(name).Get());
  }
  // Walks the manager's linked list of definitions; an empty list gives 0.
  int Count(QyManagerBase& manager) {
    int count = 0;
    for (QyDefNode* node = manager.GetFirstDefNode(); node; node = node->GetNextNode()) ++count;
    return count;
  }

  ProjectTestWorld world;
};

TEST_F(QyWorkspaceManagerTest, LoadsTheProjectsItNamesIntoItsList) {
  world.AddFile("Data\\P1.Qvp", ProjectDocument(DefinitionElement("One")));
  world.AddFile("Data\\P2.Qvp", ProjectDocument(DefinitionElement("Two")));
  // Four elements: two projects that exist, one whose file is absent, and a definition that
  // belongs to no project.
  world.AddFile("Data\\Game.Qvw",
                ProjectDocument(ProjectRef("Data\\P1.Qvp") + ProjectRef("Data\\P2.Qvp") +
                                ProjectRef("Data\\Missing.Qvp") + DefinitionElement("Loose")));
  QyDefWorkspaceNode* workspace = world.workspaces.Load("Data\\Game.Qvw");
  ASSERT_NE(workspace, nullptr);
  // The lookup ignores case: the file was loaded as "Data\\Game.Qvw".
  EXPECT_EQ(Workspace("data\\game.qvw"), workspace);
  // The absent project is skipped without failing the load or leaving a gap in the list.
  EXPECT_EQ(NodeNames(workspace->GetProjects()), (std::vector<std::string>{"Data\\P1.Qvp", "Data\\P2.Qvp"}));
  ASSERT_NE(Project("Data\\P1.Qvp"), nullptr);
  EXPECT_EQ(NodeNames(Project("Data\\P1.Qvp")->GetDefinitions()), (std::vector<std::string>{"One"}));
  EXPECT_NE(world.tests.FindDefByName("Loose"), nullptr);  // built, recorded in no project
  EXPECT_EQ(world.workspaces.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(world.workspaces.GetWorkspaceBeingBuilt(), nullptr);
  // The absent project still counts as an element built, so progress reaches 4 of 4 and not 3 of
  // 4.
  EXPECT_EQ(world.workspaces.GetProgress().GetElementCount(), 4u);
  EXPECT_EQ(world.workspaces.GetProgress().GetElementsBuilt(), 4u);
  EXPECT_STREQ(world.workspaces.GetProgress().GetLoadingName().GetText(), "Data\\Game.Qvw");

  // A second load finds the projects by name: nothing is read again.
  QyDefWorkspaceNode* again = world.workspaces.Load("Data\\Game.Qvw");
  ASSERT_NE(again, nullptr);
  // Projects that were already loaded are not collected a second time, so the new workspace's list
  // stays empty.
  EXPECT_EQ(again->GetProjects().GetCount(), 0);
  EXPECT_EQ(Count(world.projects), 2);

  // Through the file manager's routing.
  QyDefNode* routed = world.files.LoadFile("Data\\Game.QVW", 0, QyNodePtr(), QyNodePtr(), nullptr);
  // The upper-case extension must still route to the workspace manager.
  EXPECT_NE(dynamic_cast<QyDefWorkspaceNode*>(routed), nullptr);
  EXPECT_EQ(world.workspaces.Load("Data\\Nowhere.Qvw"), nullptr);
  EXPECT_EQ(world.workspaces.Load(nullptr), nullptr);
}

TEST_F(QyWorkspaceManagerTest, FilesNameTheManagerByTheWorkspaceTagNotItsOwn) {
  EXPECT_EQ(world.workspaces.GetClassId().m_uiTag, QyMakeTag('Q', 'M', 'W', 'D'));
  world.AddFile("Data\\ByOwnTag.Qvw", ProjectDocument(DefinitionElement("Own")));
  world.AddFile("Data\\ByDefTag.Qvw", ProjectDocument(DefinitionElement("Def")));
  world.AddFile("Data\\P.Qvp", ProjectDocument(DefinitionElement("InP")));
  // The order matters: the project comes last, so it is collected only if the nested load before
  // it has put the outer workspace back.
  world.AddFile("Data\\Outer.Qvw",
                ProjectDocument(WorkspaceRef("QWSM", "Data\\ByOwnTag.Qvw") +
                                WorkspaceRef("QMWD", "Data\\ByDefTag.Qvw") + ProjectRef("Data\\P.Qvp")));
  QyDefWorkspaceNode* outer = world.workspaces.Load("Data\\Outer.Qvw");
  ASSERT_NE(outer, nullptr);
  // No manager carries the tag QWSM after Init, so that element loads nothing, and the load of the
  // outer file goes on.
  EXPECT_EQ(Workspace("Data\\ByOwnTag.Qvw"), nullptr);
  EXPECT_EQ(world.tests.FindDefByName("Own"), nullptr);
  ASSERT_NE(Workspace("Data\\ByDefTag.Qvw"), nullptr);
  EXPECT_NE(world.tests.FindDefByName("Def"), nullptr);
  // After the nested workspace the outer one is current again and collects
  // the project that follows.
  EXPECT_EQ(NodeNames(outer->GetProjects()), (std::vector<std::string>{"Data\\P.Qvp"}));
  EXPECT_EQ(world.workspaces.GetCurrentWorkspace(), nullptr);
  // The nested file has one element. Without the restore the count would read 1 here instead of
  // the outer file's 3.
  EXPECT_EQ(world.workspaces.GetProgress().GetElementCount(), 3u);
  EXPECT_STREQ(world.workspaces.GetProgress().GetLoadingName().GetText(), "Data\\Outer.Qvw");
}

TEST_F(QyWorkspaceManagerTest, LoadsThatNameThemselvesOrNestTooDeeplyStop) {
  // Each workspace names the next; the last one would build "Deep".
  const int chain = QY_LOAD_NESTING_MAX + 8;
  // The chain is 8 files longer than the nesting limit, so the last file, which holds "Deep",
  // can't be reached.
  for (int i = 0; i < chain; ++i) {
    const std::string next = i + 1 < chain ? WorkspaceRef("QMWD", "Data\\W" + std::to_string(i + 1) + ".Qvw")
                                           : DefinitionElement("Deep");
    world.AddFile("Data\\W" + std::to_string(i) + ".Qvw", ProjectDocument(next));
  }
  // A refused inner load does not fail the outer ones: W0 is still returned.
  ASSERT_NE(world.workspaces.Load("Data\\W0.Qvw"), nullptr);
  // W0 up to W(limit - 1) each take one level and make one workspace; the request for the next
  // file is refused.
  EXPECT_EQ(Count(world.workspaces), QY_LOAD_NESTING_MAX);
  EXPECT_EQ(world.tests.FindDefByName("Deep"), nullptr);
  // Every level must be given back, or later loads would start with less room.
  EXPECT_EQ(QyLoadNesting::GetDepth(), 0);

  // A project that names a workspace that names the project: the inner
  // request finds the load under way and is skipped.
  world.AddFile("Data\\Loop.Qvp",
                ProjectDocument(WorkspaceRef("QMWD", "Data\\Loop.Qvw") + DefinitionElement("L1")));
  // Both elements name loads under way: the project, in other letter case, and this workspace
  // itself. Both are skipped, and control returns to the project, which goes on to build "L1".
  world.AddFile("Data\\Loop.Qvw",
                ProjectDocument(ProjectRef("data\\LOOP.qvp") + WorkspaceRef("QMWD", "Data\\Loop.Qvw")));
  QyDefProjectNode* loop = world.projects.LoadByName("Data\\Loop.Qvp");
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(Count(world.projects), 1);
  EXPECT_NE(world.tests.FindDefByName("L1"), nullptr);
  ASSERT_NE(Workspace("Data\\Loop.Qvw"), nullptr);
  EXPECT_EQ(Workspace("Data\\Loop.Qvw")->GetProjects().GetCount(), 0);
}

TEST_F(QyWorkspaceManagerTest, DetachingTakesProjectsOutOfTheirWorkspace) {
  world.AddFile("Data\\P1.Qvp", ProjectDocument(DefinitionElement("One")));
  world.AddFile("Data\\P2.Qvp", ProjectDocument(DefinitionElement("Two")));
  world.AddFile("Data\\P3.Qvp", ProjectDocument(DefinitionElement("Three")));
  world.AddFile("Data\\Game.Qvw", ProjectDocument(ProjectRef("Data\\P1.Qvp") + ProjectRef("Data\\P2.Qvp") +
                                                  ProjectRef("Data\\P3.Qvp")));
  QyDefWorkspaceNode* workspace = world.workspaces.Load("Data\\Game.Qvw");
  ASSERT_NE(workspace, nullptr);
  // The project may be destroyed by this call, so the checks after it go by name.
  Project("Data\\P2.Qvp")->Detach();
  // The remaining projects keep their order.
  EXPECT_EQ(NodeNames(workspace->GetProjects()), (std::vector<std::string>{"Data\\P1.Qvp", "Data\\P3.Qvp"}));
  EXPECT_EQ(Project("Data\\P2.Qvp"), nullptr);
  EXPECT_EQ(world.tests.FindDefByName("Two"), nullptr);  // the project's last release detached its nodes
  EXPECT_NE(world.tests.FindDefByName("One"), nullptr);

  // The workspace held the last references to P1 and P3, so detaching it takes them and their
  // definitions along. The pointer is not used again.
  workspace->Detach();
  EXPECT_EQ(Workspace("Data\\Game.Qvw"), nullptr);
  EXPECT_EQ(Count(world.projects), 0);
  EXPECT_EQ(world.tests.FindDefByName("One"), nullptr);
  EXPECT_EQ(world.tests.FindDefByName("Three"), nullptr);
}

TEST_F(QyWorkspaceManagerTest, AProjectThatNamesItsWorkspaceFormsNoRingOfReferences) {
  // The workspace loads the project, which names the workspace under way: the
  // project takes the workspace among its definitions, so the workspace
  // leaves the project out of its list (each would keep the other alive).
  world.AddFile("Data\\Back.Qvp",
                ProjectDocument(WorkspaceRef("QMWD", "Data\\Ring.Qvw") + DefinitionElement("B1")));
  world.AddFile("Data\\Ring.Qvw", ProjectDocument(ProjectRef("data\\back.QVP")));
  QyDefWorkspaceNode* ring = world.workspaces.Load("Data\\Ring.Qvw");
  ASSERT_NE(ring, nullptr);
  QyDefProjectNode* back = Project("Data\\Back.Qvp");
  ASSERT_NE(back, nullptr);
  // The order follows the project file: the workspace reference comes before "B1".
  EXPECT_EQ(NodeNames(back->GetDefinitions()), (std::vector<std::string>{"Data\\Ring.Qvw", "B1"}));
  EXPECT_EQ(ring->GetProjects().GetCount(), 0);
  // Reachability runs one way only, from the project to the workspace. If both directions held,
  // neither count could fall to zero.
  EXPECT_TRUE(QyLoadListsReach(back, ring));
  EXPECT_FALSE(QyLoadListsReach(ring, back));
}

}  // namespace
