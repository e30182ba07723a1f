#pragma once
// The recording GPU device: buffers, textures and the back buffer in memory,
// every call written to a log, and faults a test switches on.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/GpuDevice.h"
#include "platform/headless/ManualClock.h"

namespace platform {

/// Operations whose failure a test can inject.
enum class GpuFault : std::uint32_t {
  CreateHardware,
  CreateMixed,
  CreateSoftware,
  Caps,
  Reset,
  /// The cooperative-level test reports the device lost.
  CooperativeLevel,
  /// Present reports the device lost.
  Present,
  Lock,
  Texture,
  Buffer,
  Count,
};

/// A device that draws nothing but keeps what it was given: clears reach the
/// back buffer and render-target textures (within the viewport), locks give
/// real memory, reads give it back. Each call appends one line to the log,
/// such as "SetRenderState(7,1)". Once a thread other than the one that
/// made it has taken the device lock (the loading screen's), each call of
/// the device holds the lock for itself, so that calls from both threads
/// take turns; until then the making thread's calls take no lock. The
/// accessors and settings a test adds take no lock: a test uses them while
/// no other thread uses the device.
class HeadlessGpuDevice final : public GpuDevice {
 public:
  HeadlessGpuDevice();
  ~HeadlessGpuDevice() override;

  // --- Test controls ----------------------------------------------------

  /// The calls so far, one line each.
  const std::vector<std::string>& calls() const { return calls_; }
  /// Number of logged calls that start with `prefix`.
  std::size_t CountCalls(const std::string& prefix) const;
  void ClearCalls() { calls_.clear(); }
  /// When cleared, calls and draws from memory are no longer kept.
  void SetKeepRecords(bool keep) { keepRecords_ = keep; }
  bool keepRecords() const { return keepRecords_; }
  /// The next `times` attempts of `fault`'s operation fail (-1: every one
  /// until cleared with 0).
  void FailNext(GpuFault fault, int times = 1);
  /// The display modes the adapter offers (format X8R8G8B8).
  void SetModes(std::vector<GpuDisplayMode> modes) { modes_ = std::move(modes); }
  void SetCurrentMode(const GpuDisplayMode& mode) { currentMode_ = mode; }
  /// Sample counts the adapter supports (windowed and full screen alike).
  void SetMultisampleTypes(std::vector<std::uint32_t> types) { multisample_ = std::move(types); }
  void SetCaps(const GpuCaps& caps) { caps_ = caps; }
  /// The device is lost: presents and the cooperative test report it until a
  /// reset succeeds.
  void LoseDevice() { lost_ = true; }
  /// Shader compiles whose entry point or profile equals `name` fail (an
  /// empty name clears the list).
  void FailShaderCompiles(const std::string& name);
  /// Whether compiles also convert the text to GLSL (on by default).
  void SetConvertShaders(bool convert) { convertShaders_ = convert; }
  /// Each present waits for the display's next refresh: `clock` moves on to
  /// the next whole multiple of `periodNanoseconds`. Null (the default):
  /// presents take no time.
  void SetRefreshClock(ManualClock* clock, std::uint64_t periodNanoseconds) {
    refreshClock_ = clock;
    refreshPeriod_ = periodNanoseconds;
  }

  // --- What the device holds --------------------------------------------

  std::uint32_t renderState(std::uint32_t state) const;
  std::uint32_t samplerState(std::uint32_t stage, std::uint32_t type) const;
  const float* vertexConstant(std::uint32_t reg) const { return &vsConstants_[(reg & 255) * 4]; }
  const float* pixelConstant(std::uint32_t reg) const { return &psConstants_[(reg & 255) * 4]; }
  const GpuGammaRamp& gammaRamp() const { return gamma_; }
  bool gammaCalibrated() const { return gammaCalibrate_; }
  std::uint32_t presentCount() const { return presents_; }
  GpuHandle streamSource(std::uint32_t stream) const { return stream < 16 ? streams_[stream] : 0; }
  GpuHandle texture(std::uint32_t stage) const { return stage < 8 ? textures_[stage] : 0; }
  /// Live buffers and textures (for leak checks).
  std::size_t liveBuffers() const { return buffers_.size(); }
  std::size_t liveTextures() const { return textureStore_.size(); }
  /// The back buffer's pixel at (x, y) as packed ARGB.
  std::uint32_t backBufferPixel(std::uint32_t x, std::uint32_t y) const;
  /// Fills the back buffer with one colour (packed ARGB).
  void FillBackBuffer(std::uint32_t argb);
  /// A live declaration's elements, or null.
  const std::vector<GpuVertexElement>* declaration(GpuHandle declaration) const;
  /// A live shader's GLSL (empty when compiles do not convert), or null.
  const std::string* shaderGlsl(GpuHandle shader) const;
  std::size_t liveShaders() const { return shaders_.size(); }
  std::size_t liveDeclarations() const { return declarations_.size(); }
  GpuHandle vertexShader() const { return vertexShader_; }
  /// One draw from the caller's memory: what it drew and the vertex bytes
  /// it was given.
  struct MemoryDraw {
    GpuPrimitiveType type = GpuPrimitiveType::TriangleList;
    std::uint32_t primitiveCount = 0;
    std::uint32_t stride = 0;
    std::uint32_t vertexCount = 0;
    std::vector<std::uint8_t> vertices;
    /// The target and colour write mask in force.
    GpuHandle target = 0;
    std::uint32_t colourWriteMask = 15;
  };
  const std::vector<MemoryDraw>& memoryDraws() const { return memoryDraws_; }
  void ClearMemoryDraws() { memoryDraws_.clear(); }
  /// A render-target texture's level-0 texel at (x, y) as packed ARGB (0 when
  /// there is none).
  std::uint32_t targetPixel(GpuHandle texture, std::uint32_t x, std::uint32_t y) const;
  GpuHandle pixelShader() const { return pixelShader_; }

