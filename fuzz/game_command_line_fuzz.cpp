// The game's command-line settings: the input is the command-line text,
// read by the framework's command line and then into the game's settings
// and log-channel checks. A fatal report is a clean refusal. Inputs with
// '@' are skipped: command files are the framework's own target.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/QyFatal.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/app/ZORAppSettings.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('@') != std::string::npos || text.find('\0') != std::string::npos) return 0;
  FakeXQPlatform platform;
  SetThrowingFuzzReporter();
  try {
    XQCommandLine commandLine(&platform, text.c_str());
    ZORAppSettings settings;
    settings.ReadCommandLine(commandLine);
    ZORAppSettings::CheckLogSwitches(commandLine);
    FuzzCheck(settings.m_pipeNamePrefix.size() <= ZORAppSettings::kMaxPipeNamePrefix);
    FuzzCheck(settings.m_sfx <= 1 && settings.m_music <= 1 && settings.m_speech <= 1);
  } catch (const QyFatalException&) {
    // A refused switch.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"audio", FuzzBytes("-audio=off -music=on -sfx=on -speech=off")},
      {"startat", FuzzBytes("-startat=section:chapter:set -loadSaveGame=slot -mutexname=one")},
      {"prefix", FuzzBytes("-pipenameprefix=abcdefghijklmno -usecommandpipe=on -usecommandfile=on")},
      {"logs", FuzzBytes("-log-system=on -log-a_message=off -log-streaming=loud -headsUpMessages=on")},
      {"bad", FuzzBytes("-gui=yes -startat -sfx \"-startat=a b:c:d\"")},
  };
}
