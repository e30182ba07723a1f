#pragma once
// The framework's platform: the one object through which the framework reaches
// the machine. Only the operations the framework uses so far are declared.

class XQFile;

/// The framework's platform services.
class XQPlatform {
 public:
  virtual ~XQPlatform() = default;

  /// A new, closed file object of this platform; the caller owns it.
  virtual XQFile* CreateFile() = 0;
};
