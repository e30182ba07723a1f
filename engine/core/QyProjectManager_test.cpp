/*
 * Runs the project manager on whole project files. A test puts element text together with the
 * small helpers, stores it as a file in the fixture's world, loads it by name, and then checks the
 * nodes, their parents and flags, and the lists of the returned project. Elements are built in
 * file order, so a definition stands before the instances that name it. Progress and current
 * project are read after the load, when the state of any nested load must be gone again.
 */
#include "engine/core/QyProjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyBuildDefinitionTree.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyProjectTestHelpers.h"
#include "engine/core/QyRefArray.h"
#include "tests/support/ProjectTestWorld.h"

namespace {

// Elements of the test family: definitions "DeTJPM:TJDN", instances "I-TJPM:TJSN".
std::string TestFamilyDefinition(const std::string& name, const std::string& more = "") {
  return ProjectElement("DeTJPM:TJDN", TextElement("Name", name) + more);
}
// An instance names its definition through a "Def" child, which callers pass in the extra text
// together with parent and position.
std::string Instance(const std::string& name, const std::string& more = "") {
  return ProjectElement("I-TJPM:TJSN", TextElement("Name", name) + more);
}
// The text holds a manager tag, a class tag and a node name with one separator character between
// them, as in "TJPM:TJDN:Room".
std::string Parent(const std::string& text) {
  return TextElement("QyParent", text);
}
// The value is written as hexadecimal digits: "0000002a" is read back as 42.
std::string DefinitionValue(const char* hex) {
  return ProjectElement("ProjectTestDefinition", TextElement("Value", hex));
}
std::string BaseFlags(const char* hex) {
  return ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", hex));
}
// Sixteen matrix numbers with identity axes; the position fills places 13 to 15, so 5, 5, 5 puts
// the node at that point.
std::string PositionElement(float x, float y, float z) {
  return ProjectElement(
      "QySgTransformNode",
      TextElement("m_LocalToWorld", "1 0 0 0 0 1 0 0 0 0 1 0 " + std::to_string(x) + " " + std::to_string(y) +
                                        " " + std::to_string(z) + " 1"));
}

// The test framework makes a new fixture object for each test, so the world with its files and
// nodes is built anew and node counts do not carry over.
class QyProjectManagerTest : public ::testing::Test {
 protected:
  // The node of the test manager of that name, or null.
  QyNodeBase* Def(const char* name) { return world.tests.FindDefByName(name).Get(); }
  // A miss stays null through the cast. The cast does not check the type, so tests that need a
  // derived class use dynamic_cast on the result.
  QySgNode* Sg(const char* name) { return static_cast<QySgNode*>(world.tests.FindSgByName(name).Get()); }
  // Goes through LoadByName, so these tests also cover the copying of the name.
  QyDefProjectNode* Load(const std::string& name, const std::string& elements) {
    world.AddFile(name, ProjectDocument(elements));
    return world.projects.LoadByName(name.c_str());
  }
  // Walks the test manager's definition list. Tests use the count to show that a repeated element
  // reused a node instead of making a second one.
  int DefinitionCount() {
    int count = 0;
    for (QyDefNode* node = world.tests.GetFirstDefNode(); node; node = node->GetNextNode()) ++count;
    return count;
  }

