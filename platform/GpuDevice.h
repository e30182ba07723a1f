#pragma once
// The GPU device: one drawing device shaped like the immediate-mode devices
// the engine was written for. Handles name buffers, textures, surfaces and
// fences; 0 is none. Conventions are the engine's (row vectors, clip depth
// 0..1, packed ARGB colours, top-left origin, half-texel offsets): a backend
// converts them for its own API.
//
// One lock guards the device: code that may draw from more than one thread
// (the loading screen's drawing thread and the main thread) holds `Guard()`
// around each use. Once a second thread has taken it, each backend also
// takes it for each of its own calls, so that the main thread's loading
// (buffers made and filled while the loading screen draws) waits its turn.
// A backend whose drawing context belongs to one thread at a time hands it
// over with the lock.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Window;

/// Results of device calls.
enum class GpuResult : std::int32_t {
  Ok = 0,
  Failed,
  /// The device was lost; nothing draws until it is reset.
  DeviceLost,
  /// The device can be reset now.
  DeviceNotReset,
  /// A fence has not been reached yet.
  StillDrawing,
};

/// Surface and texture formats (the subset the engine uses).
enum class GpuFormat : std::uint32_t {
  Unknown = 0,
  A8R8G8B8,
  X8R8G8B8,
  A4R4G4B4,
  A1R5G5B5,
  R5G6B5,
  X1R5G5B5,
  Dxt1,
  Dxt3,
  Dxt5,
  D24S8,
};

/// Bytes per texel of an uncompressed format; 0 for block-compressed and
/// depth formats.
std::uint32_t GpuBytesPerTexel(GpuFormat format);
/// True for the block-compressed formats.
bool GpuIsBlockCompressed(GpuFormat format);
/// Bytes of one 4 x 4 block (8 for Dxt1, 16 for Dxt3 and Dxt5); 0 otherwise.
std::uint32_t GpuBlockBytes(GpuFormat format);

/// One display mode of the adapter.
struct GpuDisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t refreshRate = 0;
  GpuFormat format = GpuFormat::X8R8G8B8;
};

enum class GpuSwapEffect : std::uint32_t { Discard = 1, Copy = 3 };
enum class GpuVertexProcessing : std::uint32_t { Hardware, Mixed, Software };

/// Present-parameter flags.
enum : std::uint32_t {
  GPU_PRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1,
  GPU_PRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2,
};

/// How the device presents.
struct GpuPresentParameters {
  std::uint32_t backBufferWidth = 0;
  std::uint32_t backBufferHeight = 0;
  GpuFormat backBufferFormat = GpuFormat::A8R8G8B8;
  std::uint32_t backBufferCount = 1;
  /// 0 none, else 2 to 16 samples.
  std::uint32_t multisampleType = 0;
  GpuSwapEffect swapEffect = GpuSwapEffect::Copy;
  Window* window = nullptr;
  bool windowed = true;
  bool autoDepthStencil = true;
  GpuFormat depthStencilFormat = GpuFormat::D24S8;
  std::uint32_t flags = 0;
  std::uint32_t refreshRate = 0;
  /// Present waits for the vertical blank.
  bool vsync = false;
};

/// What the device can do.
struct GpuCaps {
  std::uint32_t maxTextureWidth = 0;
  std::uint32_t maxTextureHeight = 0;
  std::uint32_t maxStreams = 16;
  std::uint32_t maxTextureStages = 8;
  /// The gamma ramp can be calibrated.
  bool canCalibrateGamma = false;
  /// Block-compressed textures are sampled by the device itself.
  bool blockCompression = false;
  /// Texture sides must be powers of two.
  bool powerOfTwoTexturesOnly = false;
  /// Major versions of the shader models the device runs.
  std::uint32_t vertexShaderModel = 3;
  std::uint32_t pixelShaderModel = 3;
};

/// A viewport in pixels of the bound target, with its depth range.
struct GpuViewport {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float minZ = 0.0f;
  float maxZ = 1.0f;
  bool operator==(const GpuViewport&) const = default;
};

/// Clear flags.
enum : std::uint32_t {
  GPU_CLEAR_TARGET = 0x1,
  GPU_CLEAR_ZBUFFER = 0x2,
  GPU_CLEAR_STENCIL = 0x4,
};

