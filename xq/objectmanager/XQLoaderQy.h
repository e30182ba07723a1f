#pragma once
// The framework's loader of engine data.

/// The one loader, created by the platform at the end of its start-up and
/// deleted by the platform.
class XQLoaderQy {
 public:
  XQLoaderQy() = default;
  virtual ~XQLoaderQy() = default;
  XQLoaderQy(const XQLoaderQy&) = delete;
  XQLoaderQy& operator=(const XQLoaderQy&) = delete;
};