  ProjectTestWorld world;
};

// Loads one definition and two instances, checks values, parents, flags and project lists, then
// loads the same file again to show that existing nodes are found by name.
TEST_F(QyProjectManagerTest, BuildsDefinitionsAndInstancesAndRecordsThemInTheProject) {
  QySgNode* hall = world.AddArea("Hall", QyVector3(1, 1, 1), QyVector3(10, 10, 10));
  QyDefProjectNode* project =
      Load("Data\\Projects\\Room.Qvp",
           TestFamilyDefinition("Lamp", DefinitionValue("0000002a")) +
               Instance("Lamp1", TextElement("Def", "Lamp") + PositionElement(5, 5, 5) +
                                     ProjectElement("ProjectTestNode", TextElement("Value", "00000007"))) +
               Instance("Loose1", TextElement("Def", "Lamp") + PositionElement(0, 0, 0)));
  ASSERT_NE(project, nullptr);
  EXPECT_STREQ(project->GetName(), "Data\\Projects\\Room.Qvp");
  // The lookup ignores case, so a differently written path must give the same project.
  EXPECT_EQ(world.projects.FindDefByName("data\\projects\\ROOM.qvp").Get(), project);
  EXPECT_EQ(world.projects.GetCurrentProject(), nullptr);
  EXPECT_EQ(world.projects.GetProjectBeingBuilt(), nullptr);
  // The load was an outermost one, so its totals stay readable after it has ended: three elements
  // in the file, three counted.
  EXPECT_EQ(world.projects.GetProgress().GetElementCount(), 3u);
  EXPECT_EQ(world.projects.GetProgress().GetElementsBuilt(), 3u);
  EXPECT_STREQ(world.projects.GetProgress().GetLoadingName().GetText(), "Data\\Projects\\Room.Qvp");

  auto* lamp = dynamic_cast<ProjectTestDefinition*>(Def("Lamp"));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->value, 42u);
  auto* lamp1 = dynamic_cast<ProjectTestNode*>(Sg("Lamp1"));
  ASSERT_NE(lamp1, nullptr);
  EXPECT_EQ(lamp1->value, 7u);
  EXPECT_EQ(lamp1->GetDefinition(), lamp);
  EXPECT_EQ(lamp1->GetParent(), hall);  // its position lies in the hall
  // Lamp1 has four child elements, yet it must be committed exactly once, after its values are in;
  // a commit for each child would raise these counts.
  EXPECT_EQ(lamp1->fullCommits, 1);
  EXPECT_EQ(lamp1->commits, 1);
  EXPECT_GE(lamp1->resets, 1);
  QySgNode* loose = Sg("Loose1");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetParent(), world.defaultScene);  // in no area

  // Definitions and instances go to separate lists, both in file order.
  EXPECT_EQ(NodeNames(project->GetDefinitions()), (std::vector<std::string>{"Lamp"}));
  EXPECT_EQ(NodeNames(project->GetOtherNodes()), (std::vector<std::string>{"Lamp1", "Loose1"}));
  EXPECT_EQ(project->GetPackages().GetCount(), 0);
  EXPECT_EQ(project->GetFourthList().GetCount(), 0);
  // The project-held bit must be set on built nodes of both kinds, and the unlisted and
  // debug-render bits must be clear, although the file gives no flags.
  for (QyNodeBase* node :
       {static_cast<QyNodeBase*>(lamp), static_cast<QyNodeBase*>(lamp1), static_cast<QyNodeBase*>(loose)}) {
    EXPECT_TRUE(node->GetBaseFlags() & QY_BASEFLAG_PROJECTHELD) << node->GetName();
    EXPECT_FALSE(node->GetBaseFlags() & (QY_BASEFLAG_UNLISTED | QY_BASEFLAG_ACTIVEDEBUGRENDER))
        << node->GetName();
  }

  // Loading it again finds every node: nothing new is made or recorded.
  QyDefProjectNode* again = world.projects.LoadByName("Data\\Projects\\Room.Qvp");
  ASSERT_NE(again, nullptr);
  // A finished load does not block a later one of the same name: the second call makes a new
  // project object, but its lists stay empty because the nodes already existed.
  EXPECT_NE(again, project);
  EXPECT_EQ(DefinitionCount(), 1);
  EXPECT_EQ(again->GetDefinitions().GetCount() + again->GetOtherNodes().GetCount(), 0);
}

// A node made beforehand must be the one the elements change, and its flags must take over just
// part of what the file says.
TEST_F(QyProjectManagerTest, ExistingNodesAreReusedAndElementsChangeOnlyTheTriggerBits) {
  auto* lamp = new ProjectTestDefinition;
  lamp->SetName("Lamp");
  world.tests.AppendDefNode(lamp);
  // The debug-render and hide-after-render bits are both set at the start, so the test can tell a
  // bit the load clears from one it leaves alone: the first goes, the second stays.
  const std::uint32_t before =
      QY_BASEFLAG_DEFAULT | QY_BASEFLAG_ACTIVEDEBUGRENDER | QY_BASEFLAG_HIDEAFTERRENDER;
  lamp->SetBaseFlags(before);

  Load("Data\\Lamp.Qvp", TestFamilyDefinition("Lamp", BaseFlags("00000000") + DefinitionValue("00000005")) +
                             TestFamilyDefinition("lamp", DefinitionValue("00000006")));
  EXPECT_EQ(DefinitionCount(), 1);
  EXPECT_EQ(lamp->value, 6u);  // the second element found it by name, ignoring case
  // These two changes do not depend on the flags text: project-held is set although the text is
  // all zeros, and unlisted stays clear even when the text is all ones.
  const std::uint32_t held = (before | QY_BASEFLAG_PROJECTHELD) & ~QY_BASEFLAG_UNLISTED;
  // The zero text clears the trigger bits. The second element carries no flags, so it leaves them
  // as they are and just raises the value from 5 to 6.
  const std::uint32_t expected = held & ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK) &
                                 ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER);
  EXPECT_EQ(lamp->GetBaseFlags(), expected);

  // All bits set: only enabled, render and update follow.
  Load("Data\\Lamp2.Qvp", TestFamilyDefinition("Lamp", BaseFlags("ffffffff")));
  // The text asks for every bit, but the result differs from the earlier one by the trigger mask
  // alone; debug rendering does not come back.
  EXPECT_EQ(lamp->GetBaseFlags(), expected | QY_BASEFLAG_TRIGGERMASK);
  EXPECT_FALSE(lamp->GetBaseFlags() & QY_BASEFLAG_CREATIONFROMFILE);
}