/// Where a resource lives.
enum class GpuPool : std::uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

/// Usage flags of buffers and textures.
enum : std::uint32_t {
  GPU_USAGE_RENDERTARGET = 0x1,
  GPU_USAGE_WRITEONLY = 0x8,
  GPU_USAGE_DYNAMIC = 0x200,
  GPU_USAGE_AUTOGENMIPMAP = 0x400,
};

/// Lock flags.
enum : std::uint32_t {
  GPU_LOCK_READONLY = 0x10,
  GPU_LOCK_DISCARD = 0x2000,
};

/// Primitive types of an indexed draw (the device numbering).
enum class GpuPrimitiveType : std::uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

/// The texture kinds the engine makes.
enum class GpuTextureKind : std::uint32_t {
  /// Sampled only; kept by the device across resets.
  Managed,
  /// Drawn into; lost at a reset.
  RenderTarget,
  /// Rewritten often by the processor; lost at a reset.
  Dynamic,
  /// In system memory: a read-back destination, never sampled.
  SystemMemory,
  /// Six square faces, drawn into.
  Cube,
};

/// A texture to create.
struct GpuTextureDesc {
  GpuTextureKind kind = GpuTextureKind::Managed;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  /// 0 gives the whole chain down to 1 x 1.
  std::uint32_t levels = 1;
  std::uint32_t usage = 0;
  GpuFormat format = GpuFormat::A8R8G8B8;
};

/// A locked level of a texture or surface.
struct GpuLockedRect {
  std::int32_t pitch = 0;
  void* bits = nullptr;
};

/// 256 entries per channel; an entry counts 255 per output level, so entry
/// i = i x 255 is the identity.
struct GpuGammaRamp {
  std::uint16_t red[256] = {};
  std::uint16_t green[256] = {};
  std::uint16_t blue[256] = {};
};

/// A picture read back from the device: rows top to bottom, 4 bytes per
/// pixel in memory order blue, green, red, alpha.
struct GpuPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  GpuFormat format = GpuFormat::Unknown;
  std::vector<std::uint8_t> bgra;
};

using GpuHandle = std::uint32_t;

// --- Generated shaders -------------------------------------------------------

/// Element types of a vertex declaration (the device numbering).
enum : std::uint8_t {
  GPU_DECLTYPE_FLOAT2 = 1,
  GPU_DECLTYPE_FLOAT3 = 2,
  GPU_DECLTYPE_FLOAT4 = 3,
  /// Packed ARGB, four bytes read as 0..1.
  GPU_DECLTYPE_COLOR = 4,
};

/// Element usages of a vertex declaration (the device numbering).
enum : std::uint8_t {
  GPU_DECLUSAGE_POSITION = 0,
  GPU_DECLUSAGE_BLENDWEIGHT = 1,
  GPU_DECLUSAGE_BLENDINDICES = 2,
  GPU_DECLUSAGE_NORMAL = 3,
  GPU_DECLUSAGE_TEXCOORD = 5,
  GPU_DECLUSAGE_COLOR = 10,
};

// Transformed vertices: drawn without a vertex shader, a declaration whose
// position (usage index 0) has four floats gives x, y, z and rhw as a
// transformed vertex format does: x and y in pixels of the bound target
// (pixel centres on whole coordinates, drawn only inside the viewport), z
// the depth itself, rhw one over w. Their colour (white without one) is
// multiplied by stage 0's texture when the declaration has texture
// coordinates (set 0); alpha blending, the alpha test and the depth and
// stencil states apply as to every draw.

/// One element of a vertex declaration: where an input of the vertex
/// program is read from.
struct GpuVertexElement {
  std::uint16_t stream = 0;
  std::uint16_t offset = 0;
  std::uint8_t type = GPU_DECLTYPE_FLOAT3;
  std::uint8_t method = 0;
  std::uint8_t usage = GPU_DECLUSAGE_POSITION;
  std::uint8_t usageIndex = 0;
  bool operator==(const GpuVertexElement&) const = default;
};

/// The two programmable stages.
enum class GpuShaderStage : std::uint32_t { Vertex, Pixel };

