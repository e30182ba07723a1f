// The centrifuge's configuration file: the input is the file's text. A read
// that takes it gives names of 1 to 255 bytes without control characters
// and finite presets whose fields of view lie inside (0, 180), which the
// effect accepts; written again, it reads back the same. A refused read
// says why and leaves the configuration as it was. Nothing may be read
// outside the input, and no fatal report made.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/effects/QySgJovCentrifugeConfigFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/CentrifugeConfigWriter.h"

namespace {

bool CentrifugeNameIsPlain(const std::string& name) {
  if (name.empty() || name.size() > QySgJovCentrifugeConfigFile::kMaxNameBytes) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool SameCentrifugeConfig(const QyJovCentrifugeConfig& a, const QyJovCentrifugeConfig& b) {
  if (a.m_strEntity != b.m_strEntity || a.m_astrAreas != b.m_astrAreas) return false;
  for (std::uint32_t n = 0; n < QyJovCentrifugeConfig::PRESETS; ++n) {
    const QyJovCentrifugePreset& p = a.m_aPresets[n];
    const QyJovCentrifugePreset& q = b.m_aPresets[n];
    if (p.m_fHorizFov != q.m_fHorizFov || p.m_fVertFov != q.m_fVertFov) return false;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        if (p.m_mPlacement.m[row][column] != q.m_mPlacement.m[row][column]) return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader makes no fatal report: one escapes as a failure.
  SetThrowingFuzzReporter();
  const std::vector<std::uint8_t> bytes(data, data + size);
  const QyJovCentrifugeConfig before = CentrifugeConfigWriter::Example();
  QyJovCentrifugeConfig config = before;
  std::string error;
  if (!QySgJovCentrifugeConfigFile::Read(bytes.data(), bytes.size(), config, error)) {
    FuzzCheck(!error.empty());
    FuzzCheck(SameCentrifugeConfig(config, before));
    return 0;
  }
  FuzzCheck(CentrifugeNameIsPlain(config.m_strEntity));
  for (const std::string& area : config.m_astrAreas) FuzzCheck(CentrifugeNameIsPlain(area));
  for (const QyJovCentrifugePreset& preset : config.m_aPresets) {
    FuzzCheck(preset.m_fHorizFov > 0.0f && preset.m_fHorizFov < 180.0f);
    FuzzCheck(preset.m_fVertFov > 0.0f && preset.m_fVertFov < 180.0f);
  }
  FuzzCheck(QySgJovCentrifuge::SetConfiguration(config));
  QySgJovCentrifuge::ClearConfiguration();
  const std::vector<std::uint8_t> again = CentrifugeConfigWriter(config).Bytes("\r\n");
  QyJovCentrifugeConfig reread;
  FuzzCheck(QySgJovCentrifugeConfigFile::Read(again.data(), again.size(), reread, error));
  FuzzCheck(SameCentrifugeConfig(reread, config));
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const CentrifugeConfigWriter writer(CentrifugeConfigWriter::Example());
  std::vector<std::string> lines = writer.Lines();
  std::string commented = "\xEF\xBB\xBF; the centrifuge\r\n\r\n";
  for (std::size_t i = lines.size(); i-- > 0;) commented += "\t" + lines[i] + " \r";
  std::string twice = writer.Text() + lines[7] + "\n";
  lines[12] = "preset8 = 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 nan 1e39";
  std::string damaged;
  for (const std::string& line : lines) damaged += line + "\n";
  return {
      {"example", writer.Bytes()},
      {"example_crlf", writer.Bytes("\r\n")},
      {"commented_reversed", FuzzBytes(commented)},
      {"key_twice", FuzzBytes(twice)},
      {"bad_numbers", FuzzBytes(damaged)},
      {"no_presets", FuzzBytes("entity=a\narea1=b\narea2=c\narea3=d\n")},
  };
}
