#pragma once
// What the GUI's data manager needs around it in a test: GUI files from
// memory, a framework platform whose loader hands out sized textures, and a
// log recorder.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/DataManager.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"
#include "xq/graphics/XQTexture.h"
#include "xq/objectmanager/XQLoaderQy.h"

/// A framework texture of a given size, with no engine texture behind it.
class SizedTexture : public XQTexture {
 public:
  SizedTexture(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) {}
  std::int32_t GetWidth() const override { return m_width; }
  std::int32_t GetHeight() const override { return m_height; }
  std::int32_t GetSize() const override { return m_width * m_height; }

 private:
  std::int32_t m_width;
  std::int32_t m_height;
};

/// A loader that logs every texture load as "<directory><file>" and answers
/// a `SizedTexture` of the size given for that path, or an empty framework
/// texture (no engine texture) for any other.
class SizedTextureLoader : public XQLoaderQy {
 public:
  XQTexture* LoadTexture(const char* file, const char* name) override;

  std::map<std::string, std::pair<std::int32_t, std::int32_t>> sizes;
  std::vector<std::string> loads;
};

/// A platform whose loader is a `SizedTextureLoader`.
class SizedTexturePlatform : public FakeXQPlatform {
 public:
  SizedTexturePlatform();
  SizedTextureLoader& Loader() { return *m_pLoader; }

 private:
  SizedTextureLoader* m_pLoader;
};

/// A data manager searching "ui\UIData\" then "ui\more\" (root "ui\", folders
/// "UIData\" and "more\"), over files added by the test.
class GuiTextureWorld {
 public:
  GuiTextureWorld();
  ~GuiTextureWorld();

  /// A package texture "<folder><name>.qpc" of that size: its file exists
  /// and the loader answers it.
  void AddPackage(const std::string& folder, const std::string& name, std::int32_t width,
                  std::int32_t height);

  GuiLogRecorder log;
  MemoryGuiFiles files;
  SizedTexturePlatform platform;
  Gui::DataManager data;
};

/// ".tani" text: frames of (name, delay in ms or none), then LoopBack when
/// given (written after the frames).
struct TaniFrame {
  std::string name;
  std::optional<std::int32_t> delay;
};
std::string WriteTani(const std::vector<TaniFrame>& frames,
                      std::optional<std::int32_t> loopBack = std::nullopt);

/// ".comp" text: one Texture child per entry, each key written only when
/// given.
struct CompEntry {
  std::optional<std::string> name;
  std::optional<std::int32_t> x, y, w, h;
};
std::string WriteComp(const std::vector<CompEntry>& entries);