/// Render-state numbers the engine sets (the device numbering).
enum : std::uint32_t {
  GPU_RS_ZENABLE = 7,
  GPU_RS_FILLMODE = 8,
  GPU_RS_ZWRITEENABLE = 14,
  GPU_RS_ALPHATESTENABLE = 15,
  GPU_RS_SRCBLEND = 19,
  GPU_RS_DESTBLEND = 20,
  GPU_RS_CULLMODE = 22,
  GPU_RS_ZFUNC = 23,
  GPU_RS_ALPHAREF = 24,
  GPU_RS_ALPHAFUNC = 25,
  GPU_RS_DITHERENABLE = 26,
  GPU_RS_ALPHABLENDENABLE = 27,
  GPU_RS_STENCILENABLE = 52,
  GPU_RS_STENCILPASS = 55,
  GPU_RS_STENCILFUNC = 56,
  GPU_RS_STENCILREF = 57,
  GPU_RS_STENCILMASK = 58,
  GPU_RS_LIGHTING = 137,
  GPU_RS_COLORWRITEENABLE = 168,
  GPU_RS_BLENDOP = 171,
  GPU_RS_ANTIALIASEDLINEENABLE = 176,
};

/// Sampler-state numbers (the device numbering).
enum : std::uint32_t {
  GPU_SAMP_ADDRESSU = 1,
  GPU_SAMP_ADDRESSV = 2,
  GPU_SAMP_BORDERCOLOR = 4,
  GPU_SAMP_MAGFILTER = 5,
  GPU_SAMP_MINFILTER = 6,
  GPU_SAMP_MIPFILTER = 7,
  GPU_SAMP_MIPMAPLODBIAS = 8,
  GPU_SAMP_MAXANISOTROPY = 10,
};

/// Texture address modes, the values of GPU_SAMP_ADDRESSU and
/// GPU_SAMP_ADDRESSV (the device numbering). A stage whose mode is BORDER
/// reads its GPU_SAMP_BORDERCOLOR (packed ARGB) outside 0..1; the shadow
/// render targets are sampled this way, so that nothing is cast beyond them.
enum : std::uint32_t {
  GPU_TADDRESS_WRAP = 1,
  GPU_TADDRESS_MIRROR = 2,
  GPU_TADDRESS_CLAMP = 3,
  GPU_TADDRESS_BORDER = 4,
};

/// Texture-stage state numbers (the device numbering).
enum : std::uint32_t {
  GPU_TSS_COLOROP = 1,
  GPU_TSS_COLORARG1 = 2,
  GPU_TSS_COLORARG2 = 3,
  GPU_TSS_ALPHAOP = 4,
  GPU_TSS_ALPHAARG1 = 5,
  GPU_TSS_ALPHAARG2 = 6,
  GPU_TSS_TEXCOORDINDEX = 11,
  GPU_TSS_TEXTURETRANSFORMFLAGS = 24,
};

class GpuDevice;

/// The device's lock: recursive, and it tells the device when a thread takes
/// it first and lets it go last (`GpuDevice::OnLockTaken`,
/// `OnLockReleasing`), so that a backend can hand its context over.
class GpuDeviceMutex {
 public:
  explicit GpuDeviceMutex(GpuDevice& device) : device_(device) {}
  GpuDeviceMutex(const GpuDeviceMutex&) = delete;
  GpuDeviceMutex& operator=(const GpuDeviceMutex&) = delete;
  void lock();
  bool try_lock();
  void unlock();

 private:
  GpuDevice& device_;
  std::recursive_mutex mutex_;
  // How often the holding thread holds it (changed only by that thread).
  int depth_ = 0;
};

/// What `GpuDevice::Guard()` returns.
using GpuDeviceGuard = std::unique_lock<GpuDeviceMutex>;

/// The drawing device. Created through `Create` on a window; everything else
/// fails (or does nothing) before that. Buffers and textures stay valid
/// across a reset, except those of the default pool, which the caller
/// releases before and re-creates after it.
class GpuDevice {
 public:
  virtual ~GpuDevice() = default;

  /// The device's one lock.
  GpuDeviceGuard Guard() const { return GpuDeviceGuard(mutex_); }

  // --- Adapter --------------------------------------------------------------

  /// The display modes the adapter offers in `format`, in its order.
  virtual std::vector<GpuDisplayMode> AdapterModes(GpuFormat format) = 0;
  /// The adapter's current display mode.
  virtual GpuDisplayMode CurrentDisplayMode() = 0;
  /// Whether `samples` (2 to 16) can be used for `format`.
  virtual bool CheckMultisample(std::uint32_t samples, GpuFormat format, bool windowed) = 0;

