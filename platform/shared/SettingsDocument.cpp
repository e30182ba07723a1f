/*
 * Parses settings text into lines that keep their raw form beside what was understood, so an edit
 * touches single lines and the others go back as read. Opening a key loads and parses the root's
 * text, and the key object then works on its own copy: reads and writes go to that copy, and
 * writes are also listed. Close loads the text again, replays the list in order and saves only if
 * the result differs. Text values pass Unescape and then DecodeUtf8 on the way in, and
 * Utf16::ToUtf8 and then Escape on the way out.
 */
#include "platform/shared/SettingsDocument.h"

#include <utility>

#include "platform/shared/Utf16.h"

namespace platform {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal sizes are settled first, which keeps b[i] in range; bytes outside A to Z must match
// exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// True when `path` is `key` or a key below it.
bool IsSameOrBelow(std::string_view path, std::string_view key) {
  if (path.size() < key.size()) return false;
  if (!EqualsIgnoringCase(path.substr(0, key.size()), key)) return false;
  // The prefix must end at a separator: for the key "Soft\Game", "Soft\Game\Video" matches but
  // "Soft\Gamer" does not.
  return path.size() == key.size() || path[key.size()] == '\\';
}

// Takes digits only, so a sign, a space or trailing text makes the whole number unreadable.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short to switch the base and then fails as decimal at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps the 64-bit sum from overflowing, however many digits follow.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses Escape and gives nothing for a backslash that starts neither form. It works on bytes:
// "\x41" becomes 'A', and hexadecimal digits of either case are taken.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      i += 1;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Strict UTF-8 to UTF-16: overlong forms, surrogates, values past U+10FFFF
// and cut sequences are refused.
std::optional<std::u16string> DecodeUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    char32_t code = 0;
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      code = lead;
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      length = 2;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      length = 3;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      length = 4;
      minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    // Must come before the loop below, which reads length - 1 further bytes without checking the
    // end.
    if (text.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: the bytes C0 80 decode to 0, which is below the 0x80 a
    // two-byte form must reach.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
    // lower ten bits 0x200 give DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += length;
  }
  return out;
}

// A line break becomes "\x0a", so a value can't spill onto a second line. Bytes from 0x80 up pass
// unchanged, which leaves non-ASCII text readable in the file.
std::string Escape(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Refuses names that Parse would read back differently. An '=' would end the name early, and a
// leading '[' could turn the line into a key: name "[a" with text "b]" would give "[a=text:b]".
bool SettingsDocument::IsStorableName(std::string_view name) {
  if (name.empty() || name[0] == '[' || name[0] == '#' || name[0] == ';') return false;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '=' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Empty path parts are refused too, whether at either end or between two backslashes.
bool SettingsDocument::IsStorablePath(std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.back() == '\\') return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(path[i]);
    if (path[i] == ']' || byte < 0x20 || byte == 0x7F) return false;
    if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') return false;
  }
  return true;
}

// Walks the text line by line and remembers the key last opened. Value lines before the first key
// stay of kind Other, as do lines with an unknown type prefix.
SettingsDocument SettingsDocument::Parse(std::string_view text) {
  SettingsDocument document;
  std::string current;
  bool inKey = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    Line line;
    line.raw = std::string(text.substr(start, end - start));
    start = end + 1;

    std::string_view body = line.raw;
    // Only the view is trimmed; raw keeps the carriage return, so an untouched line is written
    // back with it.
    if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
      const std::string_view path = body.substr(1, body.size() - 2);
      if (IsStorablePath(path)) {
        line.kind = Kind::Key;
        line.key = std::string(path);
        current = line.key;
        inKey = true;
      }
    } else if (inKey) {
      const std::size_t equals = body.find('=');
      if (equals != std::string_view::npos && IsStorableName(body.substr(0, equals))) {
        const std::string_view rest = body.substr(equals + 1);
        std::optional<SettingsValue> value;
        bool known = false;
        if (rest.substr(0, 4) == "u32:") {
          known = true;
          if (std::optional<std::uint32_t> number = ParseNumber(rest.substr(4))) {
            value = SettingsValue{SettingsValue::Type::U32, *number, {}};
          }
        } else if (rest.substr(0, 5) == "text:") {
          known = true;
          if (std::optional<std::string> bytes = Unescape(rest.substr(5))) {
            if (std::optional<std::u16string> wide = DecodeUtf8(*bytes)) {
              value = SettingsValue{SettingsValue::Type::Text, 0, std::move(*wide)};
            }
          }
        }
        // A known prefix with unreadable content still becomes a value line, with an empty value.
        // That lets Set find and replace it instead of adding a second line.
        if (known) {
          line.kind = Kind::Value;
          line.key = current;
          line.name = std::string(body.substr(0, equals));
          line.value = std::move(value);
        }
      }
    }
    document.lines_.push_back(std::move(line));
  }
  return document;
}

