#pragma once
// The framework's renderer over the engine.

/// The renderer the platform creates during its start-up and deletes at its
/// end. Creating it builds the framework's global identity matrix.
class XQRendererQy {
 public:
  XQRendererQy();
  virtual ~XQRendererQy() = default;
  XQRendererQy(const XQRendererQy&) = delete;
  XQRendererQy& operator=(const XQRendererQy&) = delete;
};