// A definition is dropped when its parent cannot be resolved for whatever reason tried here. An
// instance is dropped for an unknown manager or a text that is too short, but when just the parent
// node is missing it goes to the default scene.
TEST_F(QyProjectManagerTest, ParentRules) {
  auto* room = new ProjectTestDefinition;
  room->SetName("Room");
  world.tests.AppendDefNode(room);
  auto* holder = new ProjectTestNode;
  holder->SetName("Holder");
  world.tests.AppendSgNode(holder);

  // Room and Holder are made outside the file, so a parent need not belong to the project. Kid's
  // parent text uses bars in place of colons, which must be read the same way.
  QyDefProjectNode* project =
      Load("Data\\Parents.Qvp",
           TestFamilyDefinition("Child", Parent("TJPM:TJDN:Room")) +
               TestFamilyDefinition("Orphan", Parent("TJPM:TJDN:Nowhere")) +
               TestFamilyDefinition("Stranger", Parent("XXXX:TJDN:Room")) +
               TestFamilyDefinition("Short", Parent("TJPM:TJDN")) + TestFamilyDefinition("Lamp") +
               Instance("Kid", Parent("TJPM|TJSN|Holder") + TextElement("Def", "Lamp")) +
               Instance("Lost", Parent("TJPM:TJSN:Absent") + TextElement("Def", "Lamp")) +
               Instance("Bad", Parent("QMUK:TJSN:Holder") + TextElement("Def", "Lamp")) +
               Instance("Tiny", Parent("TJPM:TJS")));
  ASSERT_NE(project, nullptr);
  auto* child = dynamic_cast<QyDefNode*>(Def("Child"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParent(), room);
  for (const char* skipped : {"Orphan", "Stranger", "Short"}) EXPECT_EQ(Def(skipped), nullptr) << skipped;
  ASSERT_NE(Sg("Kid"), nullptr);
  EXPECT_EQ(Sg("Kid")->GetParent(), holder);
  EXPECT_EQ(Sg("Kid")->GetDefinition(), Def("Lamp"));
  ASSERT_NE(Sg("Lost"), nullptr);  // an instance's parent may be absent
  EXPECT_EQ(Sg("Lost")->GetParent(), world.defaultScene);
  EXPECT_EQ(Sg("Bad"), nullptr);
  EXPECT_EQ(Sg("Tiny"), nullptr);
  // Skipped definitions leave no entry, and Room, which was merely looked up as a parent, is not
  // recorded either.
  EXPECT_EQ(NodeNames(project->GetDefinitions()), (std::vector<std::string>{"Child", "Lamp"}));
}

// Twelve elements, some skipped and some built. A skipped one must neither end the load nor hold
// back the progress, and the nodes after it must still appear.
TEST_F(QyProjectManagerTest, SkippedElementsAndNodesMadeByClass) {
  // The file does exist, so the absence of FromOther shows that the project element was passed
  // over and not that its file was missing.
  world.AddFile("Data\\Other.Qvp", ProjectDocument(TestFamilyDefinition("FromOther")));
  auto* empty = new ProjectTestDefinition;
  empty->SetName("Empty");
  // This definition makes no node when asked. The instance that names it must then be made from
  // the class in its tag and still be given this definition.
  empty->makesNone = true;
  world.tests.AppendDefNode(empty);

  QyDefProjectNode* project = Load(
      "Data\\Skips.Qvp",
      ProjectElement("DeQMUK:TJDN", TextElement("Name", "Unknown1")) +     // no manager carries QMUK
          ProjectElement("DeTJPM:TJD", TextElement("Name", "Short1")) +    // ten characters
          ProjectElement("DeTJPM:TJDN", "") +                              // no name child
          ProjectElement("<>", "") +                                       // an empty name
          ProjectElement("DeTJPM:XXXX", TextElement("Name", "NoClass")) +  // the manager lacks the class
          Instance("QyDefaultWindow") + Instance("QyDefaultScene") +       // standing nodes
          ProjectElement("DeQPRM:QMPD", TextElement("Name", "Data\\Other.Qvp")) +  // no projects in projects
          Instance("Bare") +                                                       // no definition-name child
          ProjectElement("I-TJPM:QSAN", TextElement("Name", "Zone")) +             // an area stays unattached
          Instance("Fallback", TextElement("Def", "Empty")) +               // the definition makes none
          ProjectElement("xxTJPM:TJSN i-", TextElement("Name", "Lower")));  // "i-" anywhere in the name
  ASSERT_NE(project, nullptr);
  // Skipped elements are part of both counts.
  EXPECT_EQ(world.projects.GetProgress().GetElementCount(), 12u);
  EXPECT_EQ(world.projects.GetProgress().GetElementsBuilt(), 12u);
  for (const char* none : {"Unknown1", "Short1", "NoClass", "FromOther"})
    EXPECT_EQ(Def(none), nullptr) << none;
  EXPECT_EQ(Sg("QyDefaultWindow"), nullptr);
  EXPECT_EQ(Sg("QyDefaultScene"), nullptr);
  EXPECT_EQ(world.projects.FindDefByName("Data\\Other.Qvp"), nullptr);

  auto* bare = dynamic_cast<ProjectTestNode*>(Sg("Bare"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetDefinition(), nullptr);
  EXPECT_EQ(bare->GetParent(), world.defaultScene);
  // With no parent given, an area keeps a null parent, while the plain node Bare is put in the
  // default scene.
  auto* zone = dynamic_cast<ProjectTestAreaNode*>(Sg("Zone"));
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetParent(), nullptr);
  auto* fallback = dynamic_cast<ProjectTestNode*>(Sg("Fallback"));
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->GetDefinition(), empty);
  EXPECT_STREQ(fallback->GetName(), "Fallback");
  // The element name starts with neither usual prefix; the lowercase "i-" at its end is enough to
  // make it an instance, so it is found among the scene nodes and not among the definitions.
  ASSERT_NE(Sg("Lower"), nullptr);
  EXPECT_EQ(Def("Lower"), nullptr);
  EXPECT_EQ(NodeNames(project->GetOtherNodes()),
            (std::vector<std::string>{"Bare", "Zone", "Fallback", "Lower"}));
}

