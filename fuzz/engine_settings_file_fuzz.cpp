// The engine settings file, read into the initialised managers of a
// headless engine: sections naming managers or nodes, keys naming their
// attributes, values of every attribute type. The first byte chooses the
// load flag; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyManagerBase.h"
#include "engine/shell/QySettingsFile.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ThrowingFatalReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  SetThrowingFuzzReporter();
  try {
    HeadlessEngine engine;
    MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
    QySettingsFile::Load(&file, data[0] & 1);
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  // A section for every manager the engine starts, with values of the
  // common attribute forms.
  std::string managers = "\x01";
  {
    HeadlessEngine engine;
    for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
      if (!m->GetName()) continue;
      managers += std::string("[") + m->GetName() + "] ; the manager\n";
      managers += "Enabled=1\nScale=2.5\nColour=1 0.5 0.25 1\nName=text\nFlags=0000000f\n";
    }
  }
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"managers", FuzzBytes(managers)});
  seeds.push_back(
      {"forms", FuzzBytes(std::string(1, '\0') +
                          "[ Qy ROS\tManager ]\n  Camera Move Speed\t=  2 . 5 \n"
                          "[QyROS\nManager]\nA=1=2\nNoEquals\n=2\nB=\n; comment\n/ two\n\\ three\n"
                          "[lamp]\nLevel=00000007\n[Nobody]\nA=1\n[QyROSManager\nA=1\n")});
  return seeds;
}