// Writes raw alone, so whoever changes a line's value must render raw again as well.
std::string SettingsDocument::Serialise() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.raw;
    out += '\n';
  }
  return out;
}

// Numbers come out in decimal, so setting 16 over "0x10" writes "u32:16".
std::string SettingsDocument::Render(std::string_view name, const SettingsValue& value) {
  std::string out(name);
  if (value.type == SettingsValue::Type::U32) {
    out += "=u32:" + std::to_string(value.number);
  } else {
    out += "=text:" + Escape(Utf16::ToUtf8(value.text));
  }
  return out;
}

bool SettingsDocument::HasKey(std::string_view path) const {
  for (const Line& line : lines_) {
    if (line.kind == Kind::Key && IsSameOrBelow(line.key, path)) return true;
  }
  return false;
}

// Looks for the key's own line, unlike HasKey, which also accepts a key below it. A parent known
// only through its child therefore gets a line here.
void SettingsDocument::CreateKey(std::string_view path) {
  for (const Line& line : lines_) {
    if (line.kind == Kind::Key && EqualsIgnoringCase(line.key, path)) return;
  }
  if (lines_.empty()) {
    Line header;
    header.raw =
        "# Settings: a line [key path] opens a key; name=u32:number and name=text:UTF-8 text lines below it "
        "are its "
        "values.";
    lines_.push_back(std::move(header));
  }
  Line line;
  line.kind = Kind::Key;
  line.key = std::string(path);
  line.raw = "[" + line.key + "]";
  lines_.push_back(std::move(line));
}

// The first matching line decides: if it is unreadable the result is empty, even when a later
// duplicate could be read.
std::optional<SettingsValue> SettingsDocument::Get(std::string_view path, std::string_view name) const {
  for (const Line& line : lines_) {
    if (line.kind == Kind::Value && EqualsIgnoringCase(line.key, path) &&
        EqualsIgnoringCase(line.name, name)) {
      return line.value;
    }
  }
  return std::nullopt;
}

void SettingsDocument::Set(std::string_view path, std::string_view name, const SettingsValue& value) {
  for (Line& line : lines_) {
    if (line.kind == Kind::Value && EqualsIgnoringCase(line.key, path) &&
        EqualsIgnoringCase(line.name, name)) {
      line.value = value;
      // Uses the name as spelled in the file, so setting "WIDTH" over "width" keeps "width".
      line.raw = Render(line.name, value);
      return;
    }
  }
  // Guarantees that the search below finds a key line to insert after.
  CreateKey(path);
  // After the last line that belongs to the key's last line block.
  std::size_t at = lines_.size();
  // Runs on after a match so that the last block of a repeated key wins. With [A], a value, a
  // blank line and [B], the position first reaches 3, then steps back to 2, ahead of the blank.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Key && EqualsIgnoringCase(lines_[i].key, path)) {
      at = i + 1;
      while (at < lines_.size() && lines_[at].kind != Kind::Key) ++at;
      // Keep blank lines that separate keys after the new value.
      while (at > i + 1 && lines_[at - 1].kind == Kind::Other && lines_[at - 1].raw.empty()) --at;
    }
  }
  Line line;
  line.kind = Kind::Value;
  line.key = std::string(path);
  line.name = std::string(name);
  line.value = value;
  line.raw = Render(name, value);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

