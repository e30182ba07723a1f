/*
 * Turns the text of a centrifuge configuration into its entity name, area names and camera
 * presets, or into one error message. Read walks the text line by line, maps each key to a slot
 * number, and lets that slot decide whether the value is checked as a name or parsed as a preset.
 * A flag per slot catches a repeated key at its line and a missing one after the last line. Values
 * gather in a local configuration that is copied out at the very end, so a refusal leaves the
 * caller's object as it was.
 */
#include "engine/effects/QySgJovCentrifugeConfigFile.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "engine/common/QyTrimBlanks.h"

namespace {

// The settings in one place: index 0 the entity, 1 to 3 the areas, 4 + n
// preset n.
constexpr std::size_t kAreaSlot = 1;
constexpr std::size_t kPresetSlot = 4;
constexpr std::size_t kSlots = kPresetSlot + QyJovCentrifugeConfig::PRESETS;

// The slot a key names, or kSlots for none.
std::size_t SlotOf(std::string_view key) {
  if (key == "entity") return 0;
  if (key == "area1") return kAreaSlot;
  if (key == "area2") return kAreaSlot + 1;
  if (key == "area3") return kAreaSlot + 2;
  constexpr std::string_view kPreset = "preset";
  if (key.substr(0, kPreset.size()) != kPreset) return kSlots;
  // The prefix matched, so the key has at least six characters and this substr cannot throw.
  const std::string_view digits = key.substr(kPreset.size());
  // One or two digits, no leading zero: "preset0" to "preset24".
  if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return kSlots;
  std::size_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return kSlots;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  // Two digits reach 99 at most, so n cannot overflow; "preset24" gives slot 28, while "preset25"
  // counts as unknown.
  return n < QyJovCentrifugeConfig::PRESETS ? kPresetSlot + n : kSlots;
}

// Quotes a key for an error message: cut to 32 bytes, with bytes outside printable ASCII shown as
// '?', so file content cannot break or flood the message.
std::string KeyText(std::string_view key) {
  std::string text;
  for (const char c : key.substr(0, 32)) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  return "\"" + text + (key.size() > 32 ? "...\"" : "\"");
}

// A name: 1 to kMaxNameBytes bytes, no control characters.
const char* CheckName(std::string_view value) {
  if (value.empty()) return "an empty name";
  if (value.size() > QySgJovCentrifugeConfigFile::kMaxNameBytes) return "a name that is too long";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "a control character in a name";
  }
  return nullptr;
}

// A preset: 18 finite decimal numbers, the fields of view inside (0, 180).
const char* ReadPreset(std::string_view value, QyJovCentrifugePreset& preset) {
  float numbers[QySgJovCentrifugeConfigFile::kPresetValues];
  std::size_t count = 0;
  while (!value.empty()) {
    std::size_t length = 0;
    while (length < value.size() && !QyIsBlank(value[length])) ++length;
    const std::string_view token = value.substr(0, length);
    value = QyTrimBlanks(value.substr(length));
    // Checked before the store, so a nineteenth token never writes past the array.
    if (count == QySgJovCentrifugeConfigFile::kPresetValues) return "more than 18 numbers in a preset";
    float number = 0.0f;
    // from_chars ignores the locale and takes no leading plus sign. It stops at the first
    // character that does not fit, hence the test on end: "1.5.2" stops after "1.5" and is
    // refused.
    const auto [end, failure] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (failure != std::errc() || end != token.data() + token.size())
      return "a preset value that is no number";
    // from_chars accepts "nan" and "inf" as numbers, so they have to be refused here.
    if (!std::isfinite(number)) return "a preset value that is not finite";
    numbers[count++] = number;
  }
  if (count < QySgJovCentrifugeConfigFile::kPresetValues) return "fewer than 18 numbers in a preset";
  for (const float fov : {numbers[16], numbers[17]}) {
    if (!(fov > 0.0f && fov < 180.0f)) return "a field of view outside 0 to 180 degrees";
  }
  for (int row = 0; row < 4; ++row) {
    // Number 12, for example, lands in m[3][0], the first value of the translation row.
    for (int column = 0; column < 4; ++column) preset.m_mPlacement.m[row][column] = numbers[row * 4 + column];
  }
  preset.m_fHorizFov = numbers[16];
  preset.m_fVertFov = numbers[17];
  return nullptr;
}

std::string SlotName(std::size_t slot) {
  if (slot == 0) return "entity";
  if (slot < kPresetSlot) return "area" + std::to_string(slot - kAreaSlot + 1);
  return "preset" + std::to_string(slot - kPresetSlot);
}

}  // namespace

bool QySgJovCentrifugeConfigFile::Read(const std::uint8_t* data, std::size_t size,
                                       QyJovCentrifugeConfig& config, std::string& error) {
  if (size > kMaxBytes) {
    error = "larger than " + std::to_string(kMaxBytes) + " bytes";
    return false;
  }
  std::string_view text;
  if (data && size != 0) text = std::string_view(reinterpret_cast<const char*>(data), size);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  QyJovCentrifugeConfig read;
  bool given[kSlots] = {};
  std::size_t line = 0;
  // Captures line by reference, so the message carries the number of the line being read; the
  // false it returns lets callers write return fail(...).
  const auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  while (!text.empty()) {
    ++line;
    std::size_t length = 0;
    while (length < text.size() && text[length] != '\n' && text[length] != '\r') ++length;
    const std::string_view whole = QyTrimBlanks(text.substr(0, length));
    std::size_t next = length;
    // A carriage return and the line feed after it are taken as one end, so line numbers stay
    // right. Without an end, next equals the text's size and the loop finishes.
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n' && (next == length || text[length] == '\r')) ++next;
    text.remove_prefix(next);

    if (whole.empty() || whole.front() == ';' || whole.front() == '#') continue;
    const std::size_t equals = whole.find('=');
    if (equals == std::string_view::npos) return fail("no '=' in the line");
    const std::string_view key = QyTrimBlanks(whole.substr(0, equals));
    // Splits at the first '=' only, so a name may itself contain '='.
    const std::string_view value = QyTrimBlanks(whole.substr(equals + 1));
    const std::size_t slot = SlotOf(key);
    if (slot == kSlots) return fail("unknown key " + KeyText(key));
    if (given[slot]) return fail(SlotName(slot) + " given twice");
    given[slot] = true;
    if (slot < kPresetSlot) {
      if (const char* why = CheckName(value)) return fail(why);
      std::string& name = slot == 0 ? read.m_strEntity : read.m_astrAreas[slot - kAreaSlot];
      name.assign(value.data(), value.size());
    } else if (const char* why = ReadPreset(value, read.m_aPresets[slot - kPresetSlot])) {
      return fail(why);
    }
  }
  // Reports the first gap in slot order, without a line number: an empty text gives "no entity".
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    if (!given[slot]) {
      error = "no " + SlotName(slot);
      return false;
    }
  }
  config = read;
  return true;
}
