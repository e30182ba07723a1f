#pragma once
// The GPU device over OpenGL 3.3 core (entry points through libepoxy).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/GpuDevice.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlGeneratedShaders.h"
#include "platform/gl/GlProgram.h"

namespace platform {

/// The OpenGL device. It converts the device conventions: every framebuffer
/// (the back buffer, render targets, cube faces) stores its top row first,
/// as uploaded textures do, so a drawn target samples the same way up as an
/// uploaded texture (v = 0 at the top) and viewports, clears and read-backs
/// need no flip; for that every vertex program negates clip y (front faces
/// wind counter-clockwise in GL's terms) and `Present` shows the picture
/// flipped. BGRA and packed formats are uploaded as such, block-compressed
/// textures go through S3TC where the driver offers it and are decoded on
/// the processor otherwise, a clear covers the viewport only, clip depth
/// 0..1 becomes GL's -1..1 and the half-pixel offset of pixel centres is
/// applied. GL devices are never lost.
///
/// The back buffer is a framebuffer of its own, multisampled when the
/// present parameters ask for it; `Present` resolves it, passes it through
/// the gamma ramp into the presented picture and shows that. Indexed draws
/// use one built-in program equivalent to the fixed pipeline's simplest
/// setting: positions (stream 0, three floats) through the row-vector
/// world-view-projection matrix in vertex registers c0-c3, the first stream
/// of stride 4 as packed colours (else white), the first stream of stride 8
/// as texture coordinates modulating the texture of stage 0. A draw with a
/// vertex and a pixel shader made by `CreateShader` bound uses their
/// program instead (see GlGeneratedShaders); a draw without a vertex shader
/// whose declaration has a four-float position uses the pretransformed
/// program (transformed vertices in pixels of the target).
/// The context follows the device lock: a thread taking the lock makes it
/// current and lets it go with the lock (the creating thread takes it back
/// at its next call). Calls made outside the lock by the creating thread
/// keep the context while no other thread has used the device; once
/// another thread has taken the lock (the loading screen's drawing thread),
/// and until that thread ends, each call made outside the lock takes the
/// lock for itself, so that the two threads' calls alternate. The creating
/// thread must have let the lock go once after its last call outside it
/// before another thread draws (as starting the loading screen's thread
/// does); before that, the other thread's calls fail without drawing.
class GlGpuDevice final : public GpuDevice {
 public:
  explicit GlGpuDevice(GlDisplay& display);
  ~GlGpuDevice() override;

  /// The driver's version (major * 10 + minor), 0 before creation.
  int GlVersion() const { return glVersion_; }