namespace {

// One open key, holding a copy of the document taken at opening. Get sees this key's own writes
// but not those other keys store meanwhile. The store is held by reference and must outlive the
// key.
class DocumentSettingsKey final : public SettingsKey {
 public:
  DocumentSettingsKey(DocumentSettingsStore& store, SettingsRoot root, std::string path,
                      SettingsAccess access, SettingsDocument document, bool create)
      : store_(store),
        root_(root),
        path_(std::move(path)),
        access_(access),
        document_(std::move(document)),
        create_(create) {}
  // Stores pending changes if the caller never closed the key; the outcome is then lost, so call
  // Close to learn of a failed save.
  ~DocumentSettingsKey() override { Close(); }

  std::optional<SettingsValue> Get(std::string_view name) const override {
    return document_.Get(path_, name);
  }

  bool SetU32(std::string_view name, std::uint32_t value) override {
    return Set(name, SettingsValue{SettingsValue::Type::U32, value, {}});
  }
  bool SetText(std::string_view name, std::u16string_view value) override {
    return Set(name, SettingsValue{SettingsValue::Type::Text, 0, std::u16string(value)});
  }

  bool Close() override {
    // A repeated call returns the first outcome and stores nothing again, even after a failure.
    if (closed_) return result_;
    closed_ = true;
    if (!create_ && changes_.empty()) return result_ = true;
    // The changes go onto the text as it is now.
    std::optional<std::string> text = store_.Load(root_);
    if (!text) return result_ = false;
    SettingsDocument now = SettingsDocument::Parse(*text);
    // A key that existed at opening but has since vanished counts as a failure and is not brought
    // back.
    if (!create_ && !now.HasKey(path_)) return result_ = false;
    now.CreateKey(path_);
    // Replayed in the order they were made, so the last of several writes to one name stays.
    for (const auto& [name, value] : changes_) now.Set(path_, name, value);
    const std::string updated = now.Serialise();
    if (updated == *text) return result_ = true;
    return result_ = store_.Save(root_, updated);
  }

 private:
  // True means only that the change was recorded; whether it reached the store shows in Close.
  bool Set(std::string_view name, SettingsValue value) {
    if (closed_ || access_ == SettingsAccess::Read || !SettingsDocument::IsStorableName(name)) return false;
    document_.Set(path_, name, value);
    changes_.emplace_back(std::string(name), std::move(value));
    return true;
  }

  DocumentSettingsStore& store_;
  SettingsRoot root_;
  std::string path_;
  SettingsAccess access_;
  SettingsDocument document_;
  // A created key is stored on close even without values.
  bool create_;
  std::vector<std::pair<std::string, SettingsValue>> changes_;
  bool closed_ = false;
  bool result_ = true;
};

}  // namespace

// Returns null for a path that can't be stored, a write to a read-only root, an unreadable text,
// or a missing key unless access is Create.
std::unique_ptr<SettingsKey> DocumentSettingsStore::Open(SettingsRoot root, std::string_view path,
                                                         SettingsAccess access) {
  if (!SettingsDocument::IsStorablePath(path)) return nullptr;
  if (access != SettingsAccess::Read && !IsWritable(root)) return nullptr;
  std::optional<std::string> text = Load(root);
  if (!text) return nullptr;
  SettingsDocument document = SettingsDocument::Parse(*text);
  const bool exists = document.HasKey(path);
  if (!exists && access != SettingsAccess::Create) return nullptr;
  const bool create = !exists;
  // Adds the key to this copy only; the store is first written when the key closes.
  if (create) document.CreateKey(path);
  return std::make_unique<DocumentSettingsKey>(*this, root, std::string(path), access, std::move(document),
                                               create);
}

}  // namespace platform
