// The tag reader and the project and workspace loads. The input holds up to
// three documents split at each byte 0x01: "Data\A.Qvp", "Data\B.Qvp" and
// "Data\W.Qvw" of a world with a family of test classes and an empty data
// package ("Data\Scenes\P"). The first is read by the tag reader alone, then
// loaded as a project; the third is loaded as a workspace (which may name
// both projects, itself and the package). Loads that nest must unwind: the
// nesting depth is back to 0 after each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/QyLoadNesting.h"
#include "engine/core/QyXmlReader.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::string Definition(const std::string& name, const std::string& more = "") {
  return ProjectElement("DeTJPM:TJDN", TextElement("Name", name) + more);
}
std::string Instance(const std::string& name, const std::string& more = "") {
  return ProjectElement("I-TJPM:TJSN", TextElement("Name", name) + more);
}
std::string Parent(const std::string& text) {
  return TextElement("QyParent", text);
}
std::string ProjectRef(const std::string& name) {
  return ProjectElement("DeQPRM:QMPD", TextElement("Name", name));
}
std::string WorkspaceRef(const std::string& name) {
  return ProjectElement("DeQMWD:QMWD", TextElement("Name", name));
}
std::string PackageRef(const std::string& name) {
  return ProjectElement(
      "DeQFIM:QMDF",
      TextElement("Name", name) + ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000000")));
}
std::string Values(const char* value, const char* position) {
  return ProjectElement("ProjectTestDefinition", TextElement("Value", value)) +
         ProjectElement("QySgTransformNode", TextElement("m_LocalToWorld", position));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = FuzzSplit(data, size, kFuzzPartSeparator, 3);
  SetThrowingFuzzReporter();
  try {
    {
      QyXmlReader reader;
      MemoryFile file(std::vector<std::uint8_t>(parts[0].begin(), parts[0].end()));
      reader.Load(&file);
      for (const QyAttribute* element : reader.GetElements()) FuzzCheck(element != nullptr);
    }
    ProjectTestWorld world;
    world.AddEmptyPackage("Data\\Scenes\\P.Qpc");
    const char* names[] = {"Data\\A.Qvp", "Data\\B.Qvp", "Data\\W.Qvw"};
    for (std::size_t i = 0; i < std::min(parts.size(), std::size(names)); ++i)
      world.AddFile(names[i], parts[i]);
    world.projects.LoadByName(names[0]);
    FuzzCheck(QyLoadNesting::GetDepth() == 0);
    world.workspaces.Load(names[2]);
    FuzzCheck(QyLoadNesting::GetDepth() == 0);
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string a =
      ProjectDocument(Definition("Room", Values("00000007", "1 0 0 0 0 1 0 0 0 0 1 0 2 3 4 1")) +
                      Definition("Child", Parent("TJPM:TJDN:Room")) + Definition("Lamp") +
                      Instance("Kid", Parent("TJPM|TJSN|Holder") + TextElement("Def", "Lamp")) +
                      Instance("Lost", Parent("TJPM:TJSN:Absent") + TextElement("Def", "Lamp")) +
                      ProjectElement("I-TJPM:QSAN", TextElement("Name", "Zone")) +
                      PackageRef("Data\\Scenes\\P") + WorkspaceRef("Data\\W.Qvw") + ProjectElement("<>", ""));
  const std::string b = ProjectDocument(Definition("Other") + ProjectRef("Data\\A.Qvp"));
  const std::string w = ProjectDocument(ProjectRef("Data\\A.Qvp") + ProjectRef("data\\b.QVP") +
                                        WorkspaceRef("Data\\W.Qvw") + Definition("InWorkspace"));
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"three_documents", FuzzJoin({a, b, w}, kFuzzPartSeparator)});
  seeds.push_back({"tags", FuzzBytes("<?xml version=\"1.0\"?>\n<!-- c -->\n<R><A>1</A><Empty/><B x=\"1\" />"
                                     "<Q a=\"1\"  b>v</Q><>x</><C><D>2</D></C></R>")});
  seeds.push_back({"cut", FuzzBytes("<Project><DeTJPM:TJDN><Name>X</Name>")});
  return seeds;
}
