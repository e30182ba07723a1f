#pragma once
// The logic's debug command pipe, supplied by the platform.

/// A debug command pipe. The PC platform supplies none.
class XQCommandPipe {
 public:
  XQCommandPipe() = default;
  virtual ~XQCommandPipe() = default;
  XQCommandPipe(const XQCommandPipe&) = delete;
  XQCommandPipe& operator=(const XQCommandPipe&) = delete;
};
