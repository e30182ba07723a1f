#pragma once
// Engine settings files: sections named after managers or nodes, with
// key=value lines that set their attributes.

#include <cstdint>

#include "engine/common/QyString.h"

class QyFile;

/// An engine settings file, as the graphics configurations use them
/// ("system/compat.ini", then one of "data/low.ini", "data/medium.ini",
/// "data/high.ini" or "system/custom.ini"). The text:
///
///   [QyROSManager]          a section: the manager or node that the entries set
///   CameraMoveSpeed=2.5     an entry: attribute name and the attribute's text form
///   ; a comment             ';', '/' and '\' start comments to the end of the line
///
/// Blanks and tabs are dropped everywhere, inside names and values too. A
/// section line's text after ']' is ignored; a section name runs on over
/// line ends until ']'; a key runs on until '='. An entry is applied only
/// when the section, its key and its value are all non-empty: an entry whose
/// key or value part is empty is counted and skipped, as is an entry under
/// an empty section ("[]") or before the first section. A comment ends at
/// its line feed, which still ends the section line or value it stands
/// behind. The text ends at its first zero byte; an entry without a line
/// feed behind its value is dropped. Main thread only.
class QySettingsFile {
 public:
  /// Reads the whole open file and applies it: before anything is applied
  /// the window manager flushes its rendering and the shadow and
  /// post-process managers release their render targets (each made again
  /// on demand under the new settings); after it, with `flag` 1, the material
  /// manager drops its shaders; then the window manager skips its next
  /// present. Managers that do not exist are passed over. The caller keeps
  /// the file. Returns 1, or 0 (with nothing done) for a null file, a
  /// failed read or a file too large to hold in memory.
  static int Load(QyFile* file, std::uint32_t flag);
};

/// Parses a settings text and applies each complete entry through
/// `QyApplySetting`; returns the number of entries completed, applied or not.
/// Null reads as empty.
int QyParseSettings(const char* text);

/// Applies one entry: the target is the manager whose name equals `section`
/// ignoring the case of ASCII letters (an unnamed manager is "NoName"), else
/// the first node of that name (each manager in turn, its definitions before
/// its runtime nodes, names ignoring case); the entry goes to the target's
/// attribute application as a list with one group named after the target's
/// class, so only attributes its own class registered are reached. Returns
/// 1 when a target took the entry, 0 when there is none.
int QyApplySetting(const QyString& section, const QyString& key, const QyString& value);