  // --- Device ---------------------------------------------------------------

  /// Creates the device on `parameters.window`. Each call is one attempt.
  virtual GpuResult Create(GpuVertexProcessing processing, const GpuPresentParameters& parameters) = 0;
  virtual bool IsCreated() const = 0;
  virtual GpuResult GetCaps(GpuCaps& caps) = 0;
  /// Resets the device with new parameters; default-pool resources must be
  /// released first.
  virtual GpuResult Reset(const GpuPresentParameters& parameters) = 0;
  /// Ok, DeviceLost or DeviceNotReset.
  virtual GpuResult TestCooperativeLevel() = 0;
  /// Shows the back buffer; DeviceLost when the device was lost.
  virtual GpuResult Present() = 0;
  /// Releases the device and everything made on it.
  virtual void Destroy() = 0;
  /// The present parameters in force.
  virtual GpuPresentParameters PresentParameters() const = 0;

  // --- Fences ---------------------------------------------------------------

  virtual GpuHandle CreateFence() = 0;
  /// Marks the current point of the command stream.
  virtual void IssueFence(GpuHandle fence) = 0;
  /// Ok once the marked point was reached, StillDrawing before, DeviceLost
  /// when it never will be.
  virtual GpuResult PollFence(GpuHandle fence) = 0;
  virtual void ReleaseFence(GpuHandle fence) = 0;

  // --- Frame ----------------------------------------------------------------

