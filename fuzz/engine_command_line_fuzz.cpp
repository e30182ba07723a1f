// The engine's command line: split into tokens, then read for the viewer
// switches by an application on a headless platform. No token is empty or
// longer than the line, the tokens together hold no more characters than
// it, and a switch whose parameter is missing is one of the table's.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/QyStringArray.h"
#include "engine/core/QyApp.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The command line as the program gets it: a C string.
  std::string line(reinterpret_cast<const char*>(data), size);
  line.resize(std::strlen(line.c_str()));
  SetThrowingFuzzReporter();
  try {
    QyStringArray tokens;
    QyApp::SplitCommandLine(line.c_str(), tokens);
    std::size_t total = 0;
    for (int i = 0; i < tokens.GetCount(); ++i) {
      const std::size_t length = std::strlen(tokens[i].GetText());
      FuzzCheck(length > 0 && length <= line.size());
      total += length;
    }
    FuzzCheck(total <= line.size());

    TestPlatform desktop;
    QyApp app;
    app.SetName("Fuzz");
    app.SetInstance(&desktop);
    const char* missing = app.ApplyViewerSwitches(tokens);
    if (missing) FuzzCheck(std::strcmp(missing, "-f") == 0 || std::strcmp(missing, "-r") == 0);
    FuzzCheck(app.GetViewerMode() <= 1);
    FuzzCheck(app.GetFileToView().GetLength() <= line.size());
    FuzzCheck(app.GetRValue().GetLength() <= line.size());
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"viewer", FuzzBytes("-viewer -f \"C:\\Data\\Scenes\\Hall\" -r 5")},
      {"missing", FuzzBytes("-viewer -F")},
      {"unknown", FuzzBytes("-viewerx -viewer -f -viewer")},
      {"blanks", FuzzBytes(" \t\n\v\f\r a\"b \"c d\" \"\" \"open")},
  };
}
