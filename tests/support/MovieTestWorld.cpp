/*
 * Builds the surroundings a movie player needs, with its files in an in-memory pack and its
 * textures on a headless device. The constructor hooks the device, the clock and a decoder opener
 * into shared places, and the destructor unhooks them. Each opened source is first copied to
 * lastSource, then goes to the test's opener or the platform's decoder. The pixel and size readers
 * go from a texture definition to its resource.
 */
#include "tests/support/MovieTestWorld.h"

#include <cstring>

#include "engine/core/QyDefNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"

MovieTestWorld::MovieTestWorld(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
  app.GetBasePath(1) = "C:\\Prep";
  PackWriter pack;
  // Names are stored under the base path set above, so "a.x" becomes "C:\Prep\a.x" in the pack.
  for (const auto& [name, bytes] : files) pack.Add("C:\\Prep\\" + name, bytes);
  packs.AddPack(QyString("movies"), new MemoryFile(pack.Build()));
  platform::GpuPresentParameters parameters;
  parameters.backBufferWidth = 4;
  parameters.backBufferHeight = 4;
  device.Create(platform::GpuVertexProcessing::Hardware, parameters);
  QyDeviceState::Get().SetDevice(&device);
  window.SetDeviceState(1, 0, true);
  QyMovieFile::SetClock(&clock);
  // The lambda captures this object, so the destructor must remove it before the members it uses
  // are gone.
  QyMovieFile::SetDecoderOpener([this](std::unique_ptr<platform::MovieSource> source,
                                       const platform::MovieOpenOptions& options,
                                       std::string* error) -> std::unique_ptr<platform::MovieDecoder> {
    lastSource.assign(static_cast<std::size_t>(source->Size()), 0);
    source->Seek(0);
    if (!lastSource.empty()) source->Read(lastSource.data(), static_cast<std::int64_t>(lastSource.size()));
    // Filling lastSource moved the position, so the source is rewound for the decoder to start at
    // the first byte.
    source->Seek(0);
    if (opener) return opener(*source);
    return platform::OpenMovieDecoder(std::move(source), options, error);
  });
}

MovieTestWorld::~MovieTestWorld() {
  QyMovieFile::SetDecoderOpener(nullptr);
  QyMovieFile::SetClock(nullptr);
  // The textures are torn down while the device is still set, and it is detached last.
  textures.PreShutdown();
  textures.DestroyDefNodes();
  QyDeviceState::Get().SetDevice(nullptr);
}

namespace {
QyResTexture* ResourceOf(QyNodeBase* texture) {
  // The casts yield null for a null node or one of another kind, so callers need only one check.
  auto* definition = dynamic_cast<QyDefNode*>(texture);
  return definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
}
}  // namespace

std::uint32_t MovieTestWorld::TexturePixel(QyNodeBase* texture, std::uint32_t x, std::uint32_t y) {
  QyResTexture* resource = ResourceOf(texture);
  std::int32_t pitch = 0;
  void* bits = nullptr;
  if (!resource || !resource->LockLevel0(pitch, bits)) return 0;
  std::uint32_t pixel = 0;
  // Rows lie `pitch` bytes apart and pixels 4: with a pitch of 32, pixel (3, 2) is read at byte
  // 76.
  std::memcpy(&pixel, static_cast<std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(y) * pitch + x * 4, 4);
  resource->UnlockLevel0();
  return pixel;
}

std::pair<std::uint32_t, std::uint32_t> MovieTestWorld::TextureSize(QyNodeBase* texture) {
  QyResTexture* resource = ResourceOf(texture);
  if (!resource) return {0, 0};
  return {resource->m_usWidth, resource->m_usHeight};
}
