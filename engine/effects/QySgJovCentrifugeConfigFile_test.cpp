/*
 * Checks the configuration reader against text built by CentrifugeConfigWriter, which supplies
 * both a valid example and its separate lines. The tests swap or drop single lines of that
 * example, so each refusal has one cause and a known line number. They cover the round trip,
 * malformed lines, bad preset numbers and the size limit. Refusals are matched on part of the
 * message, and the malformed-text cases also confirm that the configuration passed in is
 * unchanged.
 */
#include "engine/effects/QySgJovCentrifugeConfigFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/CentrifugeConfigWriter.h"

namespace {

// Reads `text` from a buffer of exactly its size.
bool ReadText(const std::string& text, QyJovCentrifugeConfig& config, std::string& error) {
  // The copy holds the text's bytes without a terminating NUL, so the reader has to rely on the
  // size alone.
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return QySgJovCentrifugeConfigFile::Read(bytes.data(), bytes.size(), config, error);
}

// Compares floats exactly, not within a tolerance, since written values must come back bit for
// bit. The trace names the preset that differs.
void ExpectSame(const QyJovCentrifugeConfig& got, const QyJovCentrifugeConfig& want) {
  EXPECT_EQ(got.m_strEntity, want.m_strEntity);
  EXPECT_EQ(got.m_astrAreas, want.m_astrAreas);
  for (std::uint32_t n = 0; n < QyJovCentrifugeConfig::PRESETS; ++n) {
    SCOPED_TRACE("preset " + std::to_string(n));
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column)
        EXPECT_EQ(got.m_aPresets[n].m_mPlacement.m[row][column],
                  want.m_aPresets[n].m_mPlacement.m[row][column]);
    }
    EXPECT_EQ(got.m_aPresets[n].m_fHorizFov, want.m_aPresets[n].m_fHorizFov);
    EXPECT_EQ(got.m_aPresets[n].m_fVertFov, want.m_aPresets[n].m_fVertFov);
  }
}

// The example's lines with line `index` replaced (or dropped when `line` is
// null), joined by line feeds.
std::string WithLine(std::size_t index, const char* line) {
  std::vector<std::string> lines = CentrifugeConfigWriter(CentrifugeConfigWriter::Example()).Lines();
  if (line) {
    lines[index] = line;
  } else {
    // Dropping a line moves the later ones up, so cases that use this expect a missing key and no
    // line number.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
  }
  std::string text;
  for (const std::string& each : lines) text += each + "\n";
  return text;
}

TEST(QySgJovCentrifugeConfigFileTest, ReadsWhatTheWriterWritesWhateverTheLineEnds) {
  QyJovCentrifugeConfig want = CentrifugeConfigWriter::Example();
  // Values that need every digit to come back.
  want.m_aPresets[3].m_mPlacement.m[0][1] = 0.1f;
  // The smallest normal float, negated; the next value, 179.999985f, is the largest float below
  // the excluded limit of 180.
  want.m_aPresets[3].m_mPlacement.m[2][2] = -1.17549435e-38f;
  want.m_aPresets[24].m_fVertFov = 179.999985f;
  const CentrifugeConfigWriter writer(want);
  for (const char* newline : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(newline[0] == '\n' ? "LF" : newline[1] ? "CR LF" : "CR");
    QyJovCentrifugeConfig got;
    std::string error;
    ASSERT_TRUE(ReadText(writer.Text(newline), got, error)) << error;
    ExpectSame(got, want);
  }

  // A byte-order mark, comments, empty lines, tabs, the settings in another
  // order and a last line without its end.
  std::vector<std::string> lines = writer.Lines();
  std::string text = "\xEF\xBB\xBF; the centrifuge\r\n\r\n  # cameras first\n";
  // Writes the settings from last to first, which shows that their order does not matter; the tabs
  // and blanks around each line must be trimmed.
  for (std::size_t i = lines.size(); i-- > 0;) text += "\t" + lines[i] + " \t\n";
  // Takes off the last line feed, so the text ends inside a line with a trailing blank and tab.
  text.pop_back();
  QyJovCentrifugeConfig got;
  std::string error;
  ASSERT_TRUE(ReadText(text, got, error)) << error;
  ExpectSame(got, want);
}

