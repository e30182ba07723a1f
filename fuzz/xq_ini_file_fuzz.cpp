// The ini file reader: the input is the file, written to a folder of the
// run's own. Every section it names is read back by that name and in other
// case, and a section count never exceeds the '[' in the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/containers/CellArray.h"
#include "xq/containers/XQString.h"
#include "xq/util/XQIniFile.h"

namespace {

constexpr std::uint32_t kMaxSections = 64;

const std::string& IniFilePath() {
  static TempDirectory folder;
  static const std::string path = folder.File("fuzz.ini");
  return path;
}

std::string Upper(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(IniFilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto brackets = static_cast<std::uint32_t>(std::count(data, data + size, '['));
  SetThrowingFuzzReporter();
  try {
    XQIniFile ini(IniFilePath().c_str());
    CellArray<XQString> names;
    const bool any = ini.GetSectionNames(names);
    FuzzCheck(any == (names.GetCount() > 0));
    FuzzCheck(names.GetCount() <= brackets);
    for (std::uint32_t i = 0; i < names.GetCount() && i < kMaxSections; ++i) {
      const char* name = names[i].GetText();
      FuzzCheck(name != nullptr);
      CellArray<XQIniFile::KeyValuePair> pairs;
      ini.GetSection(name, pairs);
      for (std::uint32_t p = 0; p < pairs.GetCount(); ++p) FuzzCheck(pairs[p].key.GetText() != nullptr);
      CellArray<XQIniFile::KeyValuePair> upper;
      ini.GetSection(Upper(name).c_str(), upper);
      FuzzCheck(upper.GetCount() == pairs.GetCount());
    }
    CellArray<XQIniFile::KeyValuePair> none;
    ini.GetSection("", none);
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"levels", FuzzBytes("orphan=ignored\r\n[Level_One]\r\nsection=chapter1\r\n;comment\r\nflag\r\n"
                           "  chapter = intro = a  \r\n\r\nset=\r\n[ Level_Two ]\n\tset=harbour\n[Empty]\r"
                           "[level_one]\nlater=never read\n")},
      {"sectionless", FuzzBytes("key=value\n; no section at all\n")},
      {"unclosed", FuzzBytes("[open\nk=v\n[]\n=\n[x]y]\nk")},
  };
}