// The same package element stands twice in the file. The package must be loaded for the first and
// reused for the second, while the project records it both times.
TEST_F(QyProjectManagerTest, DataPackageElementsLoadThePackageOnce) {
  // The stored file has the ".Qpc" ending, which the element's name leaves out.
  world.AddEmptyPackage("Data\\Scenes\\Empty.Qpc");
  const std::string package =
      ProjectElement("DeQFIM:QMDF", TextElement("Name", "Data\\Scenes\\Empty") + BaseFlags("00000000"));
  QyDefProjectNode* project = Load("Data\\Packages.Qvp", package + package);
  ASSERT_NE(project, nullptr);
  int packages = 0;
  for (QyDefNode* node = world.files.GetFirstDefNode(); node; node = node->GetNextNode()) ++packages;
  EXPECT_EQ(packages, 1);
  auto* root = dynamic_cast<QyDefFileNode*>(world.files.FindDefByName("Data\\Scenes\\Empty").Get());
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(project->GetPackages().GetCount(), 2);  // every element records the package
  EXPECT_EQ(project->GetPackages()[0], root);
  EXPECT_EQ(project->GetPackages()[1], root);
  // The zero flags text clears the trigger bits but cannot clear the creation-from-file bit, just
  // as the all-ones text elsewhere cannot set it.
  EXPECT_TRUE(root->GetBaseFlags() & QY_BASEFLAG_CREATIONFROMFILE);
  EXPECT_FALSE(root->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK);

  // A package that cannot be loaded is skipped.
  QyDefProjectNode* missing =
      Load("Data\\Missing.Qvp", ProjectElement("DeQFIM:QMDF", TextElement("Name", "Data\\Scenes\\Missing")));
  // The project itself loads even though its one element failed.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetPackages().GetCount(), 0);
}