TEST(QySgJovCentrifugeConfigFileTest, RefusesMalformedTextAndKeepsTheConfiguration) {
  const std::string name255(255, 'n');
  const std::string name256 = "entity = " + std::string(256, 'n');
  // A complete preset value with one number more, to hit the check for a nineteenth number.
  const std::string nineteen = "preset5 = " + CentrifugeConfigWriter::PresetValue({}) + " 1";
  std::string nul = WithLine(1, "area1 = Hall");
  // The NUL is patched in afterwards because WithLine takes a C string, which would end at it. The
  // name becomes "Ha", NUL, "l".
  nul[nul.find("Hall") + 2] = '\0';
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "no entity"},
      {"comments only", "; nothing\n# here\n", "no entity"},
      {"no entity", WithLine(0, nullptr), "no entity"},
      {"no area 3", WithLine(3, nullptr), "no area3"},
      {"no last preset", WithLine(28, nullptr), "no preset24"},
      {"no equals sign", WithLine(0, "entity figure"), "line 1: no '='"},
      {"unknown key", WithLine(2, "aera2 = Pit"), "line 3: unknown key \"aera2\""},
      {"upper-case key", WithLine(0, "Entity = figure"), "unknown key"},
      {"preset 25", WithLine(28, "preset25 = 1"), "line 29: unknown key"},
      {"preset with a leading zero", WithLine(5, "preset01 = 1"), "unknown key"},
      {"preset without its number", WithLine(5, "preset = 1"), "unknown key"},
      {"a key given twice", WithLine(3, "area2 = Again"), "line 4: area2 given twice"},
      {"empty name", WithLine(1, "area1 ="), "line 2: an empty name"},
      {"blank name", WithLine(1, "area1 = \t "), "an empty name"},
      {"name too long", WithLine(0, name256.c_str()), "line 1: a name that is too long"},
      {"control character in a name", WithLine(1, "area1 = Ha\x01ll"), "a control character"},
      {"NUL in a name", nul, "a control character"},
      {"too few numbers", WithLine(4, "preset0 = 1 0 0 0"), "line 5: fewer than 18 numbers"},
      {"too many numbers", WithLine(9, nineteen.c_str()), "line 10: more than 18 numbers"},
      {"no numbers", WithLine(4, "preset0 ="), "fewer than 18 numbers"},
  };
  // Starts from a filled configuration, because a default one would hide a reader that clears its
  // output before failing.
  const QyJovCentrifugeConfig before = CentrifugeConfigWriter::Example();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QyJovCentrifugeConfig config = before;
    std::string error;
    EXPECT_FALSE(ReadText(c.text, config, error));
    // Looks for a part of the message, so a case can leave out the line number where it adds
    // nothing.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    ExpectSame(config, before);
  }
  // A name of the largest size is taken.
  QyJovCentrifugeConfig config;
  std::string error;
  EXPECT_TRUE(ReadText(WithLine(0, ("entity = " + name255).c_str()), config, error)) << error;
  EXPECT_EQ(config.m_strEntity, name255);
}

TEST(QySgJovCentrifugeConfigFileTest, RefusesPresetValuesThatAreNoFiniteNumbersOrNoFieldOfView) {
  // Preset 7's line with its value number `index` (0 to 17) replaced.
  const auto presetWith = [](std::size_t index, const std::string& number) {
    // A field of view of 1 degree is valid too, so with every other value at "1" the replaced one
    // alone can cause a refusal.
    std::vector<std::string> values(QySgJovCentrifugeConfigFile::kPresetValues, "1");
    values[index] = number;
    std::string line = "preset7 =";
    for (const std::string& value : values) line += " " + value;
    return WithLine(11, line.c_str());
  };
  // Three ways to fail: text not consumed to its end ("1e" stops after "1"), a value beyond
  // float's range ("1e39", also reported as no number), and a parsed number refused afterwards for
  // being infinite, NaN or outside the field of view's limits.
  const struct {
    std::size_t index;
    const char* number;
    const char* error;
  } refused[] = {
      {0, "x", "no number"},        {3, "1.5.2", "no number"},  {5, "+1", "no number"},
      {6, "1,5", "no number"},      {7, "0x10", "no number"},   {8, "1e", "no number"},
      {2, "nan", "not finite"},     {4, "-inf", "not finite"},  {15, "infinity", "not finite"},
      {9, "1e39", "no number"},     {16, "0", "field of view"}, {17, "-30", "field of view"},
      {16, "180", "field of view"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.number);
    QyJovCentrifugeConfig config;
    std::string error;
    EXPECT_FALSE(ReadText(presetWith(c.index, c.number), config, error));
    EXPECT_NE(error.find("line 12: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  const struct {
    std::size_t index;
    const char* number;
    float value;
  } taken[] = {{0, "-2.5", -2.5f}, {1, "1e3", 1000.0f}, {12, ".5", 0.5f}, {17, "179.9", 179.9f}};
  for (const auto& c : taken) {
    SCOPED_TRACE(c.number);
    QyJovCentrifugeConfig config;
    std::string error;
    ASSERT_TRUE(ReadText(presetWith(c.index, c.number), config, error)) << error;
    const QyJovCentrifugePreset& preset = config.m_aPresets[7];
    // Maps the value's index back to its field: 12 gives m[3][0], 16 and 17 the two fields of
    // view.
    const float got = c.index == 16   ? preset.m_fHorizFov
                      : c.index == 17 ? preset.m_fVertFov
                                      : preset.m_mPlacement.m[c.index / 4][c.index % 4];
    EXPECT_EQ(got, c.value);
  }
}

TEST(QySgJovCentrifugeConfigFileTest, AFileOfTheLargestSizeIsReadAndOneByteMoreIsRefused) {
  std::string text = CentrifugeConfigWriter(CentrifugeConfigWriter::Example()).Text();
  // Pads with one comment line: the semicolon and the blanks fill exactly what is left of the
  // 65536 bytes without adding a setting.
  text += ";" + std::string(QySgJovCentrifugeConfigFile::kMaxBytes - text.size() - 1, ' ');
  ASSERT_EQ(text.size(), QySgJovCentrifugeConfigFile::kMaxBytes);
  QyJovCentrifugeConfig config;
  std::string error;
  EXPECT_TRUE(ReadText(text, config, error)) << error;
  // The extra byte only lengthens the comment, so nothing but the size can cause the refusal.
  text += ' ';
  EXPECT_FALSE(ReadText(text, config, error));
  EXPECT_NE(error.find("larger than 65536 bytes"), std::string::npos) << error;
  // No bytes at all: nothing given.
  EXPECT_FALSE(QySgJovCentrifugeConfigFile::Read(nullptr, 0, config, error));
  // The whole message is compared: a missing key is found after the last line, so no line number
  // precedes it.
  EXPECT_EQ(error, "no entity");
}

}  // namespace