  std::vector<GpuDisplayMode> AdapterModes(GpuFormat format) override;
  GpuDisplayMode CurrentDisplayMode() override;
  bool CheckMultisample(std::uint32_t samples, GpuFormat format, bool windowed) override;
  GpuResult Create(GpuVertexProcessing processing, const GpuPresentParameters& parameters) override;
  bool IsCreated() const override { return context_ != nullptr; }
  GpuResult GetCaps(GpuCaps& caps) override;
  GpuResult Reset(const GpuPresentParameters& parameters) override;
  GpuResult TestCooperativeLevel() override;
  GpuResult Present() override;
  void Destroy() override;
  GpuPresentParameters PresentParameters() const override { return parameters_; }
  GpuHandle CreateFence() override;
  void IssueFence(GpuHandle fence) override;
  GpuResult PollFence(GpuHandle fence) override;
  void ReleaseFence(GpuHandle fence) override;
  GpuResult BeginScene() override { return IsCreated() ? GpuResult::Ok : GpuResult::Failed; }
  GpuResult EndScene() override { return IsCreated() ? GpuResult::Ok : GpuResult::Failed; }
  GpuResult Clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) override;
  GpuResult SetViewport(const GpuViewport& viewport) override;
  GpuViewport GetViewport() const override { return viewport_; }
  void SetRenderState(std::uint32_t state, std::uint32_t value) override;
  void SetSamplerState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) override;
  void SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) override;
  GpuResult SetVertexShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) override;
  GpuResult SetPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) override;
  void SetVertexDeclaration(GpuHandle declaration) override { declaration_ = declaration; }
  void SetVertexShader(GpuHandle shader) override { vertexShader_ = shader; }
  void SetPixelShader(GpuHandle shader) override { pixelShader_ = shader; }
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
  void SetIndices(GpuHandle buffer) override { indices_ = buffer; }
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
  GpuHandle GetRenderTarget() const override { return target_; }
  GpuHandle CreateDepthStencil(std::uint32_t width, std::uint32_t height) override;
  GpuHandle BackBufferDepthStencil() const override { return IsCreated() ? kBackBufferDepth : 0; }
  void SetDepthStencil(GpuHandle surface) override;
  GpuHandle GetDepthStencil() const override { return depthStencil_; }
  void ReleaseDepthStencil(GpuHandle surface) override;
  GpuResult GetRenderTargetData(GpuHandle target, GpuHandle destination) override;
  GpuResult ReadBackBuffer(GpuPicture& picture) override;
  GpuResult DrawPrimitiveFromMemory(GpuPrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                                    std::uint32_t stride) override;
  GpuResult StretchCopy(GpuHandle source, GpuHandle destination) override;
  void SetWindowFullScreenStyle(bool fullScreen) override;

  /// Reads level 0 (of `face`) of a texture as top-to-bottom BGRA rows
  /// (render targets from the device, others from their last upload).
  GpuResult ReadTexture(GpuHandle texture, std::uint32_t face, GpuPicture& picture);
  /// The picture the last `Present` showed (after the gamma ramp), rows top
  /// to bottom.
  GpuResult ReadPresented(GpuPicture& picture);
  /// Samples per pixel of the back buffer (0 when not multisampled).
  std::uint32_t BackBufferSamples() const { return sceneSamples_; }

 protected:
  void OnLockTaken() override;
  void OnLockReleasing() override;

 private:
  static constexpr GpuHandle kBackBufferDepth = 1;
  // Makes the context current on this thread when it is not; false without
  // a context or when another thread has it.
  bool Current();
  // Each call that uses GL holds one: it takes the lock for the call when
  // the context must move (see the class comment); false when the context
  // cannot be had on this thread.
  class CallScope;
  std::thread::id home_;
  // Threads other than the creating one that have taken the lock and not
  // ended yet (each keeps the counter until its end).
  std::shared_ptr<std::atomic<int>> foreignThreads_ = std::make_shared<std::atomic<int>>(0);
  struct Buffer;
  struct Texture;

  struct Stream {
    GpuHandle buffer = 0;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
  };

  void ApplyViewport();
  void ReleaseAll();
  /// Binds the framebuffer of the current target (the back buffer's own
  /// for none) and applies the viewport.
  void BindCurrentTarget();
  /// (Re)makes the back buffer, resolve and presented framebuffers for the
  /// present parameters; false when the driver refuses them.
  bool CreateBackBuffer();
  void ReleaseBackBuffer();
  /// Builds both programs and the gamma table; false when one fails.
  bool CreatePrograms();
  void UploadGamma();
  /// Copies the back buffer into the single-sampled resolve framebuffer.
  void Resolve();

  GlDisplay& display_;
  std::unique_ptr<GlContext> context_;
  GpuPresentParameters parameters_;
  GpuViewport viewport_;
  int glVersion_ = 0;
  bool s3tc_ = false;
  std::uint32_t vao_ = 0;
  std::map<GpuHandle, std::unique_ptr<Buffer>> buffers_;
  std::map<GpuHandle, std::unique_ptr<Texture>> textures_;
  std::map<GpuHandle, std::uint32_t> depthSurfaces_;  // renderbuffers
  std::map<GpuHandle, void*> fences_;
  GpuHandle target_ = 0;
  std::uint32_t targetFace_ = 0;
  GpuHandle depthStencil_ = 0;
  GpuHandle indices_ = 0;
  GpuHandle declaration_ = 0;
  GpuHandle vertexShader_ = 0;
  GpuHandle pixelShader_ = 0;
  std::uint32_t colourMask_ = 15;
  // Depth writes as the engine last set them: a clear writes depth whatever
  // they are and puts them back.
  bool depthWrite_ = true;
  // Draws from the caller's memory go through two buffers of their own:
  // the vertices (a fresh store each draw) and ascending indices.
  static constexpr GpuHandle kMemoryVertices = 0xFFFFFFF0u;
  static constexpr GpuHandle kMemoryIndices = 0xFFFFFFF1u;
  Buffer& MemoryBuffer(GpuHandle handle, std::uint32_t target);
  // The framebuffer, size and sampling of level 0 of a render target (0:
  // the back buffer); false for anything else.
  bool CopyFramebuffer(GpuHandle handle, std::uint32_t& framebuffer, std::uint32_t& width,
                       std::uint32_t& height) const;
  float vsConstants_[256 * 4] = {};
  float psConstants_[256 * 4] = {};
  // Registers changed since generated programs last received them.
  GlRegisterRange vsChanged_{0, 256};
  GlRegisterRange psChanged_{0, 256};

  // GL state kept across draws: the program in use, the vertex array bound
  // and the constant value of each vertex input (read by inputs left
  // disabled). Every change goes through these, so that a draw repeating
  // them costs no call; `ForgetBindings` marks them unknown.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  std::uint32_t boundProgram_ = kUnknown;
  std::uint32_t boundVao_ = kUnknown;
  float inputValues_[16][4] = {};
  std::uint16_t inputValuesKnown_ = 0;
  // Stages whose GL binding is known to be their texture's.
  std::uint8_t stagesKnown_ = 0;
  void UseProgram(std::uint32_t program);
  void BindVertexArray(std::uint32_t vao);
  void SetInputValue(std::uint32_t location, float x, float y, float z, float w);
  void ForgetBindings();

  // Generated draws keep one vertex array per input layout: the program,
  // the declaration, the index buffer and, for each stream, its buffer,
  // offset and stride. A draw whose layout was seen binds its array and
  // specifies nothing. Arrays naming a released buffer go with it; releasing
  // a shader or a declaration drops them all.
  struct LayoutKey {
    static constexpr std::uint32_t kWords = 3 + 3 * 16;
    std::uint32_t words[kWords] = {};
    bool operator==(const LayoutKey& other) const;
  };
  struct LayoutHash {
    std::size_t operator()(const LayoutKey& key) const;
  };
  static constexpr std::size_t kMaxLayouts = 4096;
  std::unordered_map<LayoutKey, std::uint32_t, LayoutHash> layouts_;
  void DropLayouts();
  void DropLayoutsOf(GpuHandle buffer);
  std::uint32_t samplerStates_[8][16] = {};
  GpuGammaRamp gamma_;
  GpuHandle nextHandle_ = 2;
  Stream streams_[16];
  GpuHandle stageTextures_[8] = {};
  GlProgram drawProgram_;
  GlProgram presentProgram_;
  std::int32_t wvpLocation_ = -1;
  std::int32_t halfPixelLocation_ = -1;
  std::int32_t texturedLocation_ = -1;
  std::int32_t alphaTestLocation_ = -1;
  // Blend factors and operation as the engine gave them; the alpha test
  // (enabled, comparison, reference) runs at the end of the draw program;
  // stencil comparison, reference and mask are kept to be sent together.
  std::uint32_t blend_[3] = {5, 6, 1};
  std::uint32_t alphaTest_[3] = {0, 5, 5};
  std::uint32_t stencil_[3] = {8, 0, 0xFFFFFFFFu};
  void ApplyBlend();
  void ApplyStencil();
  std::uint32_t emptyVao_ = 0;
  std::uint32_t gammaTexture_ = 0;
  std::uint32_t sceneFramebuffer_ = 0;
  std::uint32_t sceneColour_ = 0;
  std::uint32_t sceneDepth_ = 0;
  std::uint32_t sceneSamples_ = 0;
  std::uint32_t resolveFramebuffer_ = 0;
  std::uint32_t resolveTexture_ = 0;
  std::uint32_t presentFramebuffer_ = 0;
  std::uint32_t presentTexture_ = 0;
  std::int32_t maxSamples_ = 0;

  // Border addressing: a 2D texture on a stage whose address mode is
  // BORDER is sampled with GL_CLAMP_TO_BORDER and the stage's border colour;
  // it goes back to repeating when drawn on a stage without it. Each
  // texture's last setting is kept, so unchanged textures cost no call.
  struct BorderState {
    bool u = false;
    bool v = false;
    std::uint32_t colour = 0;
  };
  std::map<GpuHandle, BorderState> borders_;
  void ApplyBorderAddressing();

  // Generated shaders: a draw with a vertex and a pixel shader of the
  // device bound uses their program; vertex input i comes from declaration
  // element i, matched by semantic.
  GlGeneratedShaders generated_;
  GpuResult DrawGenerated(std::uint32_t mode, std::uint64_t count, std::int32_t baseVertex,
                          std::uint32_t minIndex, std::uint32_t vertexCount, std::uint32_t startIndex);

  // Declared inputs: whether the draw's vertices lie inside the stream
  // buffer of `element`, and pointing input `location` at it (false, the
  // input left disabled, when its stream has no buffer).
  bool ElementFits(const GpuVertexElement& element, std::uint64_t vertices) const;
  bool PointInput(std::uint32_t location, const GpuVertexElement& element);
  // Whether `element` has a stream with a buffer to read.
  bool ElementFed(const GpuVertexElement& element) const;

  // Pretransformed draws: without a vertex and pixel shader of the device, a
  // declaration whose position has four floats gives x and y in pixels of
  // the bound target, the depth and rhw, as a transformed vertex does. The
  // pretransformed program places them (pixel centres on whole coordinates,
  // drawn inside the viewport), then colours as the draw program does: the
  // declared colour (white without one) times stage 0's texture when the
  // declaration has texture coordinates, then the alpha test.
  GlProgram pretransformedProgram_;
  std::int32_t pretransformedViewport_ = -1;
  std::int32_t pretransformedDepthRange_ = -1;
  std::int32_t pretransformedTextured_ = -1;
  std::int32_t pretransformedAlphaTest_ = -1;
  bool BuildPretransformedProgram();
  // The bound declaration's four-float position, when no shader pair is
  // bound; null otherwise.
  const GpuVertexElement* PretransformedPosition() const;
  GpuResult DrawPretransformed(const GpuVertexElement& position, std::uint32_t mode, std::uint64_t count,
                               std::int32_t baseVertex, std::uint32_t minIndex, std::uint32_t vertexCount,
                               std::uint32_t startIndex);
};

/// Decodes one DXT1/DXT3/DXT5 level into BGRA texels (top-to-bottom rows);
/// `blocks` holds ((width + 3) / 4) x ((height + 3) / 4) blocks.
void GlDecodeBlocks(GpuFormat format, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
                    std::uint8_t* bgra);

}  // namespace platform
