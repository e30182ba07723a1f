// Engine settings files against a plain baseline in the same run: parsing a
// settings text of about 100 KB (sections, entries, comments and blanks)
// - with QyParseSettings while no section names a target (the parse and the
//   lookup of each section among 12 managers),
// - with QyParseSettings while every entry sets a float or u32 attribute of
//   a manager (parse, lookup and attribute application),
// against a plain reader that splits the same text into std::string
// sections, keys and values. Before timing, both are checked to read the
// same number of entries, and the applied parse to set the values the plain
// reader read last.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyManagerBase.h"
#include "engine/shell/QySettingsFile.h"

namespace {

class BenchManager : public QyManagerBase {
 public:
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
  void RegisterAttributes(QyAttributeList* list, QyEditorMenu* /*menu*/) override {
    list->AddValue("CameraMoveSpeed", QY_DATATYPE_F32, &m_fSpeed);
    list->AddValue("Level", QY_DATATYPE_U32, &m_uiLevel);
  }
  float m_fSpeed = 1.0f;
  std::uint32_t m_uiLevel = 0;
};

// About 100 KB: 500 sections of 8 entries each, with comments and blanks.
std::string SettingsText(const char* section) {
  std::string text = "; graphics configuration\n\n";
  for (int s = 0; text.size() < 100 * 1024; ++s) {
    text.append("[").append(section).append("]   ; section ").append(std::to_string(s)).append("\n");
    for (int e = 0; e < 4; ++e) {
      const std::string digit = std::to_string(e);
      text.append("CameraMoveSpeed = ").append(digit).append(".25\n");
      text.append("  Level=0000002").append(digit).append("   / level of detail\n");
    }
    text.append("\n");
  }
  return text;
}

// The managers of a running engine, one of them the target "QyROSManager".
class Managers {
 public:
  Managers() {
    for (int i = 0; i < 11; ++i) {
      m_aOthers.push_back(std::make_unique<QyManagerBase>());
      m_aOthers.back()->SetName(("Manager" + std::to_string(i)).c_str());
    }
    auto* target = new BenchManager;
    BenchManager::StaticClassDesc()->RegisterManager("BenchManager", QyManagerBase::StaticClassDesc(),
                                                     QyClassId{QyMakeTag('B', 'N', 'C', 'H')}, nullptr, 200,
                                                     160, target);
    target->SetName("QyROSManager");
    m_pTarget = target;
  }
  ~Managers() { QyClassRegistry::Destroy(); }

  BenchManager* GetTarget() const { return m_pTarget; }

 private:
  std::vector<std::unique_ptr<QyManagerBase>> m_aOthers;
  BenchManager* m_pTarget = nullptr;
};

std::size_t PlainRead(const std::string& text, std::vector<std::string>& entries);

// The value of the last entry the plain reader read with this key.
std::string LastValue(const std::vector<std::string>& entries, const std::string& key) {
  std::string value;
  for (const std::string& entry : entries) {
    const std::size_t colon = entry.find(':');
    if (entry.compare(colon + 1, key.size() + 1, key + "=") == 0)
      value = entry.substr(colon + key.size() + 2);
  }
  return value;
}

// The parse completes as many entries as the plain reader reads; applied,
// it leaves the values the plain reader read last (u32 texts are hex).
void CheckSameEntries(const Managers& managers, const std::string& text, bool applied) {
  std::vector<std::string> entries;
  const std::size_t plain = PlainRead(text, entries);
  BenchCheckEqual(static_cast<std::size_t>(QyParseSettings(text.c_str())), plain, "entries read");
  if (!applied) return;
  BenchCheckEqual(managers.GetTarget()->m_fSpeed,
                  std::strtof(LastValue(entries, "CameraMoveSpeed").c_str(), nullptr), "speed set");
  BenchCheckEqual(static_cast<unsigned long>(managers.GetTarget()->m_uiLevel),
                  std::strtoul(LastValue(entries, "Level").c_str(), nullptr, 16), "level set");
}

void ParseSettingsWithoutTargets(benchmark::State& state) {
  Managers managers;
  const std::string text = SettingsText("Nobody Here");
  CheckSameEntries(managers, text, false);
  for (auto _ : state) benchmark::DoNotOptimize(QyParseSettings(text.c_str()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ParseSettingsApplied(benchmark::State& state) {
  Managers managers;
  const std::string text = SettingsText("QyROS Manager");
  CheckSameEntries(managers, text, true);
  for (auto _ : state) benchmark::DoNotOptimize(QyParseSettings(text.c_str()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A plain reader: lines split into section, key and value strings, blanks
// dropped, comments cut.
std::size_t PlainRead(const std::string& text, std::vector<std::string>& entries) {
  entries.clear();
  std::string section;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    for (std::size_t i = start; i < end; ++i) {
      const char c = text[i];
      if (c == ';' || c == '/' || c == '\\') break;
      if (c != ' ' && c != '\t') line += c;
    }
    start = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    entries.push_back(section + ":" + line.substr(0, equals) + "=" + line.substr(equals + 1));
  }
  return entries.size();
}

void PlainReaderBaseline(benchmark::State& state) {
  Managers managers;
  const std::string text = SettingsText("QyROS Manager");
  CheckSameEntries(managers, text, true);
  std::vector<std::string> entries;
  for (auto _ : state) benchmark::DoNotOptimize(PlainRead(text, entries));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(ParseSettingsWithoutTargets)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseSettingsApplied)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainReaderBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