  virtual GpuResult BeginScene() = 0;
  virtual GpuResult EndScene() = 0;
  /// Clears the viewport's part of the bound target and depth-stencil surface.
  /// All four colour channels, depth and stencil are cleared whatever the
  /// colour write mask and the depth and stencil write states, which the
  /// clear leaves as they were.
  virtual GpuResult Clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) = 0;
  virtual GpuResult SetViewport(const GpuViewport& viewport) = 0;
  virtual GpuViewport GetViewport() const = 0;

  // --- State ----------------------------------------------------------------

  virtual void SetRenderState(std::uint32_t state, std::uint32_t value) = 0;
  virtual void SetSamplerState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) = 0;
  virtual void SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) = 0;
  /// `count` float4 registers from `start` (256 registers).
  virtual GpuResult SetVertexShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) = 0;
  virtual GpuResult SetPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) = 0;
  virtual void SetVertexDeclaration(GpuHandle declaration) = 0;
  virtual void SetVertexShader(GpuHandle shader) = 0;
  virtual void SetPixelShader(GpuHandle shader) = 0;
  virtual void SetGammaRamp(const GpuGammaRamp& ramp, bool calibrate) = 0;

  // --- Generated shaders ------------------------------------------------------

  /// Makes a vertex declaration of `count` elements (none to 16); 0 when
  /// the elements are refused.
  virtual GpuHandle CreateVertexDeclaration(const GpuVertexElement* elements, std::uint32_t count) = 0;
  virtual void ReleaseVertexDeclaration(GpuHandle declaration) = 0;
  /// The shader-model label the device prefers for `stage` ("vs_3_0").
  virtual const char* PreferredShaderProfile(GpuShaderStage stage) const = 0;
  /// Compiles HLSL text (Direct3D 9 style) with `entryPoint` for `stage`
  /// under the shader-model label `profile` and makes the shader; 0 with
  /// the compiler's messages in `errors` when it fails.
  virtual GpuHandle CreateShader(GpuShaderStage stage, const char* text, const char* entryPoint,
                                 const char* profile, std::string& errors) = 0;
  virtual void ReleaseShader(GpuHandle shader) = 0;

  // --- Buffers --------------------------------------------------------------

  virtual GpuHandle CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) = 0;
  /// 16-bit indices.
  virtual GpuHandle CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) = 0;
  /// `size` bytes from `offset` (size 0: to the end); null when the range
  /// goes beyond the buffer or the lock fails.
  virtual void* LockBuffer(GpuHandle buffer, std::uint32_t offset, std::uint32_t size,
                           std::uint32_t flags) = 0;
  virtual void UnlockBuffer(GpuHandle buffer) = 0;
  virtual void ReleaseBuffer(GpuHandle buffer) = 0;
  virtual void SetStreamSource(std::uint32_t stream, GpuHandle buffer, std::uint32_t offset,
                               std::uint32_t stride) = 0;
  virtual void SetIndices(GpuHandle buffer) = 0;
  virtual GpuResult DrawIndexedPrimitive(GpuPrimitiveType type, std::int32_t baseVertex,
                                         std::uint32_t minIndex, std::uint32_t vertexCount,
                                         std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;

  // --- Textures and targets -------------------------------------------------

  virtual GpuHandle CreateTexture(const GpuTextureDesc& desc) = 0;
  /// Locks one level (of one face for cube textures).
  virtual GpuResult LockTexture(GpuHandle texture, std::uint32_t face, std::uint32_t level,
                                std::uint32_t flags, GpuLockedRect& locked) = 0;
  virtual void UnlockTexture(GpuHandle texture, std::uint32_t face, std::uint32_t level) = 0;
  virtual void ReleaseTexture(GpuHandle texture) = 0;
  virtual void SetTexture(std::uint32_t stage, GpuHandle texture) = 0;
  /// Binds level 0 (of `face`) of a render-target texture as render target
  /// 0; texture 0 binds the back buffer again.
  virtual GpuResult SetRenderTarget(GpuHandle texture, std::uint32_t face) = 0;
  /// The bound render target (0 for the back buffer).
  virtual GpuHandle GetRenderTarget() const = 0;
  /// A depth-stencil surface of its own (not multisampled).
  virtual GpuHandle CreateDepthStencil(std::uint32_t width, std::uint32_t height) = 0;
  /// The back buffer's automatic depth-stencil surface.
  virtual GpuHandle BackBufferDepthStencil() const = 0;
  /// Binds a depth-stencil surface (0 none).
  virtual void SetDepthStencil(GpuHandle surface) = 0;
  virtual GpuHandle GetDepthStencil() const = 0;
  virtual void ReleaseDepthStencil(GpuHandle surface) = 0;
  /// Copies level 0 of a render-target texture into level 0 of a
  /// system-memory texture of the same size.
  virtual GpuResult GetRenderTargetData(GpuHandle target, GpuHandle destination) = 0;
  /// The back buffer's pixels, rows top to bottom.
  virtual GpuResult ReadBackBuffer(GpuPicture& picture) = 0;

  // --- Screen rectangles and copies ------------------------------------------

  /// Draws `primitiveCount` primitives of `type` from vertices in the
  /// caller's memory, `stride` bytes apart, read through stream 0 of the
  /// bound declaration with the bound shaders, textures and states. The
  /// vertices are copied before the call returns. Stream 0 is left unbound
  /// afterwards. Failed for a stride of 0 or no vertices.
  virtual GpuResult DrawPrimitiveFromMemory(GpuPrimitiveType type, std::uint32_t primitiveCount,
                                            const void* vertices, std::uint32_t stride) = 0;
  /// Copies the whole of `source` onto the whole of `destination`,
  /// stretched without filtering (the nearest texel). Each is level 0 of a
  /// render-target texture, or 0 for the back buffer. The picture keeps its
  /// orientation (top row onto top row).
  virtual GpuResult StretchCopy(GpuHandle source, GpuHandle destination) = 0;

  // --- The device window ----------------------------------------------------

  /// Gives the device window the frame of full-screen presentation (no
  /// frame, above every other window) or of a normal overlapped window.
  virtual void SetWindowFullScreenStyle(bool fullScreen) = 0;

 protected:
  // The lock's hand-over points: a thread has taken the lock (not holding
  // it before), and the thread holding it is about to let it go for the
  // last time. Nothing to do for a device usable from any thread.
  virtual void OnLockTaken() {}
  virtual void OnLockReleasing() {}

 private:
  friend class GpuDeviceMutex;
  mutable GpuDeviceMutex mutex_{*this};
};

/// Bytes per row of `width` texels of `format` (blocks of 4 rows for the
/// block-compressed formats).
std::uint32_t GpuRowBytes(GpuFormat format, std::uint32_t width);
/// Rows of a level of `height` texels (block rows for compressed formats).
std::uint32_t GpuRowCount(GpuFormat format, std::uint32_t height);

}  // namespace platform