// Project A reads workspace W, which reads project B and then names A again while A is still being
// read. Each node must land in the project that was current when it was built.
TEST_F(QyProjectManagerTest, NestedLoadsRestoreTheCurrentProject) {
  world.AddFile("Data\\B.Qvp", ProjectDocument(TestFamilyDefinition("B1")));
  world.AddFile(
      "Data\\W.Qvw",
      ProjectDocument(ProjectElement("DeQPRM:QMPD", TextElement("Name", "Data\\B.Qvp")) +
                      ProjectElement("DeQPRM:QMPD", TextElement("Name", "DATA\\a.qvp"))));  // being loaded
  // B comes before W in A's list although W's element brings it in, and A2 shows that A is current
  // again afterwards.
  QyDefProjectNode* a =
      Load("Data\\A.Qvp", TestFamilyDefinition("A1") +
                              ProjectElement("DeQMWD:QMWD", TextElement("Name", "Data\\W.Qvw")) +
                              TestFamilyDefinition("A2"));
  ASSERT_NE(a, nullptr);
  // The elements after the nested load still go to A; the projects and the
  // workspace built inside it are definitions built while A was current.
  // A itself, found by name from inside the workspace, is not recorded in
  // itself.
  EXPECT_EQ(NodeNames(a->GetDefinitions()),
            (std::vector<std::string>{"A1", "Data\\B.Qvp", "Data\\W.Qvw", "A2"}));
  EXPECT_EQ(world.projects.GetCurrentProject(), nullptr);
  // B's own load had a count of 1. Reading 3 and A's name here shows that the outer progress was
  // put back and then carried on to its end.
  EXPECT_EQ(world.projects.GetProgress().GetElementCount(), 3u);
  EXPECT_EQ(world.projects.GetProgress().GetElementsBuilt(), 3u);
  EXPECT_STREQ(world.projects.GetProgress().GetLoadingName().GetText(), "Data\\A.Qvp");

  auto* b = dynamic_cast<QyDefProjectNode*>(world.projects.FindDefByName("Data\\B.Qvp").Get());
  ASSERT_NE(b, nullptr);
  // B1 belongs to the innermost project and does not show up in A.
  EXPECT_EQ(NodeNames(b->GetDefinitions()), (std::vector<std::string>{"B1"}));
  auto* w = dynamic_cast<QyDefWorkspaceNode*>(world.workspaces.FindDefByName("Data\\W.Qvw").Get());
  ASSERT_NE(w, nullptr);
  // The second entry, A in another case, adds nothing to the workspace.
  EXPECT_EQ(NodeNames(w->GetProjects()), (std::vector<std::string>{"Data\\B.Qvp"}));
}

// A missing file, a null name, a text without tags and a cut-off tag must all fail before a
// project is made, so they leave no node and use up no number.
TEST_F(QyProjectManagerTest, UnreadableFilesGiveNullAndProjectsAreNumbered) {
  EXPECT_EQ(world.projects.LoadByName("Data\\Nowhere.Qvp"), nullptr);
  EXPECT_EQ(world.projects.LoadByName(nullptr), nullptr);
  world.AddFile("Data\\Empty.Qvp", "no tags here");
  EXPECT_EQ(world.projects.LoadByName("Data\\Empty.Qvp"), nullptr);
  world.AddFile("Data\\Cut.Qvp", "<Project");
  EXPECT_EQ(world.projects.LoadByName("Data\\Cut.Qvp"), nullptr);
  EXPECT_EQ(world.projects.GetFirstDefNode(), nullptr);  // nothing made for them

  // Numbering starts at 0 here, which also shows that the failed loads took no number.
  QyDefProjectNode* first = world.projects.CreateProject();
  QyDefProjectNode* second = world.projects.CreateProject();
  EXPECT_STREQ(first->GetName(), "ProjectDef0");
  EXPECT_STREQ(second->GetName(), "ProjectDef1");
  EXPECT_EQ(world.projects.GetFirstDefNode(), second);  // each at the head of the list

  // Through the file manager's routing and the manager's node-creation slot.
  world.AddFile("Data\\Routed.Qvp", ProjectDocument(TestFamilyDefinition("R1")));
  // The name ends in ".qvp" while the file was stored with ".Qvp", so both the choice of manager
  // and the file lookup must ignore case.
  QyDefNode* routed = world.files.LoadFile("Data\\Routed.qvp", 0, QyNodePtr(), QyNodePtr(), nullptr);
  ASSERT_NE(dynamic_cast<QyDefProjectNode*>(routed), nullptr);
  EXPECT_NE(Def("R1"), nullptr);
  QyClassId identity;
  EXPECT_NE(world.projects.CreateNode("Data\\Routed.Qvp", &identity), nullptr);
}

}  // namespace
