// The settings store's text form: the input is a user's settings file. Every
// key the game uses is opened and read in each form; then one value is set,
// which rewrites the file. A rewritten file reads back with the value set
// and every line it did not understand kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TestPlatform.h"

namespace {

// Runs a settings store over arbitrary text in three passes that share one store, so the order
// matters. The read pass comes first, while the text is still the raw input. The write pass then
// sets two values under the second key and closes it. The last pass reopens that key and compares,
// so a rewrite that loses either value ends the process.
constexpr const char* kKeys[] = {
    "Software\\Corvane Software Ltd\\Calvorn - Thessary",
    "Software\\Corvane Software Ltd\\Calvorn - Thessary\\Video",
    "Software\\Corvane Software Ltd\\Calvorn - Thessary\\Sound",
};
// Each name is tried under each key, so absent values and reads in the wrong form, such as width
// as text, are covered too.
constexpr const char* kNames[] = {"Language", "SavedGames", "width", "vsync", "refresh", "ambx", "Master"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Nothing below catches the exception, so a fatal report on any input counts as a failure.
  SetThrowingFuzzReporter();
  TestSettingsStore store;
  // Passing the size keeps zero bytes in the text.
  store.SetText(platform::SettingsRoot::User, std::string(reinterpret_cast<const char*>(data), size));
  for (const char* path : kKeys) {
    std::unique_ptr<platform::SettingsKey> key =
        store.Open(platform::SettingsRoot::User, path, platform::SettingsAccess::Read);
    // Arbitrary text need not hold the key, so null is fine here, unlike after Create below.
    if (!key) continue;
    for (const char* name : kNames) {
      key->Get(name);
      key->GetU32(name);
      key->GetText(name);
    }
  }
  {
    // The scope destroys the writing key before the reopening below.
    std::unique_ptr<platform::SettingsKey> key =
        store.Open(platform::SettingsRoot::User, kKeys[1], platform::SettingsAccess::Create);
    FuzzCheck(key != nullptr);
    FuzzCheck(key->SetU32("width", 640));
    FuzzCheck(key->SetText("SavedGames", u"Saves"));
    FuzzCheck(key->Close());
  }
  std::unique_ptr<platform::SettingsKey> key =
      store.Open(platform::SettingsRoot::User, kKeys[1], platform::SettingsAccess::Read);
  FuzzCheck(key != nullptr);
  // The video seed starts with width 1024, so a stale value would fail here.
  FuzzCheck(key->GetU32("width") == 640u);
  FuzzCheck(key->GetText("SavedGames") == std::u16string(u"Saves"));
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  // Mixes valid values with edge cases: depth exceeds the 32-bit maximum of 4294967295, and the
  // byte 0xff is never valid UTF-8.
  const std::string video = SettingsTextWriter()
                                .Line("# settings")
                                .Key(kKeys[1])
                                .U32("width", 1024)
                                .U32("height", 768)
                                .U32("vsync", 4294967294u)
                                .U32("refresh", 32768)
                                .Line("aa=u32:0x10")
                                .Line("depth=u32:99999999999")
                                .Text("SavedGames", "Calvorn \\x0a \\\\ \xc3\xa9")
                                .Line("broken=text:\\q \xff")
                                .str();
  // Has no Video key, so the write pass must add one after the damaged lines.
  const std::string main = SettingsTextWriter()
                               .Key(kKeys[0])
                               .U32("Language", 7)
                               .Text("DefaultLanguage", "A")
                               .Line("")
                               .Key(kKeys[2])
                               .U32("Master", 80)
                               .Line("[unterminated")
                               .Line("no equals sign")
                               .str();
  return {{"video", FuzzBytes(video)}, {"main", FuzzBytes(main)}, {"crlf", FuzzBytes("[A]\r\nx=u32:1\r\n")}};
}