  // --- GpuDevice ----------------------------------------------------------

  std::vector<GpuDisplayMode> AdapterModes(GpuFormat format) override;
  GpuDisplayMode CurrentDisplayMode() override;
  bool CheckMultisample(std::uint32_t samples, GpuFormat format, bool windowed) override;
  GpuResult Create(GpuVertexProcessing processing, const GpuPresentParameters& parameters) override;
  bool IsCreated() const override;
  GpuResult GetCaps(GpuCaps& caps) override;
  GpuResult Reset(const GpuPresentParameters& parameters) override;
  GpuResult TestCooperativeLevel() override;
  GpuResult Present() override;
  void Destroy() override;
  GpuPresentParameters PresentParameters() const override;
  GpuHandle CreateFence() override;
  void IssueFence(GpuHandle fence) override;
  GpuResult PollFence(GpuHandle fence) override;
  void ReleaseFence(GpuHandle fence) override;
  GpuResult BeginScene() override;
  GpuResult EndScene() override;
  GpuResult Clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) override;
  GpuResult SetViewport(const GpuViewport& viewport) override;
  GpuViewport GetViewport() const override;
  void SetRenderState(std::uint32_t state, std::uint32_t value) override;
  void SetSamplerState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) override;
  void SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) override;
  GpuResult SetVertexShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) override;
  GpuResult SetPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) override;
  void SetVertexDeclaration(GpuHandle declaration) override;
  void SetVertexShader(GpuHandle shader) override;
  void SetPixelShader(GpuHandle shader) override;
  void SetGammaRamp(const GpuGammaRamp& ramp, bool calibrate) override;
  GpuHandle CreateVertexDeclaration(const GpuVertexElement* elements, std::uint32_t count) override;
  void ReleaseVertexDeclaration(GpuHandle declaration) override;
  const char* PreferredShaderProfile(GpuShaderStage stage) const override;
  GpuHandle CreateShader(GpuShaderStage stage, const char* text, const char* entryPoint, const char* profile,
                         std::string& errors) override;
  void ReleaseShader(GpuHandle shader) override;
  GpuHandle CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) override;
  GpuHandle CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) override;
  void* LockBuffer(GpuHandle buffer, std::uint32_t offset, std::uint32_t size, std::uint32_t flags) override;
  void UnlockBuffer(GpuHandle buffer) override;
  void ReleaseBuffer(GpuHandle buffer) override;
  void SetStreamSource(std::uint32_t stream, GpuHandle buffer, std::uint32_t offset,
                       std::uint32_t stride) override;
  void SetIndices(GpuHandle buffer) override;
  GpuResult DrawIndexedPrimitive(GpuPrimitiveType type, std::int32_t baseVertex, std::uint32_t minIndex,
                                 std::uint32_t vertexCount, std::uint32_t startIndex,
                                 std::uint32_t primitiveCount) override;
  GpuHandle CreateTexture(const GpuTextureDesc& desc) override;
  GpuResult LockTexture(GpuHandle texture, std::uint32_t face, std::uint32_t level, std::uint32_t flags,
                        GpuLockedRect& locked) override;
  void UnlockTexture(GpuHandle texture, std::uint32_t face, std::uint32_t level) override;
  void ReleaseTexture(GpuHandle texture) override;
  void SetTexture(std::uint32_t stage, GpuHandle texture) override;
  GpuResult SetRenderTarget(GpuHandle texture, std::uint32_t face) override;
  GpuHandle GetRenderTarget() const override;
  GpuHandle CreateDepthStencil(std::uint32_t width, std::uint32_t height) override;
  GpuHandle BackBufferDepthStencil() const override;
  void SetDepthStencil(GpuHandle surface) override;
  GpuHandle GetDepthStencil() const override;
  void ReleaseDepthStencil(GpuHandle surface) override;
  GpuResult GetRenderTargetData(GpuHandle target, GpuHandle destination) override;
  GpuResult ReadBackBuffer(GpuPicture& picture) override;
  GpuResult DrawPrimitiveFromMemory(GpuPrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                                    std::uint32_t stride) override;
  /// Copies the texels with the nearest-texel rule.
  GpuResult StretchCopy(GpuHandle source, GpuHandle destination) override;
  void SetWindowFullScreenStyle(bool fullScreen) override;

 protected:
  void OnLockTaken() override;

 private:
  class CallScope;
  static constexpr GpuHandle kBackBufferDepth = 1;

  struct Buffer {
    std::vector<std::uint8_t> bytes;
    std::uint32_t usage = 0;
    GpuPool pool = GpuPool::Managed;
    bool index = false;
    bool locked = false;
  };
  struct Level {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pitch = 0;
    /// Bytes of one texel; 0 for block-compressed formats.
    std::uint32_t texelBytes = 0;
    std::vector<std::uint8_t> bytes;
    /// Whether the level holds every one of its texels as four bytes, so
    /// that clears, copies and reads can address them one by one.
    bool HoldsArgbTexels() const;
  };
  struct Texture {
    GpuTextureDesc desc;
    std::vector<Level> levels;  // faces x levels
    std::uint32_t levelCount = 1;
  };

  bool Fails(GpuFault fault);
  void Log(std::string line) {
    if (keepRecords_) calls_.push_back(std::move(line));
  }
  // A call's line, "name(v1,v2,...)", built only when records are kept.
  void Log(const char* name, std::initializer_list<long long> values);
  Level* TargetLevel();

  // The making thread's calls in progress without the lock, and whether
  // another thread has taken the lock: each is written before the other is
  // read, so a call that saw no other thread is over before that thread goes
  // on (CallScope in the source says how). Only the making thread writes the
  // count. processBarriers_: whether the kernel's process-wide barriers
  // order the handshake, so the making thread's calls need none of their own.
  const std::thread::id home_ = std::this_thread::get_id();
  mutable std::atomic<int> homeCalls_{0};
  std::atomic<bool> shared_{false};
  const bool processBarriers_;
  std::vector<std::string> calls_;
  bool keepRecords_ = true;
  int faults_[static_cast<std::size_t>(GpuFault::Count)] = {};
  std::vector<GpuDisplayMode> modes_;
  GpuDisplayMode currentMode_{1920, 1080, 60, GpuFormat::X8R8G8B8};
  std::vector<std::uint32_t> multisample_{2, 4};
  GpuCaps caps_;
  bool created_ = false;
  bool lost_ = false;
  GpuPresentParameters parameters_;
  std::vector<std::uint32_t> backBuffer_;  // packed ARGB
  // The last clear of the back buffer, not yet written into it: a frame
  // clears its whole window and the next frame's clear covers it again, so
  // the texels are filled only when something reads or writes them.
  struct PendingClear {
    bool pending = false;
    std::uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::uint32_t colour = 0;
    bool Covers(std::uint32_t x, std::uint32_t y) const {
      return pending && x >= x0 && x < x1 && y >= y0 && y < y1;
    }
  };
  PendingClear pendingClear_;
  // Writes the pending clear into `texels` (the back buffer or a copy).
  void ApplyPendingClear(std::vector<std::uint32_t>& texels) const;
  // Writes the pending clear into the back buffer and forgets it.
  void ResolvePendingClear();
  GpuViewport viewport_;
  std::map<std::uint32_t, std::uint32_t> renderStates_;
  std::uint32_t samplerStates_[8][16] = {};
  float vsConstants_[256 * 4] = {};
  float psConstants_[256 * 4] = {};
  GpuGammaRamp gamma_;
  bool gammaCalibrate_ = false;
  std::uint32_t presents_ = 0;
  ManualClock* refreshClock_ = nullptr;
  std::uint64_t refreshPeriod_ = 0;
  GpuHandle streams_[16] = {};
  GpuHandle textures_[8] = {};
  GpuHandle target_ = 0;
  std::uint32_t targetFace_ = 0;
  GpuHandle depthStencil_ = 0;
  std::map<GpuHandle, Buffer> buffers_;
  std::map<GpuHandle, Texture> textureStore_;
  std::map<GpuHandle, bool> depthSurfaces_;
  std::map<GpuHandle, bool> fences_;
  GpuHandle nextHandle_ = 2;
  // Generated shaders.
  std::map<GpuHandle, std::vector<GpuVertexElement>> declarations_;
  std::map<GpuHandle, std::string> shaders_;
  std::vector<std::string> failingShaderNames_;
  bool convertShaders_ = true;
  GpuHandle vertexShader_ = 0;
  GpuHandle pixelShader_ = 0;
  std::vector<MemoryDraw> memoryDraws_;
  // A picture's texels (back buffer or render target level 0) as packed
  // ARGB rows; false for anything else.
  bool ReadSurface(GpuHandle handle, std::vector<std::uint32_t>& texels, std::uint32_t& width,
                   std::uint32_t& height) const;
};

}  // namespace platform
