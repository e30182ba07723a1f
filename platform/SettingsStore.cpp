/*
 * Builds the typed reads of a settings key on its virtual Get, so that the backends share one
 * conversion.
 */
#include "platform/SettingsStore.h"

namespace platform {

std::optional<std::uint32_t> SettingsKey::GetU32(std::string_view name) const {
  const std::optional<SettingsValue> value = Get(name);
  if (!value) return std::nullopt;
  if (value->type == SettingsValue::Type::U32) return value->number;
  // A text with its terminating zero, as the bytes a four-byte read takes.
  if ((value->text.size() + 1) * 2 > 4) return std::nullopt;
  std::uint32_t number = 0;
  // At most one unit passes the size check: u"A" gives 0x41, an empty text leaves 0, and u"AB"
  // needs (2 + 1) * 2 = 6 bytes.
  for (std::size_t i = 0; i < value->text.size(); ++i) {
    number |= static_cast<std::uint32_t>(value->text[i]) << (16 * i);
  }
  return number;
}

std::optional<std::u16string> SettingsKey::GetText(std::string_view name) const {
  std::optional<SettingsValue> value = Get(name);
  if (!value || value->type != SettingsValue::Type::Text) return std::nullopt;
  return std::move(value->text);
}

}  // namespace platform
