/*
 * Carries out a GPU device's calls on OpenGL 3.3 or later. Objects live in maps under handles;
 * buffers and textures keep a processor copy that locks hand out and unlocks upload. State setters
 * either call GL at once or store values that the next draw reads, and DrawIndexedPrimitive then
 * picks the generated shader pair, the pretransformed program or the plain one. Draws to the back
 * buffer land in a scene framebuffer, which Present resolves, passes through the gamma table and
 * flips into the window. Create must succeed first; later calls reach GL through a CallScope, and
 * code that binds directly must keep the recorded bindings true.
 */
#include "platform/gl/GlGpuDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

// A GL buffer with the processor's copy of its bytes. Locks hand out pointers into `shadow`, draws
// check their ranges against its size, and an unlock sends the locked part to GL.
struct GlGpuDevice::Buffer {
  GLuint name = 0;
  // The binding point used for uploads; CreateIndexBuffer changes it once the buffer exists.
  GLenum target = GL_ARRAY_BUFFER;
  std::vector<std::uint8_t> shadow;
  std::uint32_t usage = 0;
  GpuPool pool = GpuPool::Managed;
  // One lock at a time: LockBuffer refuses a second until UnlockBuffer clears this.
  bool locked = false;
  // The locked range in bytes, kept from the lock so that the unlock knows what to upload.
  std::uint32_t lockOffset = 0;
  std::uint32_t lockSize = 0;
};

// A texture's GL object, its framebuffers and its processor copy. `levels`, `widths` and `heights`
// run in parallel, indexed by face x levelCount + level: with 3 levels a face, level 1 of face 2
// is entry 7.
struct GlGpuDevice::Texture {
  GpuTextureDesc desc;
  // Stays 0 for system-memory textures, which have no GL object.
  GLuint name = 0;
  GLuint framebuffer = 0;  // render targets: one per face
  // Filled for render targets and cubes. Unused entries stay 0, a name glDeleteFramebuffers
  // ignores, so all six can be deleted without asking which exist.
  GLuint faceFramebuffers[6] = {};
  std::uint32_t levelCount = 1;
  // The processor's copy of each face's levels, as the engine writes them.
  std::vector<std::vector<std::uint8_t>> levels;
  // Sizes in texels, not in blocks, for compressed formats too.
  std::vector<std::uint32_t> widths;
  std::vector<std::uint32_t> heights;
};

namespace {

// The devices the current thread used from outside their creating thread:
// each one's count of such threads goes down when the thread ends.
struct ForeignUse {
  // Shared ownership keeps a counter alive when its device is gone before the thread ends.
  std::vector<std::shared_ptr<std::atomic<int>>> counters;
  ForeignUse() = default;
  ForeignUse(const ForeignUse&) = delete;
  ForeignUse& operator=(const ForeignUse&) = delete;
  ~ForeignUse() {
    // OnLockTaken raised each counter once when it put it in this list, so one comes off each.
    for (const auto& counter : counters) counter->fetch_sub(1);
  }
};
thread_local ForeignUse tForeignUse;

// The device whose call is letting go, on this thread, of the lock it took
// for itself. Per thread: the flag is read by the lock's release hook while
// the lock is held, and a device-wide flag cleared after the unlock would be
// written while another thread already holds the lock and reads it.
thread_local const GlGpuDevice* tCallUnlocking = nullptr;

}  // namespace

// Surrounds one device call: finds out whether the calling thread can use GL and takes the
// device's lock when it must. It reads false without a context or when the context is not current
// here, so callers test it before they call GL. Calls nest (Reset calls SetRenderTarget), and with
// foreign threads counted the inner call asks Guard again on a thread that already holds the lock.
class GlGpuDevice::CallScope {
 public:
  explicit CallScope(GlGpuDevice& device) {
    if (!device.context_) return;
    // With no foreign thread counted and the context already current here, the call goes ahead
    // without the lock. `lock_` then stays empty and the destructor has nothing to let go.
    if (device.foreignThreads_->load() == 0 && device.context_->IsCurrent()) {
      ok_ = true;
      return;
    }
    device_ = &device;
    lock_ = device.Guard();
    // The context is looked at again under the lock: what held before the wait need not hold after
    // it.
    ok_ = device.context_ && device.context_->IsCurrent();
  }
  ~CallScope() {
    if (!lock_.owns_lock()) return;
    // Set around the unlock alone, so that OnLockReleasing can tell a lock taken by a call from
    // one the caller took. The first means the context may stay with the creating thread.
    tCallUnlocking = device_;
    lock_.unlock();
    tCallUnlocking = nullptr;
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  GlGpuDevice* device_ = nullptr;
  GpuDeviceGuard lock_;
  bool ok_ = false;
};

namespace {

// Each level halves the side, rounding down, but stops at one: a side of 10 gives 10, 5, 2, 1, 1.
std::uint32_t LevelSize(std::uint32_t size, std::uint32_t level) {
  return std::max<std::uint32_t>(1, size >> level);
}

// Counts levels until both sides have been shifted away: 256 x 64 gives 9, because 256 >> 8 is
// still 1 and 256 >> 9 is 0. The longer side decides.
std::uint32_t FullChain(std::uint32_t width, std::uint32_t height) {
  std::uint32_t levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
  return levels;
}

// How a texel format goes to GL: `internal` is the store GL keeps, while `format` and `type`
// describe the processor's copy it reads from.
struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
  bool opaque;  // the alpha reads as one
};

// The `_REV` types read a texel as one integer with blue in the lowest bits and alpha in the
// highest, which is the order the format names give from the top down. Formats not listed fall to
// 8-bit BGRA; for block-compressed ones CreateTexture and UnlockTexture take other paths and do
// not use this result.
GlFormat FormatOf(GpuFormat format) {
  switch (format) {
    case GpuFormat::A8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
    case GpuFormat::X8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true};
    case GpuFormat::A4R4G4B4:
      return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case GpuFormat::A1R5G5B5:
      return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case GpuFormat::X1R5G5B5:
      return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true};
    case GpuFormat::R5G6B5:
      return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true};
    default:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
  }
}

// Copies `count` registers into `file` from `start` on, widening `changed`
// by the registers whose value differs from what the file held.
void WriteRegisters(float* file, std::uint32_t start, const float* data, std::uint32_t count,
                    GlRegisterRange& changed) {
  // `first` equal to `count` means that no difference has been found yet. The span copied runs
  // from the first differing register to the last, equal ones between included: of 8 registers
  // written at 10, differences at 2 and 5 add the run [12, 16).
  std::uint32_t first = count;
  std::uint32_t end = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Bits compared: any change of bits (a zero's sign, a NaN) is sent.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (std::memcmp(&file[(start + i) * 4], &data[i * 4], 16) == 0) continue;
    if (first == count) first = i;
    end = i + 1;
  }
  // Nothing differed, or `count` was zero: `changed` stays as it was and the next draw sends
  // nothing for this write.
  if (first == count) return;
  std::memcpy(&file[(start + first) * 4], &data[first * 4], static_cast<std::size_t>(end - first) * 16);
  changed.Add(start + first, start + end);
}

// DXT1 takes the form with alpha because its three-colour blocks hold transparent texels, as
// GlDecodeBlocks decodes them too. Callers pass compressed formats; what is neither DXT1 nor DXT3
// counts as DXT5.
GLenum CompressedFormat(GpuFormat format) {
  switch (format) {
    case GpuFormat::Dxt1:
      return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case GpuFormat::Dxt3:
      return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default:
      return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
  }
}

// GL numbers the six cube faces in a row from positive X, so face 0 to 5 is simply added. Other
// kinds ignore `face`.
GLenum FaceTarget(const GpuTextureDesc& desc, std::uint32_t face) {
  return desc.kind == GpuTextureKind::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
}

// Binding and parameters address a cube as a whole, while uploads and framebuffer attachments name
// a single face through FaceTarget.
GLenum BindTarget(const GpuTextureDesc& desc) {
  return desc.kind == GpuTextureKind::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

// Binds a texture on the active unit (unit 0, where the device leaves it)
// to make, fill or read it, and puts back what that unit had bound on the
// same target when it goes: stage 0's texture stays the one drawn with.
class ScopedTextureBinding {
 public:
  // The old name must be asked for before the new one is bound. This bind goes past SetTexture's
  // record of the stage, which is true again once the destructor has put the old texture back.
  ScopedTextureBinding(GLenum target, GLuint name) : target_(target) {
    glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D,
                  &previous_);
    glBindTexture(target, name);
  }
  ~ScopedTextureBinding() { glBindTexture(target_, static_cast<GLuint>(previous_)); }
  ScopedTextureBinding(const ScopedTextureBinding&) = delete;
  ScopedTextureBinding& operator=(const ScopedTextureBinding&) = delete;

 private:
  GLenum target_;
  GLint previous_ = 0;
};

// The draw program: the fixed pipeline's simplest setting. Vertex registers
// c0-c3 hold the world-view-projection matrix by rows (p' = p M); pixel
// centres move by half a pixel as the engine's device places them; y is
// negated, since every framebuffer stores its top row first; clip depth
// 0..1 becomes -1..1.
constexpr const char* kDrawVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec2 a_texcoord;
uniform vec4 u_wvp[4];
uniform vec2 u_halfPixel;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
  vec4 clip = a_position.x * u_wvp[0] + a_position.y * u_wvp[1] + a_position.z * u_wvp[2] + u_wvp[3];
  clip.xy += u_halfPixel * clip.w;
  clip.y = -clip.y;
  clip.z = 2.0 * clip.z - clip.w;
  gl_Position = clip;
  v_colour = a_colour;
  v_texcoord = a_texcoord;
}
)";

constexpr const char* kDrawFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
uniform int u_textured;
// Alpha test: x enabled, y the comparison (1 never .. 8 always), z the
// reference (0-255); the 8-bit alpha is compared as the fixed pipeline does.
uniform ivec3 u_alphaTest;
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
bool Passes(int a, int f, int r) {
  if (f == 1) return false;
  if (f == 2) return a < r;
  if (f == 3) return a == r;
  if (f == 4) return a <= r;
  if (f == 5) return a > r;
  if (f == 6) return a != r;
  if (f == 7) return a >= r;
  return true;
}
void main() {
  vec4 colour = clamp(v_colour, 0.0, 1.0);
  if (u_textured != 0) colour *= texture(u_texture, v_texcoord);
  if (u_alphaTest.x != 0 && !Passes(int(floor(clamp(colour.a, 0.0, 1.0) * 255.0 + 0.5)), u_alphaTest.y, u_alphaTest.z))
    discard;
  o_colour = colour;
}
)";

// The pretransformed program's vertex stage (its fragment stage is the draw
// program's). x and y are pixels of the bound target with their centres on
// whole coordinates, GL's half a pixel further right and down; they become
// clip coordinates of the viewport (top row first, as every framebuffer
// stores it, so y is not negated). z is the depth itself, whatever the
// viewport's depth range; w = 1 / rhw keeps texture coordinates and colours
// perspective-correct.
constexpr const char* kPretransformedVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec2 a_texcoord;
// Left, top, width and height of the viewport in pixels.
uniform vec4 u_viewport;
// The viewport's minimum and maximum depth.
uniform vec2 u_depthRange;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
  float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
  vec2 ndc = (a_position.xy + 0.5 - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0;
  float span = u_depthRange.y - u_depthRange.x;
  float z = span != 0.0 ? (a_position.z - u_depthRange.x) / span * 2.0 - 1.0 : -1.0;
  gl_Position = vec4(ndc, z, 1.0) * w;
  v_colour = a_colour;
  v_texcoord = a_texcoord;
}
)";

// The present program: one triangle over the target, each channel of the
// resolved picture looked up in the gamma table. Ramp entries count 255 per
// output level, as the engine writes them (entry i = i x 255 is the
// identity); larger entries saturate.
constexpr const char* kPresentVertexShader = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = (corner + 1.0) * 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Level i is looked up at (i + 0.5) / 256, the centre of table entry i, so rounding cannot reach a
// neighbour. GL reads the 16-bit entries divided by 65535; the factor turns that into a division
// by 65025 = 255 x 255. Identity entry 128 x 255 = 32640 thus gives 32640 / 65025 = 128 / 255, the
// level that went in. Alpha passes unchanged.
constexpr const char* kPresentFragmentShader = R"(#version 330 core
uniform sampler2D u_picture;
uniform sampler2D u_gamma;
in vec2 v_uv;
out vec4 o_colour;
float Ramp(float value, int channel) {
  float entry = (floor(clamp(value, 0.0, 1.0) * 255.0 + 0.5) + 0.5) / 256.0;
  return min(texture(u_gamma, vec2(entry, 0.5))[channel] * (65535.0 / 65025.0), 1.0);
}
void main() {
  vec4 colour = texture(u_picture, v_uv);
  o_colour = vec4(Ramp(colour.r, 0), Ramp(colour.g, 1), Ramp(colour.b, 2), colour.a);
}
)";

// Indices a draw of `primitives` primitives of `type` reads, and its GL mode.
bool DrawShape(GpuPrimitiveType type, std::uint32_t primitives, GLenum& mode, std::uint64_t& count) {
  // Widened first, so that neither n x 3 nor n + 2 wraps at 32 bits. Ten triangles read 30 indices
  // as a list and 12 as a strip or fan.
  const std::uint64_t n = primitives;
  switch (type) {
    case GpuPrimitiveType::PointList:
      mode = GL_POINTS;
      count = n;
      return true;
    case GpuPrimitiveType::LineList:
      mode = GL_LINES;
      count = n * 2;
      return true;
    case GpuPrimitiveType::LineStrip:
      mode = GL_LINE_STRIP;
      count = n + 1;
      return true;
    case GpuPrimitiveType::TriangleList:
      mode = GL_TRIANGLES;
      count = n * 3;
      return true;
    case GpuPrimitiveType::TriangleStrip:
      mode = GL_TRIANGLE_STRIP;
      count = n + 2;
      return true;
    case GpuPrimitiveType::TriangleFan:
      mode = GL_TRIANGLE_FAN;
      count = n + 2;
      return true;
  }
  // A type outside the cases leaves `mode` and `count` untouched, and the callers refuse the draw.
  return false;
}

// The first element of `declaration` of this usage and usage index, or null.
const GpuVertexElement* FindElement(const std::vector<GpuVertexElement>& declaration, std::uint8_t usage,
                                    std::uint8_t usageIndex) {
  // The pointer returned leads into `declaration`, so it lasts only while that vector stays as it
  // is.
  for (const GpuVertexElement& element : declaration) {
    if (element.usage == usage && element.usageIndex == usageIndex) return &element;
  }
  return nullptr;
}

// Widens the 5- and 6-bit channels to 0..255, rounding to nearest by adding half the divisor: a
// 5-bit 16 gives (16 x 255 + 15) / 31 = 132. The fourth byte of the texel, alpha, is the caller's
// to fill.
void Expand565(std::uint16_t c, std::uint8_t out[3]) {
  out[0] = static_cast<std::uint8_t>(((c & 0x1F) * 255 + 15) / 31);          // blue
  out[1] = static_cast<std::uint8_t>((((c >> 5) & 0x3F) * 255 + 31) / 63);   // green
  out[2] = static_cast<std::uint8_t>((((c >> 11) & 0x1F) * 255 + 15) / 31);  // red
}

}  // namespace

// Unpacks DXT blocks on the processor, for drivers without S3TC. For each 4 x 4 block it builds a
// palette of four colours, and for DXT5 a table of eight alphas, then looks up every texel in
// them. `blocks` must hold all blocks of the picture, row by row, and `bgra` width x height x 4
// bytes.
void GlDecodeBlocks(GpuFormat format, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
                    std::uint8_t* bgra) {
  const std::uint32_t blockBytes = GpuBlockBytes(format);
  // Rounded up, since a side that is no multiple of 4 still has a last, partly used block: 5
  // texels take 2 blocks.
  const std::uint32_t across = (width + 3) / 4;
  const std::uint32_t down = (height + 3) / 4;
  for (std::uint32_t by = 0; by < down; ++by) {
    for (std::uint32_t bx = 0; bx < across; ++bx) {
      const std::uint8_t* block = blocks + (static_cast<std::size_t>(by) * across + bx) * blockBytes;
      // A DXT1 block is its 8 colour bytes alone; in the other formats 8 alpha bytes come first.
      const std::uint8_t* colour = format == GpuFormat::Dxt1 ? block : block + 8;
      // Put together byte by byte, low byte first, so neither the processor's byte order nor the
      // block's alignment matters.
      const std::uint16_t c0 = static_cast<std::uint16_t>(colour[0] | (colour[1] << 8));
      const std::uint16_t c1 = static_cast<std::uint16_t>(colour[2] | (colour[3] << 8));
      std::uint8_t palette[4][4] = {};
      Expand565(c0, palette[0]);
      Expand565(c1, palette[1]);
      palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
      // DXT1 tells its two modes apart by the order of the endpoints: c0 > c1 means four colours,
      // otherwise three. DXT3 and DXT5 blocks have four whatever the order.
      const bool fourColours = format != GpuFormat::Dxt1 || c0 > c1;
      for (int k = 0; k < 3; ++k) {
        if (fourColours) {
          // The two mixes lie at one and two thirds of the way: endpoints 255 and 0 give 170 and
          // 85.
          palette[2][k] = static_cast<std::uint8_t>((2 * palette[0][k] + palette[1][k]) / 3);
          palette[3][k] = static_cast<std::uint8_t>((palette[0][k] + 2 * palette[1][k]) / 3);
        } else {
          // In a three-colour block entry 2 is the even mix of the endpoints and entry 3 is black.
          palette[2][k] = static_cast<std::uint8_t>((palette[0][k] + palette[1][k]) / 2);
          palette[3][k] = 0;
        }
      }
      // Together with the zeroed colour above, index 3 of a three-colour block reads as
      // transparent black.
      if (!fourColours) palette[3][3] = 0;
      std::uint8_t alphas[8] = {};
      if (format == GpuFormat::Dxt5) {
        alphas[0] = block[0];
        alphas[1] = block[1];
        // When the first alpha is the greater, six steps by sevenths lie between the two: 255 and
        // 0 give 218, 182, 145, 109, 72 and 36. Otherwise there are four steps by fifths, and the
        // last two entries are 0 and 255.
        for (int i = 2; i < 8; ++i) {
          alphas[i] =
              alphas[0] > alphas[1]
                  ? static_cast<std::uint8_t>(((8 - i) * alphas[0] + (i - 1) * alphas[1]) / 7)
                  : (i < 6 ? static_cast<std::uint8_t>(((6 - i) * alphas[0] + (i - 1) * alphas[1]) / 5)
                           : (i == 6 ? 0 : 255));
        }
      }
      // The sixteen 3-bit alpha indices form one 48-bit number behind the two endpoints. An index
      // can straddle bytes (texel 5 starts at bit 15, the last of its byte), so the six bytes are
      // joined before any is taken out. DXT5 alone uses the result, but an 8-byte DXT1 block has
      // these bytes too.
      std::uint64_t alphaBits = 0;
      for (int i = 0; i < 6; ++i) alphaBits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
      for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
          const std::uint32_t px = bx * 4 + x;
          const std::uint32_t py = by * 4 + y;
          // An edge block reaches past the picture when a side is no multiple of 4. Writing those
          // texels would land in the next row or past the end of `bgra`.
          if (px >= width || py >= height) continue;
          // Each of the block's rows has one index byte, two bits a texel with the leftmost
          // lowest: texel 3 is in bits 6 and 7.
          const std::uint32_t index = (colour[4 + y] >> (2 * x)) & 3u;
          std::uint8_t* out = bgra + (static_cast<std::size_t>(py) * width + px) * 4;
          // The palette's alpha goes along; it is final for DXT1 and replaced below for the
          // others.
          std::memcpy(out, palette[index], 4);
          const std::uint32_t texel = y * 4 + x;
          if (format == GpuFormat::Dxt3) {
            // Two texels share a byte, the even one in the low half. Multiplying by 17 spreads
            // 0..15 over 0..255, so 15 gives exactly 255 and 8 gives 136.
            const std::uint32_t nibble = (block[texel / 2] >> (4 * (texel & 1))) & 0xFu;
            out[3] = static_cast<std::uint8_t>(nibble * 17);
          } else if (format == GpuFormat::Dxt5) {
            out[3] = alphas[(alphaBits >> (3 * texel)) & 7u];
          }
        }
      }
    }
  }
}

GlGpuDevice::GlGpuDevice(GlDisplay& display) : display_(display) {
  // The device's ramp starts as the identity.
  for (std::uint32_t i = 0; i < 256; ++i) {
    gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = static_cast<std::uint16_t>(i * 255u);
  }
}

// Destroy returns at once when the context is already gone, so a device destroyed earlier by its
// owner is not torn down twice.
GlGpuDevice::~GlGpuDevice() {
  Destroy();
}

std::vector<GpuDisplayMode> GlGpuDevice::AdapterModes(GpuFormat format) {
  std::vector<GpuDisplayMode> modes;
  for (const GpuDisplayMode& mode : display_.Modes()) {
    if (mode.format == format) modes.push_back(mode);
  }
  return modes;
}

GpuDisplayMode GlGpuDevice::CurrentDisplayMode() {
  return display_.CurrentMode();
}

// Comparing with the maximum is enough, because GL rounds a count it lacks up to one it has: a
// request for 3 may become 4. CreateBackBuffer asks GL afterwards what it really got.
bool GlGpuDevice::CheckMultisample(std::uint32_t samples, GpuFormat format, bool /*windowed*/) {
  if (samples < 2 || samples > 16) return false;
  if (format != GpuFormat::A8R8G8B8 && format != GpuFormat::X8R8G8B8) return false;
  // Before a context exists only what every 3.3 driver offers (4 samples).
  const std::int32_t most = context_ ? maxSamples_ : 4;
  return static_cast<std::int32_t>(samples) <= most;
}

// Sets the device up in a fixed order: context, version check, vertex array, programs, back
// buffer. An existing device is destroyed first. Each way out with a failure drops the context,
// and as the other methods test for it, the device then behaves as if it had not been created.
GpuResult GlGpuDevice::Create(GpuVertexProcessing /*processing*/, const GpuPresentParameters& parameters) {
  if (context_) Destroy();
  context_ = display_.CreateContext(parameters.window);
  // The creating thread is the device's home: OnLockReleasing may leave the context current there
  // between calls, while other threads are counted as foreign.
  home_ = std::this_thread::get_id();
  if (!context_ || !context_->MakeCurrent()) {
    context_.reset();
    return GpuResult::Failed;
  }
  glVersion_ = epoxy_gl_version();
  // epoxy gives the version as major x 10 + minor, so 33 is GL 3.3, the lowest that accepts the
  // `#version 330` shaders above.
  if (glVersion_ < 33) {
    context_.reset();
    return GpuResult::Failed;
  }
  s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  // Records from an earlier context mean nothing in this one. Were one to match by chance, the
  // first bind would be skipped.
  ForgetBindings();
  glGenVertexArrays(1, &vao_);
  // This array serves plain and pretransformed draws and index-buffer uploads; generated draws get
  // arrays of their own, one for each layout.
  BindVertexArray(vao_);
  // Rows are taken as packed end to end. GL's default alignment of 4 would read a row of three
  // 16-bit texels as 8 bytes instead of 6.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The engine's triangles wind clockwise at the front as seen on the
  // screen; the negated y of every vertex program turns that around in GL's
  // window coordinates.
  glFrontFace(GL_CCW);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  // Must be stored before CreateBackBuffer, which takes its size and sample count from here.
  parameters_ = parameters;
  if (!CreatePrograms() || !CreateBackBuffer()) {
    ReleaseAll();
    context_.reset();
    glVersion_ = 0;
    return GpuResult::Failed;
  }
  context_->SetSwapInterval(parameters.vsync ? 1 : 0);
  target_ = 0;
  depthStencil_ = parameters.autoDepthStencil ? kBackBufferDepth : 0;
  viewport_ = GpuViewport{0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0.0f, 1.0f};
  BindCurrentTarget();
  return GpuResult::Ok;
}

// `caps` is written only when the context can be used. GL has a single limit for both sides of a
// texture, so width and height get the same value.
GpuResult GlGpuDevice::GetCaps(GpuCaps& caps) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  caps = GpuCaps{};
  caps.maxTextureWidth = static_cast<std::uint32_t>(size);
  caps.maxTextureHeight = static_cast<std::uint32_t>(size);
  // False does not shut compressed textures out: they are then stored as RGBA8 and decoded at each
  // unlock.
  caps.blockCompression = s3tc_;
  caps.canCalibrateGamma = false;
  return GpuResult::Ok;
}

// Takes over the new size, sample count and presentation settings and rebuilds the back buffer.
// Textures, buffers and shaders live on, and the window, back buffer format and depth setting stay
// as Create got them. On success the back buffer is bound with a viewport covering all of it.
GpuResult GlGpuDevice::Reset(const GpuPresentParameters& parameters) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  parameters_.backBufferWidth = parameters.backBufferWidth;
  parameters_.backBufferHeight = parameters.backBufferHeight;
  parameters_.windowed = parameters.windowed;
  parameters_.multisampleType = parameters.multisampleType;
  parameters_.swapEffect = parameters.swapEffect;
  parameters_.flags = parameters.flags;
  parameters_.vsync = parameters.vsync;
  context_->SetSwapInterval(parameters.vsync ? 1 : 0);
  target_ = 0;
  targetFace_ = 0;
  if (!CreateBackBuffer()) return GpuResult::Failed;
  SetRenderTarget(0, 0);
  return GpuResult::Ok;
}

// Builds the device's own programs, looks up their uniforms and names their texture units once,
// which is enough because a program keeps its uniform values. glUniform calls write to the program
// in use, so UseProgram has to come before them. Needs the context current.
bool GlGpuDevice::CreatePrograms() {
  std::string error;
  if (!drawProgram_.Build(kDrawVertexShader, kDrawFragmentShader, error)) return false;
  if (!presentProgram_.Build(kPresentVertexShader, kPresentFragmentShader, error)) return false;
  wvpLocation_ = drawProgram_.Uniform("u_wvp");
  halfPixelLocation_ = drawProgram_.Uniform("u_halfPixel");
  texturedLocation_ = drawProgram_.Uniform("u_textured");
  alphaTestLocation_ = drawProgram_.Uniform("u_alphaTest");
  UseProgram(drawProgram_.Name());
  glUniform1i(drawProgram_.Uniform("u_texture"), 0);
  UseProgram(presentProgram_.Name());
  glUniform1i(presentProgram_.Uniform("u_picture"), 0);
  glUniform1i(presentProgram_.Uniform("u_gamma"), 1);
  if (!BuildPretransformedProgram()) return false;
  // Present's triangle gets its corners from gl_VertexID, so it is drawn with an array that has no
  // inputs at all.
  glGenVertexArrays(1, &emptyVao_);
  glGenTextures(1, &gammaTexture_);
  UploadGamma();
  return true;
}

// Writes the ramp into a 256 x 1 texture with 16 bits a channel, which Present looks colours up
// in. Before CreatePrograms has made the texture there is nothing to do.
void GlGpuDevice::UploadGamma() {
  if (!gammaTexture_) return;
  std::uint16_t table[256 * 4];
  for (std::uint32_t i = 0; i < 256; ++i) {
    table[i * 4 + 0] = gamma_.red[i];
    table[i * 4 + 1] = gamma_.green[i];
    table[i * 4 + 2] = gamma_.blue[i];
    table[i * 4 + 3] = 0xFFFF;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gammaTexture_);
  // Nearest and clamped, so that a level reads its own entry and not a blend with the next one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16, 256, 1, 0, GL_RGBA, GL_UNSIGNED_SHORT, table);
  // The gamma table now sits on unit 1 without SetTexture knowing. Clearing the unit's bit makes
  // the call below bind stage 1's texture again instead of taking it as still bound; that call
  // also makes unit 0 active again.
  stagesKnown_ &= ~2u;
  SetTexture(1, stageTextures_[1]);
}

// GL ignores zero names here, so this also works on a back buffer that was half made or is already
// gone. Zeroing the names afterwards keeps a second call from deleting names GL may have given out
// again.
void GlGpuDevice::ReleaseBackBuffer() {
  const GLuint framebuffers[3] = {sceneFramebuffer_, resolveFramebuffer_, presentFramebuffer_};
  glDeleteFramebuffers(3, framebuffers);
  const GLuint renderbuffers[2] = {sceneColour_, sceneDepth_};
  glDeleteRenderbuffers(2, renderbuffers);
  const GLuint textures[2] = {resolveTexture_, presentTexture_};
  glDeleteTextures(2, textures);
  sceneFramebuffer_ = resolveFramebuffer_ = presentFramebuffer_ = 0;
  sceneColour_ = sceneDepth_ = 0;
  resolveTexture_ = presentTexture_ = 0;
  sceneSamples_ = 0;
}

// Makes the three pictures a frame passes through: the scene that is drawn to, multisampled if
// asked, its single-sampled resolved copy, and the picture after the gamma pass. `parameters_`
// must be set. On success the scene framebuffer is left bound; on failure no back buffer remains.
bool GlGpuDevice::CreateBackBuffer() {
  ReleaseBackBuffer();
  // A framebuffer with a zero-sized attachment is incomplete in GL, so a side of zero becomes one.
  const GLsizei width = static_cast<GLsizei>(std::max<std::uint32_t>(parameters_.backBufferWidth, 1));
  const GLsizei height = static_cast<GLsizei>(std::max<std::uint32_t>(parameters_.backBufferHeight, 1));
  // Multisample types 0 and 1 both come out as a plain, single-sampled buffer.
  const std::uint32_t samples = parameters_.multisampleType >= 2 ? parameters_.multisampleType : 0;
  if (static_cast<std::int32_t>(samples) > maxSamples_) return false;
  glGenRenderbuffers(1, &sceneColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_RGBA8, width, height);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_DEPTH24_STENCIL8, width,
                                   height);
  glGenFramebuffers(1, &sceneFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The resolved and the presented picture: single-sampled textures.
  for (auto [framebuffer, texture] : {std::pair{&resolveFramebuffer_, &resolveTexture_},
                                      std::pair{&presentFramebuffer_, &presentTexture_}}) {
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // The loop above bound its textures on unit 0, so stage 0 counts as unknown and is bound again.
  stagesKnown_ &= ~1u;
  SetTexture(0, stageTextures_[0]);
  if (!complete) {
    ReleaseBackBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  // GL may give more samples than asked for. The count it really uses tells StretchCopy whether
  // the scene has to be resolved before it can be copied.
  GLint actual = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glGetIntegerv(GL_SAMPLES, &actual);
  sceneSamples_ = static_cast<std::uint32_t>(actual);
  return true;
}

// Copies the scene's colour, samples averaged, into the resolved texture. Source and destination
// have the same size because a multisampled source cannot be stretched. It leaves other
// framebuffers bound, so its callers end with BindCurrentTarget.
void GlGpuDevice::Resolve() {
  const GLint width = static_cast<GLint>(parameters_.backBufferWidth);
  const GLint height = static_cast<GLint>(parameters_.backBufferHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Puts back the framebuffer the device draws to after other code has bound its own. A target that
// is no longer in the map falls back to the scene. The viewport goes along, since Present sets a
// different one.
void GlGpuDevice::BindCurrentTarget() {
  GLuint framebuffer = sceneFramebuffer_;
  if (target_ != 0) {
    auto it = textures_.find(target_);
    if (it != textures_.end()) framebuffer = it->second->faceFramebuffers[targetFace_];
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  ApplyViewport();
}

// There is no lost state to recover from: the answer says whether Create has succeeded and Destroy
// has not yet run.
GpuResult GlGpuDevice::TestCooperativeLevel() {
  return context_ ? GpuResult::Ok : GpuResult::Failed;
}

// Resolves the scene, draws it through the gamma table into the present framebuffer, flips that
// into the window and swaps. The switches, colour mask, stage textures, target and viewport are
// put back at the end. The program and vertex array need no such care, as later draws bind theirs
// through UseProgram and BindVertexArray.
GpuResult GlGpuDevice::Present() {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  const GLint width = static_cast<GLint>(parameters_.backBufferWidth);
  const GLint height = static_cast<GLint>(parameters_.backBufferHeight);
  Resolve();
  // The gamma pass into the presented picture, with the drawing states put
  // back afterwards.
  const GLenum switches[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST};
  // SetRenderState keeps no record of these switches, so GL itself is asked which are on.
  GLboolean enabled[5] = {};
  for (int i = 0; i < 5; ++i) {
    enabled[i] = glIsEnabled(switches[i]);
    glDisable(switches[i]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, presentFramebuffer_);
  glViewport(0, 0, width, height);
  // The colour mask holds for this draw as well; left as the last material set it, it could keep
  // channels out of the picture.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  UseProgram(presentProgram_.Name());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolveTexture_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gammaTexture_);
  BindVertexArray(emptyVao_);
  // One triangle with corners at (-1, -1), (3, -1) and (-1, 3) covers the whole target; what
  // sticks out is clipped.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Mask 3 stands for units 0 and 1, which the pass bound directly. Without this SetTexture would
  // skip the rebinding and the next draw would sample the back buffer's picture.
  stagesKnown_ &= ~3u;
  SetTexture(0, stageTextures_[0]);
  SetTexture(1, stageTextures_[1]);
  // The window's rows count from the bottom: the picture goes up flipped.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  context_->SwapBuffers();
  for (int i = 0; i < 5; ++i) {
    if (enabled[i]) glEnable(switches[i]);
  }
  glColorMask((colourMask_ & 1u) != 0, (colourMask_ & 2u) != 0, (colourMask_ & 4u) != 0,
              (colourMask_ & 8u) != 0);
  BindCurrentTarget();
  return GpuResult::Ok;
}

// Deletes the device's GL objects while the context is still current, which the caller sees to,
// and clears the handles and records that named them. It serves both Destroy and a Create that
// failed midway, so it copes with objects that were not made.
void GlGpuDevice::ReleaseAll() {
  for (auto& [handle, buffer] : buffers_) glDeleteBuffers(1, &buffer->name);
  buffers_.clear();
  for (auto& [handle, texture] : textures_) {
    glDeleteTextures(1, &texture->name);
    glDeleteFramebuffers(6, texture->faceFramebuffers);
  }
  textures_.clear();
  for (auto& [handle, renderbuffer] : depthSurfaces_) glDeleteRenderbuffers(1, &renderbuffer);
  depthSurfaces_.clear();
  for (auto& [handle, sync] : fences_) {
    // A fence that was created but not yet issued holds null.
    if (sync) glDeleteSync(static_cast<GLsync>(sync));
  }
  fences_.clear();
  DropLayouts();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  if (gammaTexture_) glDeleteTextures(1, &gammaTexture_);
  gammaTexture_ = 0;
  ReleaseBackBuffer();
  drawProgram_.Release();
  presentProgram_.Release();
  pretransformedProgram_.Release();
  generated_.Release();
  declaration_ = 0;
  vertexShader_ = 0;
  pixelShader_ = 0;
  for (Stream& stream : streams_) stream = Stream{};
  for (GpuHandle& texture : stageTextures_) texture = 0;
  ForgetBindings();
  // A new context's uniform blocks know nothing of the values kept here, so all 256 registers of
  // both files count as changed.
  vsChanged_ = GlRegisterRange{0, 256};
  psChanged_ = GlRegisterRange{0, 256};
}

// GL deletes from the context that is current, hence MakeCurrent before anything is released. A
// second call finds no context and returns.
void GlGpuDevice::Destroy() {
  if (!context_) return;
  context_->MakeCurrent();
  ReleaseAll();
  context_.reset();
  glVersion_ = 0;
}

// Reserves the handle alone; the GL sync object comes with IssueFence. Polling a fence before that
// reports Ok.
GpuHandle GlGpuDevice::CreateFence() {
  if (!context_) return 0;
  const GpuHandle handle = nextHandle_++;
  fences_[handle] = nullptr;
  return handle;
}

// Issuing a fence again drops its earlier sync object, so a poll speaks of the latest issue.
void GlGpuDevice::IssueFence(GpuHandle fence) {
  const CallScope call(*this);
  auto it = fences_.find(fence);
  if (it == fences_.end() || !call) return;
  if (it->second) glDeleteSync(static_cast<GLsync>(it->second));
  it->second = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Sends the fence on its way now; left in the driver's queue, it could not signal until
  // something else flushed it.
  glFlush();
}

// An unknown fence, or one not yet issued, counts as done, and this is settled before the context
// is looked at. An issued fence that cannot be asked about is reported as a lost device.
GpuResult GlGpuDevice::PollFence(GpuHandle fence) {
  const CallScope call(*this);
  auto it = fences_.find(fence);
  if (it == fences_.end() || !it->second) return GpuResult::Ok;
  if (!call) return GpuResult::DeviceLost;
  // Each poll waits at most a millisecond; an error ends the wait as a loss
  // would, so a caller never spins forever.
  const GLenum result =
      glClientWaitSync(static_cast<GLsync>(it->second), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000);
  if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED) return GpuResult::Ok;
  if (result == GL_WAIT_FAILED) return GpuResult::DeviceLost;
  // What is left is a timeout: the GPU has not reached the fence yet, and the caller may poll
  // again.
  return GpuResult::StillDrawing;
}

// The sync object can be deleted only with the context in use, while the map entry goes in either
// case.
void GlGpuDevice::ReleaseFence(GpuHandle fence) {
  const CallScope call(*this);
  auto it = fences_.find(fence);
  if (it == fences_.end()) return;
  if (it->second && call) glDeleteSync(static_cast<GLsync>(it->second));
  fences_.erase(it);
}

void GlGpuDevice::ApplyViewport() {
  // Every framebuffer stores its top row first: the device's top-left
  // origin is GL's row 0.
  glViewport(static_cast<GLint>(viewport_.x), static_cast<GLint>(viewport_.y),
             static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
  // The vertex programs stretch depth 0..1 to GL's -1..1 and this maps it onto minZ..maxZ, so with
  // 0 and 1 the depth stored is the engine's own.
  glDepthRange(viewport_.minZ, viewport_.maxZ);
}

// The viewport holds until the next SetRenderTarget or Reset, which set it back to the whole
// target. It is stored even when GL cannot be reached.
GpuResult GlGpuDevice::SetViewport(const GpuViewport& viewport) {
  const CallScope call(*this);
  viewport_ = viewport;
  if (call) ApplyViewport();
  return GpuResult::Ok;
}

// Clears the chosen planes inside the viewport. glClear knows nothing of the viewport, so a
// scissor box stands in for it, and write masks are opened for the planes cleared. `colour` is
// packed ARGB: 0x80FF0000 is full red with an alpha of 128 / 255.
GpuResult GlGpuDevice::Clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  // The cleared box is the viewport's part of the bound target: a viewport
  // reaching past the target (or past GL's integers) clears to its edges,
  // where GL would refuse the box and clear by the last one it took.
  std::uint32_t targetWidth = parameters_.backBufferWidth;
  std::uint32_t targetHeight = parameters_.backBufferHeight;
  // With the back buffer as the target no texture is found and its size, set above, stands.
  if (auto it = textures_.find(target_); it != textures_.end()) {
    targetWidth = it->second->widths[0];
    targetHeight = it->second->heights[0];
  }
  // A viewport that starts past the edge gives an empty box and not a negative one: on a target
  // 640 wide, x = 700 makes both x0 and x1 640.
  const std::uint32_t x0 = std::min(viewport_.x, targetWidth);
  const std::uint32_t y0 = std::min(viewport_.y, targetHeight);
  // Added in 64 bits, because x + width can pass 32 bits and would wrap to a small right edge.
  const auto x1 = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(targetWidth, std::uint64_t{viewport_.x} + viewport_.width));
  const auto y1 = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(targetHeight, std::uint64_t{viewport_.y} + viewport_.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
            static_cast<GLsizei>(y1 - y0));
  GLbitfield mask = 0;
  if ((flags & GPU_CLEAR_TARGET) != 0) {
    glClearColor(
        static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
        static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 24) & 0xFF) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
    // Every channel takes the colour, alpha too, whatever the write mask:
    // the normal mask leaves alpha out, and a target cleared under it would
    // keep the alpha it held before (nothing, in a fresh one).
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if ((flags & GPU_CLEAR_ZBUFFER) != 0) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if ((flags & GPU_CLEAR_STENCIL) != 0) {
    // No render state here sets the stencil write mask, so this one needs no putting back.
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  // Nothing else in the device turns the scissor test on, so it is switched off without asking how
  // it was.
  glDisable(GL_SCISSOR_TEST);
  // GL's clear obeys the write masks; the device's clears colour, depth and
  // stencil whatever the last material left, and leaves those states as
  // they were.
  if ((flags & GPU_CLEAR_TARGET) != 0) {
    glColorMask((colourMask_ & 1u) != 0, (colourMask_ & 2u) != 0, (colourMask_ & 4u) != 0,
                (colourMask_ & 8u) != 0);
  }
  if ((flags & GPU_CLEAR_ZBUFFER) != 0) glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
  return GpuResult::Ok;
}

namespace {

// The GL twin of a blend factor (the engine's numbering); the second source
// colour (16) has none: it reads as one.
GLenum BlendFactor(std::uint32_t factor) {
  switch (factor) {
    case 1:
      return GL_ZERO;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_SRC_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_DST_COLOR;
    case 10:
      return GL_ONE_MINUS_DST_COLOR;
    case 11:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

// 2 takes the destination from the source and 3 the source from the destination. 1 and numbers
// outside the list add.
GLenum BlendOperation(std::uint32_t operation) {
  switch (operation) {
    case 2:
      return GL_FUNC_SUBTRACT;
    case 3:
      return GL_FUNC_REVERSE_SUBTRACT;
    case 4:
      return GL_MIN;
    case 5:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// The GL comparison of the engine's (1 never .. 8 always).
GLenum Comparison(std::uint32_t function) {
  // Function n sits at entry n - 1: 4 gives GL_LEQUAL. Numbers outside 1 to 8, an unset 0 among
  // them, let everything pass.
  constexpr GLenum kFunctions[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return function >= 1 && function <= 8 ? kFunctions[function - 1] : GL_ALWAYS;
}

// The numbers 1 to 8 pick the entry one lower: 3 replaces, 4 and 5 count and stop at the ends, 7
// and 8 count and wrap around. Other numbers keep the stored value.
GLenum StencilOperation(std::uint32_t operation) {
  constexpr GLenum kOperations[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return operation >= 1 && operation <= 8 ? kOperations[operation - 1] : GL_KEEP;
}

}  // namespace

// GL takes both factors in one call while the engine sets them one at a time, so the stored
// partner goes along. `blend_` holds source, destination and operation, in this order.
void GlGpuDevice::ApplyBlend() {
  glBlendEquation(BlendOperation(blend_[2]));
  glBlendFunc(BlendFactor(blend_[0]), BlendFactor(blend_[1]));
}

// `stencil_` holds function, reference and mask. GL wants the three together, so a change to one
// sends the others again. The mask here is the one applied to the comparison.
void GlGpuDevice::ApplyStencil() {
  glStencilFunc(Comparison(stencil_[0]), static_cast<GLint>(stencil_[1]), stencil_[2]);
}

// Most states go straight to GL. Depth writing and the colour mask are stored too, because Clear
// overrides them and needs them back, as Present and StretchCopy do with the mask. The alpha test
// has no GL state in a 3.3 core shader pipeline: its three values wait here until a draw hands
// them to the fragment program.
void GlGpuDevice::SetRenderState(std::uint32_t state, std::uint32_t value) {
  const CallScope call(*this);
  if (!call) return;
  const auto enable = [](GLenum capability, std::uint32_t on) {
    if (on != 0) {
      glEnable(capability);
    } else {
      glDisable(capability);
    }
  };
  switch (state) {
    case GPU_RS_ZENABLE:
      enable(GL_DEPTH_TEST, value);
      break;
    case GPU_RS_ZWRITEENABLE:
      // Kept for Clear, which opens the depth mask and then returns to this value.
      depthWrite_ = value != 0;
      glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
      break;
    case GPU_RS_ZFUNC:
      glDepthFunc(Comparison(value));
      break;
    case GPU_RS_FILLMODE:
      // 1 point, 2 wireframe, 3 solid.
      glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : value == 2 ? GL_LINE : GL_FILL);
      break;
    case GPU_RS_CULLMODE:
      // 1 none, 2 clockwise, 3 counter-clockwise (the faces culled).
      if (value == 1) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        // Create declared GL's counter-clockwise faces as front, and those are the engine's
        // clockwise ones after the flip in y. Culling clockwise faces therefore means culling GL's
        // front.
        glCullFace(value == 2 ? GL_FRONT : GL_BACK);
      }
      break;
    case GPU_RS_ALPHABLENDENABLE:
      enable(GL_BLEND, value);
      break;
    case GPU_RS_SRCBLEND:
      blend_[0] = value;
      ApplyBlend();
      break;
    case GPU_RS_DESTBLEND:
      blend_[1] = value;
      ApplyBlend();
      break;
    case GPU_RS_BLENDOP:
      blend_[2] = value;
      ApplyBlend();
      break;
    case GPU_RS_ALPHATESTENABLE:
      // No GL call: each draw sends these values as a uniform.
      alphaTest_[0] = value;
      break;
    case GPU_RS_ALPHAFUNC:
      alphaTest_[1] = value;
      break;
    case GPU_RS_ALPHAREF:
      alphaTest_[2] = value;
      break;
    case GPU_RS_STENCILENABLE:
      enable(GL_STENCIL_TEST, value);
      break;
    case GPU_RS_STENCILFUNC:
      stencil_[0] = value;
      ApplyStencil();
      break;
    case GPU_RS_STENCILREF:
      stencil_[1] = value;
      ApplyStencil();
      break;
    case GPU_RS_STENCILMASK:
      stencil_[2] = value;
      ApplyStencil();
      break;
    case GPU_RS_STENCILPASS:
      // Stencil and depth failures leave the stored value alone; the engine's setting covers the
      // case where both tests pass.
      glStencilOp(GL_KEEP, GL_KEEP, StencilOperation(value));
      break;
    case GPU_RS_COLORWRITEENABLE:
      // Bits 0 to 3 stand for red, green, blue and alpha, so 7 writes the colours and leaves alpha
      // as it is.
      colourMask_ = value & 15u;
      glColorMask((value & 1u) != 0, (value & 2u) != 0, (value & 4u) != 0, (value & 8u) != 0);
      break;
    default:
      // Lighting, dithering and the rest have nothing to do here.
      break;
  }
}

// Recorded without a GL call; ApplyBorderAddressing reads the address modes and border colour at
// the next draw. Stages from 8 and types from 16 on are ignored, as the table has no room for
// them.
void GlGpuDevice::SetSamplerState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) {
  if (stage < 8 && type < 16) samplerStates_[stage][type] = value;
}

// Ignored: how vertex colour and texture combine is written into the fragment programs.
void GlGpuDevice::SetTextureStageState(std::uint32_t /*stage*/, std::uint32_t /*type*/,
                                       std::uint32_t /*value*/) {}

GpuResult GlGpuDevice::SetVertexShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) {
  // Compared with what is left of the file, as start + count could wrap at 32 bits. From register
  // 250 at most 6 fit, and a write that is too long is refused whole.
  if (start > 256 || count > 256 - start) return GpuResult::Failed;
  WriteRegisters(vsConstants_, start, data, count, vsChanged_);
  return GpuResult::Ok;
}

// The same bounds as for vertex registers. These values reach GL with a generated draw; the
// device's own programs do not read them.
GpuResult GlGpuDevice::SetPixelShaderConstantF(std::uint32_t start, const float* data, std::uint32_t count) {
  if (start > 256 || count > 256 - start) return GpuResult::Failed;
  WriteRegisters(psConstants_, start, data, count, psChanged_);
  return GpuResult::Ok;
}

// The ramp is stored even without a context, and Create then uploads it. Since the table is
// applied in Present, a change alters the next picture shown and not what has been drawn.
void GlGpuDevice::SetGammaRamp(const GpuGammaRamp& ramp, bool /*calibrate*/) {
  const CallScope call(*this);
  gamma_ = ramp;
  if (call) UploadGamma();
}

// Gives 0 for a length of zero or without a usable context. The GL store starts without contents
// while `shadow` starts as zeros; an unlock brings the range it covers into step.
GpuHandle GlGpuDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) {
  const CallScope call(*this);
  if (!call || length == 0) return 0;
  auto buffer = std::make_unique<Buffer>();
  buffer->target = GL_ARRAY_BUFFER;
  buffer->shadow.assign(length, 0);
  buffer->usage = usage;
  buffer->pool = pool;
  glGenBuffers(1, &buffer->name);
  glBindBuffer(GL_ARRAY_BUFFER, buffer->name);
  glBufferData(GL_ARRAY_BUFFER, length, nullptr,
               (usage & GPU_USAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  const GpuHandle handle = nextHandle_++;
  buffers_[handle] = std::move(buffer);
  return handle;
}

// A GL buffer is not tied to the target it was first bound to, so changing the recorded one is
// enough. Making it as an array buffer also leaves the index binding of the current vertex array
// alone.
GpuHandle GlGpuDevice::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) {
  const GpuHandle handle = CreateVertexBuffer(length, usage, pool);
  if (handle) buffers_[handle]->target = GL_ELEMENT_ARRAY_BUFFER;
  return handle;
}

// Hands out a pointer into `shadow` without touching GL. The bytes are those of earlier locks, so
// part of a buffer can be changed. A size of 0 means the rest: in 100 bytes, offset 40 with size 0
// locks 60, and size 61 gives null.
void* GlGpuDevice::LockBuffer(GpuHandle handle, std::uint32_t offset, std::uint32_t size,
                              std::uint32_t /*flags*/) {
  auto it = buffers_.find(handle);
  if (it == buffers_.end() || it->second->locked) return nullptr;
  Buffer& buffer = *it->second;
  const std::size_t length = buffer.shadow.size();
  if (offset > length) return nullptr;
  if (size == 0) size = static_cast<std::uint32_t>(length - offset);
  // Set against the bytes left rather than adding offset and size, whose sum could wrap.
  if (size > length - offset) return nullptr;
  buffer.locked = true;
  buffer.lockOffset = offset;
  buffer.lockSize = size;
  return buffer.shadow.data() + offset;
}

// Ends the lock and sends just the locked range. An unlock without a lock does nothing, and
// without a usable context the lock ends with no upload.
void GlGpuDevice::UnlockBuffer(GpuHandle handle) {
  const CallScope call(*this);
  auto it = buffers_.find(handle);
  if (it == buffers_.end() || !it->second->locked) return;
  Buffer& buffer = *it->second;
  buffer.locked = false;
  if (!call) return;
  // Index buffers bind into the bound vertex array: the device's own, never
  // a generated draw's.
  if (buffer.target == GL_ELEMENT_ARRAY_BUFFER) BindVertexArray(vao_);
  glBindBuffer(buffer.target, buffer.name);
  glBufferSubData(buffer.target, buffer.lockOffset, buffer.lockSize,
                  buffer.shadow.data() + buffer.lockOffset);
}

// Cached vertex arrays that use the buffer go before it does, as they remember its GL name and GL
// may give that name out again. Streams that still hold the handle are left as they are; draws
// look it up and find nothing.
void GlGpuDevice::ReleaseBuffer(GpuHandle handle) {
  const CallScope call(*this);
  auto it = buffers_.find(handle);
  if (it == buffers_.end()) return;
  if (call) {
    DropLayoutsOf(handle);
    glDeleteBuffers(1, &it->second->name);
  }
  buffers_.erase(it);
}

// Recorded only: whether the buffer exists and is long enough is checked by the draw. Streams from
// 16 on are ignored.
void GlGpuDevice::SetStreamSource(std::uint32_t stream, GpuHandle buffer, std::uint32_t offset,
                                  std::uint32_t stride) {
  if (stream < 16) streams_[stream] = Stream{buffer, offset, stride};
}

// Checks the draw against the processor copies of its buffers, then chooses a route: the generated
// pair when both shaders are set, the pretransformed program when the declared position has four
// floats and no vertex shader is set, and otherwise the plain program. Indices are 16-bit on every
// route.
GpuResult GlGpuDevice::DrawIndexedPrimitive(GpuPrimitiveType type, std::int32_t baseVertex,
                                            std::uint32_t minIndex, std::uint32_t vertexCount,
                                            std::uint32_t startIndex, std::uint32_t primitiveCount) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  GLenum mode = GL_TRIANGLES;
  std::uint64_t count = 0;
  if (!DrawShape(type, primitiveCount, mode, count)) return GpuResult::Failed;
  auto positions = buffers_.find(streams_[0].buffer);
  auto indices = buffers_.find(indices_);
  if (positions == buffers_.end() || indices == buffers_.end() || streams_[0].stride == 0)
    return GpuResult::Failed;
  // Indices beyond the index buffer, or a vertex range beyond the position
  // stream, are refused rather than read.
  if ((static_cast<std::uint64_t>(startIndex) + count) * 2 > indices->second->shadow.size())
    return GpuResult::Failed;
  // One past the highest vertex the caller names. Vertices 0 to 99 at stride 20 and offset 0 thus
  // need 100 x 20 = 2000 bytes in stream 0.
  const std::int64_t lastVertex = static_cast<std::int64_t>(baseVertex) + minIndex + vertexCount;
  if (baseVertex < 0 || static_cast<std::uint64_t>(lastVertex) * streams_[0].stride + streams_[0].offset >
                            positions->second->shadow.size())
    return GpuResult::Failed;
  // Tested after the ranges, so a draw of nothing still fails when its buffers do not fit.
  if (count == 0) return GpuResult::Ok;
  // Done before the route is chosen, as wrap modes belong to the textures and all three routes
  // sample them.
  ApplyBorderAddressing();
  if (generated_.HasShader(vertexShader_, GpuShaderStage::Vertex) &&
      generated_.HasShader(pixelShader_, GpuShaderStage::Pixel)) {
    return DrawGenerated(mode, count, baseVertex, minIndex, vertexCount, startIndex);
  }
  if (const GpuVertexElement* position = PretransformedPosition()) {
    return DrawPretransformed(*position, mode, count, baseVertex, minIndex, vertexCount, startIndex);
  }
  // The plain route ignores the vertex declaration: stream 0 starts with three floats of position,
  // and other inputs are found by stride.
  UseProgram(drawProgram_.Name());
  BindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, positions->second->name);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(streams_[0].stride),
                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(streams_[0].offset)));
  // Colours and texture coordinates from the first streams of their strides.
  auto bindAttribute = [&](GLuint attribute, std::uint32_t stride) {
    // The stride alone says what a stream holds: 4 bytes are a packed colour, 8 bytes two floats
    // of texture coordinates. Stream 0 is left out, being the position.
    for (std::uint32_t s = 1; s < 16; ++s) {
      if (streams_[s].stride != stride) continue;
      auto it = buffers_.find(streams_[s].buffer);
      if (it == buffers_.end()) continue;
      glBindBuffer(GL_ARRAY_BUFFER, it->second->name);
      glEnableVertexAttribArray(attribute);
      const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(streams_[s].offset));
      if (stride == 4) {
        // Packed ARGB, stored blue first: GL reads it as BGRA.
        glVertexAttribPointer(attribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, offset);
      } else {
        glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 8, offset);
      }
      return true;
    }
    // With its array off, the input reads the constant that the caller sets through SetInputValue:
    // white for colour, zeros for coordinates.
    glDisableVertexAttribArray(attribute);
    return false;
  };
  if (!bindAttribute(1, 4)) SetInputValue(1, 1.0f, 1.0f, 1.0f, 1.0f);
  const bool texcoords = bindAttribute(2, 8);
  if (!texcoords) SetInputValue(2, 0.0f, 0.0f, 0.0f, 1.0f);
  // Sampling needs coordinates and a texture that exists in GL, which system-memory ones do not.
  // Otherwise the vertex colour is drawn alone.
  auto stage0 = textures_.find(stageTextures_[0]);
  const bool textured =
      texcoords && stage0 != textures_.end() && stage0->second->desc.kind != GpuTextureKind::SystemMemory;
  // The index binding is stored in the bound vertex array, so it has to follow BindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->second->name);
  // c0 to c3 are the first 16 floats of the register file, so its start can be passed as the
  // matrix.
  glUniform4fv(wvpLocation_, 4, vsConstants_);
  // The device's pixel centres lie on whole coordinates, GL's half a pixel
  // further right and down: the geometry moves by that half pixel.
  const float halfPixel[2] = {viewport_.width ? 1.0f / static_cast<float>(viewport_.width) : 0.0f,
                              viewport_.height ? -1.0f / static_cast<float>(viewport_.height) : 0.0f};
  // At 800 x 600 the offset is (1/800, -1/600): clip space is 2 units wide, so a pixel is 2/800
  // and half of it 1/800. The program adds it before it negates y.
  glUniform2fv(halfPixelLocation_, 1, halfPixel);
  glUniform1i(texturedLocation_, textured ? 1 : 0);
  glUniform3i(alphaTestLocation_, alphaTest_[0] != 0 ? 1 : 0, static_cast<GLint>(alphaTest_[1]),
              static_cast<GLint>(alphaTest_[2] & 0xFFu));
  // GL wants the start as a byte offset, two bytes an index, and adds `baseVertex` to each index
  // it reads.
  glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2),
                           baseVertex);
  return GpuResult::Ok;
}

// Makes the processor copy of every face and level, then, unless the texture is for system memory,
// GL storage for the same levels, so that an unlock just replaces contents. Render targets and
// cubes also get their framebuffers here. Gives 0 for an empty size, an unusable format or a
// framebuffer the driver refuses.
GpuHandle GlGpuDevice::CreateTexture(const GpuTextureDesc& desc) {
  const CallScope call(*this);
  if (!call || desc.width == 0 || desc.height == 0 || desc.format == GpuFormat::Unknown ||
      desc.format == GpuFormat::D24S8) {
    return 0;
  }
  auto texture = std::make_unique<Texture>();
  texture->desc = desc;
  // Cube faces are square, so the width counts for both sides and `desc.height` is not used.
  const std::uint32_t height = desc.kind == GpuTextureKind::Cube ? desc.width : desc.height;
  // 0 levels asks for the whole chain, and a request beyond it is cut down: a 4 x 4 texture has at
  // most 3 levels.
  texture->levelCount =
      desc.levels == 0 ? FullChain(desc.width, height) : std::min(desc.levels, FullChain(desc.width, height));
  const std::uint32_t faces = desc.kind == GpuTextureKind::Cube ? 6 : 1;
  for (std::uint32_t face = 0; face < faces; ++face) {
    for (std::uint32_t level = 0; level < texture->levelCount; ++level) {
      const std::uint32_t w = LevelSize(desc.width, level);
      const std::uint32_t h = LevelSize(height, level);
      texture->widths.push_back(w);
      texture->heights.push_back(h);
      texture->levels.emplace_back(
          static_cast<std::size_t>(GpuRowBytes(desc.format, w)) * GpuRowCount(desc.format, h), 0);
    }
  }
  if (desc.kind != GpuTextureKind::SystemMemory) {
    const GLenum bind = BindTarget(desc);
    glGenTextures(1, &texture->name);
    const ScopedTextureBinding binding(bind, texture->name);
    // With a mipmap filter GL expects levels down to 1 x 1 unless told where the chain ends; a
    // shorter one would count as incomplete and not be sampled.
    glTexParameteri(bind, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture->levelCount - 1));
    glTexParameteri(bind, GL_TEXTURE_MIN_FILTER,
                    texture->levelCount > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(bind, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const bool compressed = GpuIsBlockCompressed(desc.format);
    const GlFormat gl = FormatOf(desc.format);
    // The unused bits are uploaded as they come, and the swizzle makes a shader read one in their
    // place.
    if (!compressed && gl.opaque) glTexParameteri(bind, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    for (std::uint32_t face = 0; face < faces; ++face) {
      for (std::uint32_t level = 0; level < texture->levelCount; ++level) {
        const GLsizei w = static_cast<GLsizei>(LevelSize(desc.width, level));
        const GLsizei h = static_cast<GLsizei>(LevelSize(height, level));
        if (compressed && s3tc_) {
          // GL checks the byte count against the level's size, so the zero-filled copy supplies
          // both size and first contents.
          const auto& data = texture->levels[face * texture->levelCount + level];
          glCompressedTexImage2D(FaceTarget(desc, face), static_cast<GLint>(level),
                                 CompressedFormat(desc.format), w, h, 0, static_cast<GLsizei>(data.size()),
                                 data.data());
        } else if (compressed) {
          // Without the extension the level is stored as plain RGBA8, which UnlockTexture fills
          // with decoded texels.
          glTexImage2D(FaceTarget(desc, face), static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_BGRA,
                       GL_UNSIGNED_BYTE, nullptr);
        } else {
          glTexImage2D(FaceTarget(desc, face), static_cast<GLint>(level), gl.internal, w, h, 0, gl.format,
                       gl.type, nullptr);
        }
      }
    }
    if (desc.kind == GpuTextureKind::RenderTarget || desc.kind == GpuTextureKind::Cube) {
      // Made once, one for each face, so that changing the target later takes no more than a bind.
      glGenFramebuffers(static_cast<GLsizei>(faces), texture->faceFramebuffers);
      for (std::uint32_t face = 0; face < faces; ++face) {
        glBindFramebuffer(GL_FRAMEBUFFER, texture->faceFramebuffers[face]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FaceTarget(desc, face), texture->name,
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
          // The device's own target is bound again before these framebuffers are deleted, and the
          // texture goes with them: its entry was not yet in the map, so nothing else would
          // release it.
          BindCurrentTarget();
          glDeleteFramebuffers(static_cast<GLsizei>(faces), texture->faceFramebuffers);
          glDeleteTextures(1, &texture->name);
          return 0;
        }
      }
      BindCurrentTarget();
    }
  }
  const GpuHandle handle = nextHandle_++;
  textures_[handle] = std::move(texture);
  return handle;
}

// Hands out the processor copy of one level. No lock is recorded and GL is not touched;
// UnlockTexture does the upload.
GpuResult GlGpuDevice::LockTexture(GpuHandle handle, std::uint32_t face, std::uint32_t level,
                                   std::uint32_t /*flags*/, GpuLockedRect& locked) {
  auto it = textures_.find(handle);
  // The level needs a check of its own: one past the last would otherwise land on the next face's
  // first entry. A face that is too high runs off the end of `levels` and is caught below.
  if (it == textures_.end() || level >= it->second->levelCount) return GpuResult::Failed;
  Texture& texture = *it->second;
  const std::size_t index = static_cast<std::size_t>(face) * texture.levelCount + level;
  if (index >= texture.levels.size()) return GpuResult::Failed;
  locked.pitch = static_cast<std::int32_t>(GpuRowBytes(texture.desc.format, texture.widths[index]));
  locked.bits = texture.levels[index].data();
  return GpuResult::Ok;
}

// Uploads the whole level from the processor copy, whatever part was changed. As locks are not
// recorded, calling it without one just sends the same bytes again.
void GlGpuDevice::UnlockTexture(GpuHandle handle, std::uint32_t face, std::uint32_t level) {
  const CallScope call(*this);
  auto it = textures_.find(handle);
  if (it == textures_.end() || !call) return;
  Texture& texture = *it->second;
  if (texture.desc.kind == GpuTextureKind::SystemMemory || level >= texture.levelCount) return;
  const std::size_t index = static_cast<std::size_t>(face) * texture.levelCount + level;
  if (index >= texture.levels.size()) return;
  const std::vector<std::uint8_t>& data = texture.levels[index];
  const GLsizei w = static_cast<GLsizei>(texture.widths[index]);
  const GLsizei h = static_cast<GLsizei>(texture.heights[index]);
  // GL reads the whole level from the copy: never more than it holds.
  if (data.size() < static_cast<std::size_t>(GpuRowBytes(texture.desc.format, texture.widths[index])) *
                        GpuRowCount(texture.desc.format, texture.heights[index]))
    return;
  const GLenum bind = BindTarget(texture.desc);
  const ScopedTextureBinding binding(bind, texture.name);
  // Rows go up in the order they are stored: row 0 is the top, sampled at
  // v = 0 as the engine expects, as drawn targets store theirs.
  if (GpuIsBlockCompressed(texture.desc.format)) {
    if (s3tc_) {
      glCompressedTexSubImage2D(FaceTarget(texture.desc, face), static_cast<GLint>(level), 0, 0, w, h,
                                CompressedFormat(texture.desc.format), static_cast<GLsizei>(data.size()),
                                data.data());
    } else {
      // GL cannot take the blocks here, so they are decoded into a temporary BGRA picture that
      // fits the RGBA8 storage made by CreateTexture.
      std::vector<std::uint8_t> bgra(static_cast<std::size_t>(w) * h * 4);
      GlDecodeBlocks(texture.desc.format, data.data(), static_cast<std::uint32_t>(w),
                     static_cast<std::uint32_t>(h), bgra.data());
      glTexSubImage2D(FaceTarget(texture.desc, face), static_cast<GLint>(level), 0, 0, w, h, GL_BGRA,
                      GL_UNSIGNED_BYTE, bgra.data());
    }
  } else {
    const GlFormat gl = FormatOf(texture.desc.format);
    glTexSubImage2D(FaceTarget(texture.desc, face), static_cast<GLint>(level), 0, 0, w, h, gl.format, gl.type,
                    data.data());
  }
  // The smaller levels are rebuilt from level 0, so unlocking another level does not set this off.
  // They change in GL alone; the processor copies of those levels keep their old bytes.
  if (level == 0 && (texture.desc.usage & GPU_USAGE_AUTOGENMIPMAP) != 0 && texture.levelCount > 1) {
    glGenerateMipmap(bind);
  }
}

// A texture that is being drawn to first gives way to the back buffer, so that no deleted
// framebuffer stays the target.
void GlGpuDevice::ReleaseTexture(GpuHandle handle) {
  const CallScope call(*this);
  auto it = textures_.find(handle);
  if (it == textures_.end()) return;
  if (target_ == handle) SetRenderTarget(0, 0);
  if (call) {
    glDeleteFramebuffers(6, it->second->faceFramebuffers);
    glDeleteTextures(1, &it->second->name);
  }
  textures_.erase(it);
  // The border modes are remembered by handle and go with the texture.
  borders_.erase(handle);
}

// Binds a texture to a stage, or nothing when the handle is not in the map. The call to GL is
// skipped when the stage is known to hold this texture, so code that binds on a unit directly has
// to clear the stage's bit in `stagesKnown_` to get it back.
void GlGpuDevice::SetTexture(std::uint32_t stage, GpuHandle handle) {
  const CallScope call(*this);
  if (!call || stage >= 8) return;
  const auto bit = static_cast<std::uint8_t>(1u << stage);
  if (stageTextures_[stage] == handle && (stagesKnown_ & bit) != 0) return;
  stageTextures_[stage] = handle;
  stagesKnown_ |= bit;
  glActiveTexture(GL_TEXTURE0 + stage);
  auto it = textures_.find(handle);
  if (it == textures_.end()) {
    glBindTexture(GL_TEXTURE_2D, 0);
  } else {
    glBindTexture(BindTarget(it->second->desc), it->second->name);
  }
  // Code that binds textures for its own use relies on unit 0 being active.
  glActiveTexture(GL_TEXTURE0);
}

// Handle 0 means the back buffer. Every successful change sets the viewport to the whole target,
// so a viewport has to be set after the target it is for. A refused handle leaves target and
// viewport as they were.
GpuResult GlGpuDevice::SetRenderTarget(GpuHandle handle, std::uint32_t face) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  if (handle == 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    target_ = 0;
    targetFace_ = 0;
    viewport_ = GpuViewport{0, 0, parameters_.backBufferWidth, parameters_.backBufferHeight, 0.0f, 1.0f};
    ApplyViewport();
    return GpuResult::Ok;
  }
  auto it = textures_.find(handle);
  if (it == textures_.end() || (it->second->desc.kind != GpuTextureKind::RenderTarget &&
                                it->second->desc.kind != GpuTextureKind::Cube)) {
    return GpuResult::Failed;
  }
  // A face past 5 counts as the last one, and kinds other than cubes have just face 0.
  const std::uint32_t f =
      it->second->desc.kind == GpuTextureKind::Cube ? std::min<std::uint32_t>(face, 5) : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, it->second->faceFramebuffers[f]);
  target_ = handle;
  targetFace_ = f;
  viewport_ = GpuViewport{0, 0, it->second->widths[0], it->second->heights[0], 0.0f, 1.0f};
  ApplyViewport();
  return GpuResult::Ok;
}

// The surface is single-sampled and belongs to no framebuffer until SetDepthStencil attaches it.
GpuHandle GlGpuDevice::CreateDepthStencil(std::uint32_t width, std::uint32_t height) {
  const CallScope call(*this);
  if (!call) return 0;
  GLuint renderbuffer = 0;
  glGenRenderbuffers(1, &renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height));
  const GpuHandle handle = nextHandle_++;
  depthSurfaces_[handle] = renderbuffer;
  return handle;
}

// Attaches the surface to the framebuffer of the current texture target, so the target has to be
// set first. The back buffer keeps the depth buffer it was made with, and there the handle is just
// recorded. A handle not in the map detaches depth.
void GlGpuDevice::SetDepthStencil(GpuHandle surface) {
  const CallScope call(*this);
  depthStencil_ = surface;
  if (target_ == 0 || !call) return;
  auto it = depthSurfaces_.find(surface);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            it == depthSurfaces_.end() ? 0 : it->second);
}

// The record is cleared too, so that `depthStencil_` does not name a surface that is gone.
void GlGpuDevice::ReleaseDepthStencil(GpuHandle surface) {
  const CallScope call(*this);
  auto it = depthSurfaces_.find(surface);
  if (it == depthSurfaces_.end()) return;
  if (call) glDeleteRenderbuffers(1, &it->second);
  depthSurfaces_.erase(it);
  if (depthStencil_ == surface) depthStencil_ = 0;
}

// Reads level 0 of a face as BGRA, top row first. System-memory textures answer from the processor
// copy, render targets and cubes through their framebuffers, and the rest through glGetTexImage,
// for which they have to be bound.
GpuResult GlGpuDevice::ReadTexture(GpuHandle handle, std::uint32_t face, GpuPicture& picture) {
  const CallScope call(*this);
  auto it = textures_.find(handle);
  if (it == textures_.end() || !call) return GpuResult::Failed;
  Texture& texture = *it->second;
  picture.width = texture.widths[0];
  picture.height = texture.heights[0];
  picture.format = texture.desc.format;
  picture.bgra.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);
  if (texture.desc.kind == GpuTextureKind::SystemMemory) {
    // The copy is handed over unconverted, so a format must have 4 bytes a texel to pass as BGRA.
    if (GpuBytesPerTexel(texture.desc.format) != 4) return GpuResult::Failed;
    picture.bgra = texture.levels[0];
    return GpuResult::Ok;
  }
  const std::uint32_t f = texture.desc.kind == GpuTextureKind::Cube ? std::min<std::uint32_t>(face, 5) : 0;
  // Drawn and uploaded textures alike store their top row first.
  if (texture.desc.kind == GpuTextureKind::RenderTarget || texture.desc.kind == GpuTextureKind::Cube) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, texture.faceFramebuffers[f]);
    glReadPixels(0, 0, static_cast<GLsizei>(picture.width), static_cast<GLsizei>(picture.height), GL_BGRA,
                 GL_UNSIGNED_BYTE, picture.bgra.data());
  } else {
    const ScopedTextureBinding binding(BindTarget(texture.desc), texture.name);
    glGetTexImage(FaceTarget(texture.desc, f), 0, GL_BGRA, GL_UNSIGNED_BYTE, picture.bgra.data());
  }
  // This sets the read and the draw binding together, which undoes the read framebuffer bound
  // above.
  BindCurrentTarget();
  return GpuResult::Ok;
}

// Brings a target's picture from GL into the processor copy of a system-memory texture, where
// LockTexture can reach it. Both must have the same size, as nothing is scaled and the level is
// replaced as a whole.
GpuResult GlGpuDevice::GetRenderTargetData(GpuHandle target, GpuHandle destination) {
  auto from = textures_.find(target);
  auto to = textures_.find(destination);
  if (from == textures_.end() || to == textures_.end()) return GpuResult::Failed;
  if (to->second->desc.kind != GpuTextureKind::SystemMemory ||
      from->second->widths[0] != to->second->widths[0] ||
      from->second->heights[0] != to->second->heights[0] || GpuBytesPerTexel(to->second->desc.format) != 4) {
    return GpuResult::Failed;
  }
  GpuPicture picture;
  if (ReadTexture(target, 0, picture) != GpuResult::Ok) return GpuResult::Failed;
  // The old bytes are swapped for a new vector, so a pointer from an earlier LockTexture no longer
  // leads to this level.
  to->second->levels[0] = std::move(picture.bgra);
  return GpuResult::Ok;
}

namespace {

// Reads the colour of `framebuffer` (w x h, top row first) as BGRA rows.
void ReadRows(GLuint framebuffer, std::uint32_t width, std::uint32_t height, GpuPicture& picture) {
  // Leaves `framebuffer` bound for reading; both callers end with BindCurrentTarget, which undoes
  // it.
  picture.width = width;
  picture.height = height;
  picture.bgra.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE,
               picture.bgra.data());
}

}  // namespace

GpuResult GlGpuDevice::ReadBackBuffer(GpuPicture& picture) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  // A multisampled back buffer is read through its resolved copy.
  Resolve();
  ReadRows(resolveFramebuffer_, parameters_.backBufferWidth, parameters_.backBufferHeight, picture);
  picture.format = parameters_.backBufferFormat;
  BindCurrentTarget();
  return GpuResult::Ok;
}

// Gives the picture as the last Present left it: after the gamma pass and before the flip into the
// window, so its top row still comes first.
GpuResult GlGpuDevice::ReadPresented(GpuPicture& picture) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  ReadRows(presentFramebuffer_, parameters_.backBufferWidth, parameters_.backBufferHeight, picture);
  picture.format = parameters_.backBufferFormat;
  BindCurrentTarget();
  return GpuResult::Ok;
}

void GlGpuDevice::SetWindowFullScreenStyle(bool fullScreen) {
  if (context_) context_->SetFullScreenStyle(fullScreen);
}

// --- The context and the lock ----------------------------------------------------

bool GlGpuDevice::Current() {
  return context_ && (context_->IsCurrent() || context_->MakeCurrent());
}

// Makes the context current on the thread that took the lock. A foreign thread is also counted,
// once, and stays counted until it ends rather than until it unlocks; while the count is above
// zero CallScope takes the lock for every call.
void GlGpuDevice::OnLockTaken() {
  if (std::this_thread::get_id() != home_) {
    std::vector<std::shared_ptr<std::atomic<int>>>& counters = tForeignUse.counters;
    // The list is searched for this device's counter, so a thread that uses two devices is counted
    // by each of them.
    if (std::find(counters.begin(), counters.end(), foreignThreads_) == counters.end()) {
      foreignThreads_->fetch_add(1);
      counters.push_back(foreignThreads_);
    }
  }
  Current();
}

// Has to run while the lock is still held: a context can be current on one thread at a time, so it
// must be let go before the next holder tries to take it.
void GlGpuDevice::OnLockReleasing() {
  if (!context_ || !context_->IsCurrent()) return;
  // The context goes with the lock, except when the creating thread lets go
  // of the lock a call took for itself while no other thread uses the
  // device: a lock taken by the caller says another thread may want it
  // next. The creating thread takes it back at its next call.
  const bool keep =
      std::this_thread::get_id() == home_ && tCallUnlocking == this && foreignThreads_->load() == 0;
  if (!keep) context_->ReleaseCurrent();
}

// --- Generated shaders ---------------------------------------------------------

GpuHandle GlGpuDevice::CreateVertexDeclaration(const GpuVertexElement* elements, std::uint32_t count) {
  if (!context_) return 0;
  // The number is used up only once the declaration is accepted.
  const GpuHandle handle = nextHandle_;
  if (!generated_.AddDeclaration(handle, elements, count)) return 0;
  ++nextHandle_;
  return handle;
}

// Layouts are keyed by declaration, among other things. All are dropped without searching for
// those that used it, and the next draws build what they need.
void GlGpuDevice::ReleaseVertexDeclaration(GpuHandle declaration) {
  const CallScope call(*this);
  if (call) DropLayouts();
  generated_.RemoveDeclaration(declaration);
  if (declaration_ == declaration) declaration_ = 0;
}

// Informs the caller only; CreateShader ignores the profile it is given.
const char* GlGpuDevice::PreferredShaderProfile(GpuShaderStage stage) const {
  return stage == GpuShaderStage::Vertex ? "vs_3_0" : "ps_3_0";
}

GpuHandle GlGpuDevice::CreateShader(GpuShaderStage stage, const char* text, const char* entryPoint,
                                    const char* /*profile*/, std::string& errors) {
  const CallScope call(*this);
  if (!call) return 0;
  const GpuHandle handle = nextHandle_;
  if (!generated_.AddShader(handle, stage, text, entryPoint, errors)) return 0;
  ++nextHandle_;
  return handle;
}

// RemoveShader deletes the programs linked with the shader, and GL may give their names to new
// ones. Layouts are found by program name, so a leftover could match a program with other inputs;
// they are dropped first.
void GlGpuDevice::ReleaseShader(GpuHandle shader) {
  const CallScope call(*this);
  if (!call) return;
  DropLayouts();
  generated_.RemoveShader(shader);
  if (vertexShader_ == shader) vertexShader_ = 0;
  if (pixelShader_ == shader) pixelShader_ = 0;
}

// Draws with the linked pair. It relies on the checks of DrawIndexedPrimitive: `baseVertex` is not
// negative and the index buffer exists. Range checks come before the layout is looked up, so a
// refused draw leaves no vertex array behind.
GpuResult GlGpuDevice::DrawGenerated(std::uint32_t mode, std::uint64_t count, std::int32_t baseVertex,
                                     std::uint32_t minIndex, std::uint32_t vertexCount,
                                     std::uint32_t startIndex) {
  const std::vector<GpuVertexElement>* declaration = generated_.Declaration(declaration_);
  std::string error;
  GlLinkedProgram* program = generated_.Program(vertexShader_, pixelShader_, error, boundProgram_);
  if (!declaration || !program) return GpuResult::Failed;
  // Every input must find its element inside its stream's buffer; a range
  // past a buffer is refused rather than read. The fed inputs' streams make
  // the layout; the others read (0, 0, 0, 1).
  const std::uint64_t vertices = static_cast<std::uint64_t>(baseVertex) + minIndex + vertexCount;
  // Words 0 to 2 name program, declaration and index buffer; three words for each stream follow,
  // so those of stream 2 start at word 9. Streams the program does not read are not filled in, and
  // changing them keeps the layout.
  LayoutKey key;
  key.words[0] = program->name;
  key.words[1] = declaration_;
  key.words[2] = indices_;
  std::uint32_t unfed = 0;
  for (const ShaderAttribute& attribute : program->attributes) {
    const GpuVertexElement* element = FindElement(*declaration, attribute.usage, attribute.usageIndex);
    if (element && !ElementFits(*element, vertices)) return GpuResult::Failed;
    // An input with no element or no buffer is marked by a bit for its location, to be given a
    // constant further down.
    if (!element || !ElementFed(*element)) {
      if (attribute.location < 16) unfed |= 1u << attribute.location;
      continue;
    }
    const Stream& stream = streams_[element->stream & 15u];
    std::uint32_t* words = &key.words[3 + 3 * (element->stream & 15u)];
    words[0] = stream.buffer;
    words[1] = stream.offset;
    words[2] = stream.stride;
  }
  UseProgram(program->name);
  auto layout = layouts_.find(key);
  if (layout == layouts_.end()) {
    // At the limit all layouts go at once, and those still needed come back one at a time as draws
    // ask for them.
    if (layouts_.size() >= kMaxLayouts) DropLayouts();
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    BindVertexArray(vao);
    for (const ShaderAttribute& attribute : program->attributes) {
      const GpuVertexElement* element = FindElement(*declaration, attribute.usage, attribute.usageIndex);
      // The new array is bound, so the pointers set here are stored in it and later draws with the
      // same key need just the bind.
      if (element && ElementFed(*element)) PointInput(attribute.location, *element);
    }
    // The vertex array stores the index buffer as well, which is why the key holds `indices_`.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_.find(indices_)->second->name);
    layout = layouts_.emplace(key, vao).first;
  } else {
    BindVertexArray(layout->second);
  }
  // Constant inputs belong to the context and not to the vertex array, so a cached layout does not
  // bring them along. SetInputValue drops those that have not changed.
  for (std::uint32_t location = 0; unfed != 0; ++location, unfed >>= 1) {
    if ((unfed & 1u) != 0) SetInputValue(location, 0.0f, 0.0f, 0.0f, 1.0f);
  }
  // The uniform blocks are shared by the generated programs, so a change of program alone sends no
  // registers again.
  generated_.UploadConstants(vsConstants_, vsChanged_, psConstants_, psChanged_);
  const float halfPixel[2] = {viewport_.width ? 1.0f / static_cast<float>(viewport_.width) : 0.0f,
                              viewport_.height ? -1.0f / static_cast<float>(viewport_.height) : 0.0f};
  const std::int32_t alphaTest[3] = {alphaTest_[0] != 0 ? 1 : 0, static_cast<std::int32_t>(alphaTest_[1]),
                                     static_cast<std::int32_t>(alphaTest_[2] & 0xFFu)};
  // Bits compared: any change of bits (a zero's sign, a NaN) is sent.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  if (!program->uniformsSent || std::memcmp(program->sentHalfPixel, halfPixel, sizeof halfPixel) != 0) {
    // Uniform values belong to the program, so what was sent is remembered in it and not in the
    // device.
    glUniform2fv(program->halfPixel, 1, halfPixel);
    std::memcpy(program->sentHalfPixel, halfPixel, sizeof halfPixel);
  }
  if (!program->uniformsSent || std::memcmp(program->sentAlphaTest, alphaTest, sizeof alphaTest) != 0) {
    glUniform3i(program->alphaTest, alphaTest[0], alphaTest[1], alphaTest[2]);
    std::memcpy(program->sentAlphaTest, alphaTest, sizeof alphaTest);
  }
  program->uniformsSent = true;
  glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2),
                           baseVertex);
  return GpuResult::Ok;
}

// --- Bindings kept across draws ---------------------------------------------------------

void GlGpuDevice::UseProgram(std::uint32_t program) {
  // The comparison holds only if every change of program is recorded. Linking is the one made
  // elsewhere, and it writes `boundProgram_` itself.
  if (boundProgram_ == program) return;
  glUseProgram(program);
  boundProgram_ = program;
}

void GlGpuDevice::BindVertexArray(std::uint32_t vao) {
  // Index-buffer binds go into whichever array is bound, so code that makes them binds the array
  // it means through here first.
  if (boundVao_ == vao) return;
  glBindVertexArray(vao);
  boundVao_ = vao;
}

// Sets the constant that an input reads while its array is off, and remembers it so that repeats
// cost no call.
void GlGpuDevice::SetInputValue(std::uint32_t location, float x, float y, float z, float w) {
  const float value[4] = {x, y, z, w};
  // The mask keeps the shift in range. Locations from 16 on have no slot in the record and are
  // sent each time.
  const auto bit = static_cast<std::uint16_t>(1u << (location & 15u));
  // Bits compared: any change of bits (a zero's sign, a NaN) is sent.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  if (location < 16 && (inputValuesKnown_ & bit) != 0 && std::memcmp(inputValues_[location], value, 16) == 0)
    return;
  glVertexAttrib4f(location, x, y, z, w);
  if (location >= 16) return;
  std::memcpy(inputValues_[location], value, 16);
  inputValuesKnown_ |= bit;
}

// For a context that is new or has just been emptied: after this the next program, vertex array,
// input value and texture reach GL whatever was recorded.
void GlGpuDevice::ForgetBindings() {
  boundProgram_ = kUnknown;
  boundVao_ = kUnknown;
  inputValuesKnown_ = 0;
  stagesKnown_ = 0;
}

// Words of unused streams are compared too, so they must hold the same filler in every key.
bool GlGpuDevice::LayoutKey::operator==(const LayoutKey& other) const {
  return std::memcmp(words, other.words, sizeof words) == 0;
}

// Each word is mixed in and the result multiplied, so the order of the words counts. Two keys with
// the same hash are told apart by operator==.
std::size_t GlGpuDevice::LayoutHash::operator()(const LayoutKey& key) const {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint32_t word : key.words) hash = (hash ^ word) * 1099511628211ull;
  return static_cast<std::size_t>(hash);
}

void GlGpuDevice::DropLayouts() {
  for (const auto& [key, vao] : layouts_) {
    // Deleting the bound array makes GL fall back to none, and the name may come back for a new
    // array. A record still holding it would skip that array's bind.
    if (boundVao_ == vao) boundVao_ = kUnknown;
    glDeleteVertexArrays(1, &vao);
  }
  layouts_.clear();
}

// Drops the layouts whose index buffer, word 2, or one of whose streams, the first word of each
// three, is this buffer. Other layouts stay usable.
void GlGpuDevice::DropLayoutsOf(GpuHandle buffer) {
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    const std::uint32_t* words = it->first.words;
    bool uses = words[2] == buffer;
    for (std::uint32_t s = 0; s < 16 && !uses; ++s) uses = words[3 + 3 * s] == buffer;
    if (!uses) {
      ++it;
      continue;
    }
    if (boundVao_ == it->second) boundVao_ = kUnknown;
    glDeleteVertexArrays(1, &it->second);
    // erase gives the entry after the removed one, so the loop must not step on by itself here.
    it = layouts_.erase(it);
  }
}

// Whether the element has data to read: its stream has a stride and a buffer that still exists.
// The mask keeps the stream number within the 16 there are.
bool GlGpuDevice::ElementFed(const GpuVertexElement& element) const {
  const Stream& stream = streams_[element.stream & 15u];
  return stream.stride != 0 && buffers_.find(stream.buffer) != buffers_.end();
}

// Whether `vertices` vertices lie inside the element's buffer. The last one needs its element and
// not a whole stride: 100 vertices at stride 24 with 8 bytes at offset 12 need 99 x 24 + 20 = 2396
// bytes. A stream without a buffer passes, as its input is given a constant instead.
bool GlGpuDevice::ElementFits(const GpuVertexElement& element, std::uint64_t vertices) const {
  // Bytes by element type: one to four floats, then the packed colour. Types beyond these count as
  // 16, matching the four floats PointInput reads for them.
  static constexpr std::uint32_t kSizes[] = {4, 8, 12, 16, 4};
  const Stream& stream = streams_[element.stream & 15u];
  auto buffer = buffers_.find(stream.buffer);
  if (buffer == buffers_.end() || stream.stride == 0 || vertices == 0) return true;
  const std::uint32_t size = element.type <= GPU_DECLTYPE_COLOR ? kSizes[element.type] : 16;
  const std::uint64_t start = static_cast<std::uint64_t>(stream.offset) + element.offset;
  return (vertices - 1) * stream.stride + start + size <= buffer->second->shadow.size();
}

// Connects an input to its element in the bound vertex array, so the right array must be bound
// first. False means that the input was switched off and the caller has to give it a constant.
bool GlGpuDevice::PointInput(std::uint32_t location, const GpuVertexElement& element) {
  const Stream& stream = streams_[element.stream & 15u];
  auto buffer = buffers_.find(stream.buffer);
  if (buffer == buffers_.end() || stream.stride == 0) {
    glDisableVertexAttribArray(location);
    return false;
  }
  // glVertexAttribPointer stores the array buffer bound at that moment, so this bind has to come
  // before it.
  glBindBuffer(GL_ARRAY_BUFFER, buffer->second->name);
  glEnableVertexAttribArray(location);
  const std::uint64_t start = static_cast<std::uint64_t>(stream.offset) + element.offset;
  const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(start));
  if (element.type == GPU_DECLTYPE_COLOR) {
    // Packed ARGB, stored blue first: GL reads it as BGRA.
    glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stream.stride),
                          offset);
  } else {
    // Float types count from 0 for one component, so the number of components is the type plus
    // one.
    const GLint components = element.type <= GPU_DECLTYPE_FLOAT4 ? element.type + 1 : 4;
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stream.stride),
                          offset);
  }
  return true;
}

// --- Pretransformed draws -------------------------------------------------------

bool GlGpuDevice::BuildPretransformedProgram() {
  // The fragment stage is the draw program's, but uniform locations belong to a linked program, so
  // they are looked up again here.
  std::string error;
  if (!pretransformedProgram_.Build(kPretransformedVertexShader, kDrawFragmentShader, error)) return false;
  pretransformedViewport_ = pretransformedProgram_.Uniform("u_viewport");
  pretransformedDepthRange_ = pretransformedProgram_.Uniform("u_depthRange");
  pretransformedTextured_ = pretransformedProgram_.Uniform("u_textured");
  pretransformedAlphaTest_ = pretransformedProgram_.Uniform("u_alphaTest");
  UseProgram(pretransformedProgram_.Name());
  glUniform1i(pretransformedProgram_.Uniform("u_texture"), 0);
  return true;
}

// A declared position of four floats marks vertices that are already in screen pixels. With a
// generated vertex shader set the answer is null, as that shader places the vertices itself. The
// pointer leads into the declaration.
const GpuVertexElement* GlGpuDevice::PretransformedPosition() const {
  if (generated_.HasShader(vertexShader_, GpuShaderStage::Vertex)) return nullptr;
  const std::vector<GpuVertexElement>* declaration = generated_.Declaration(declaration_);
  if (!declaration) return nullptr;
  const GpuVertexElement* position = FindElement(*declaration, GPU_DECLUSAGE_POSITION, 0);
  return position && position->type == GPU_DECLTYPE_FLOAT4 ? position : nullptr;
}

GpuResult GlGpuDevice::DrawPretransformed(const GpuVertexElement& position, std::uint32_t mode,
                                          std::uint64_t count, std::int32_t baseVertex,
                                          std::uint32_t minIndex, std::uint32_t vertexCount,
                                          std::uint32_t startIndex) {
  // The declaration is known to exist, since `position` was found in it.
  const std::vector<GpuVertexElement>& declaration = *generated_.Declaration(declaration_);
  const GpuVertexElement* inputs[3] = {&position, FindElement(declaration, GPU_DECLUSAGE_COLOR, 0),
                                       FindElement(declaration, GPU_DECLUSAGE_TEXCOORD, 0)};
  const std::uint64_t vertices = static_cast<std::uint64_t>(baseVertex) + minIndex + vertexCount;
  // All ranges are checked before any GL state is changed; missing elements are passed over.
  for (const GpuVertexElement* element : inputs) {
    if (element && !ElementFits(*element, vertices)) return GpuResult::Failed;
  }
  UseProgram(pretransformedProgram_.Name());
  BindVertexArray(vao_);
  if (!PointInput(0, position)) return GpuResult::Failed;
  // Without a declared colour the vertices are white; without texture
  // coordinates nothing is sampled.
  glDisableVertexAttribArray(1);
  // This vertex array is shared with the plain route, which may have left the two inputs on.
  glDisableVertexAttribArray(2);
  if (!inputs[1] || !PointInput(1, *inputs[1])) SetInputValue(1, 1.0f, 1.0f, 1.0f, 1.0f);
  const bool texcoords = inputs[2] && PointInput(2, *inputs[2]);
  if (!texcoords) SetInputValue(2, 0.0f, 0.0f, 0.0f, 1.0f);
  auto stage0 = textures_.find(stageTextures_[0]);
  // The program samples a 2D texture, so a cube on stage 0 leaves the draw untextured.
  const bool textured = texcoords && stage0 != textures_.end() &&
                        stage0->second->desc.kind != GpuTextureKind::SystemMemory &&
                        BindTarget(stage0->second->desc) == GL_TEXTURE_2D;
  // The program divides by width and height, hence at least 1. In a viewport 800 wide at 0, x =
  // 399.5 gives (399.5 + 0.5) / 800 x 2 - 1 = 0, the middle.
  glUniform4f(pretransformedViewport_, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
              static_cast<float>(std::max<std::uint32_t>(viewport_.width, 1)),
              static_cast<float>(std::max<std::uint32_t>(viewport_.height, 1)));
  glUniform2f(pretransformedDepthRange_, viewport_.minZ, viewport_.maxZ);
  glUniform1i(pretransformedTextured_, textured ? 1 : 0);
  glUniform3i(pretransformedAlphaTest_, alphaTest_[0] != 0 ? 1 : 0, static_cast<GLint>(alphaTest_[1]),
              static_cast<GLint>(alphaTest_[2] & 0xFFu));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_.find(indices_)->second->name);
  glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2),
                           baseVertex);
  return GpuResult::Ok;
}

// --- Screen rectangles and copies ---------------------------------------------------------

GlGpuDevice::Buffer& GlGpuDevice::MemoryBuffer(GpuHandle handle, std::uint32_t target) {
  // Makes the buffer on first use under a reserved handle and keeps it. Being in `buffers_`, it is
  // found and range-checked by the ordinary draw and deleted by ReleaseAll. The store starts empty
  // and is the caller's to fill.
  std::unique_ptr<Buffer>& slot = buffers_[handle];
  if (!slot) {
    slot = std::make_unique<Buffer>();
    slot->target = target;
    slot->usage = GPU_USAGE_DYNAMIC;
    glGenBuffers(1, &slot->name);
  }
  return *slot;
}

// Draws vertices straight from the caller's memory: copies them into a reserved buffer, points
// stream 0 and the indices at the reserved buffers and goes through DrawIndexedPrimitive, so all
// its routes apply. Afterwards the index buffer is the caller's again, while stream 0 is left
// empty.
GpuResult GlGpuDevice::DrawPrimitiveFromMemory(GpuPrimitiveType type, std::uint32_t primitiveCount,
                                               const void* vertices, std::uint32_t stride) {
  const CallScope call(*this);
  if (!call || !vertices || stride == 0) return GpuResult::Failed;
  GLenum mode = GL_TRIANGLES;
  std::uint64_t count = 0;
  // The vertices are drawn through 16-bit ascending indices.
  if (!DrawShape(type, primitiveCount, mode, count) || count > 0xFFFF) return GpuResult::Failed;
  if (count == 0) return GpuResult::Ok;
  const auto* bytes = static_cast<const std::uint8_t*>(vertices);
  const std::size_t length = static_cast<std::size_t>(count) * stride;
  // Bound before the index buffer is touched below, as that bind would otherwise change the array
  // of a cached layout.
  BindVertexArray(vao_);
  Buffer& vertexBuffer = MemoryBuffer(kMemoryVertices, GL_ARRAY_BUFFER);
  // The ordinary draw checks its ranges against `shadow`, so it must hold the vertices along with
  // GL's copy.
  vertexBuffer.shadow.assign(bytes, bytes + length);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.name);
  // A fresh store each draw: the driver need not wait for the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STREAM_DRAW);
  Buffer& indexBuffer = MemoryBuffer(kMemoryIndices, GL_ELEMENT_ARRAY_BUFFER);
  // Index i holds the value i, so the longest run made so far serves every shorter draw. It is
  // rebuilt just when a draw needs more.
  if (indexBuffer.shadow.size() < count * 2) {
    indexBuffer.shadow.resize(static_cast<std::size_t>(count) * 2);
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto index = static_cast<std::uint16_t>(i);
      std::memcpy(&indexBuffer.shadow[static_cast<std::size_t>(i) * 2], &index, 2);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBuffer.shadow.size()),
                 indexBuffer.shadow.data(), GL_STATIC_DRAW);
  }
  const GpuHandle savedIndices = indices_;
  streams_[0] = Stream{kMemoryVertices, 0, stride};
  indices_ = kMemoryIndices;
  const GpuResult result =
      DrawIndexedPrimitive(type, 0, 0, static_cast<std::uint32_t>(count), 0, primitiveCount);
  streams_[0] = Stream{};
  indices_ = savedIndices;
  return result;
}

// --- Border addressing ---------------------------------------------------------

void GlGpuDevice::ApplyBorderAddressing() {
  // In GL the wrap mode belongs to the texture, on this device to the stage. What each stage asks
  // for is compared with what its texture was last given, and GL is called on a difference. Cubes
  // and textures without a GL object are passed over.
  bool switched = false;
  for (std::uint32_t stage = 0; stage < 8; ++stage) {
    const GpuHandle handle = stageTextures_[stage];
    auto texture = textures_.find(handle);
    if (texture == textures_.end() || texture->second->name == 0 ||
        BindTarget(texture->second->desc) != GL_TEXTURE_2D) {
      continue;
    }
    const std::uint32_t* states = samplerStates_[stage];
    const BorderState wanted{states[GPU_SAMP_ADDRESSU] == GPU_TADDRESS_BORDER,
                             states[GPU_SAMP_ADDRESSV] == GPU_TADDRESS_BORDER, states[GPU_SAMP_BORDERCOLOR]};
    auto applied = borders_.find(handle);
    // A texture without a record counts as having no border, in line with GL's default of
    // GL_REPEAT.
    const BorderState now = applied == borders_.end() ? BorderState{} : applied->second;
    const bool bordered = wanted.u || wanted.v;
    // The border colour counts only while a side uses it, so changing it on a repeating texture
    // costs no call.
    if (now.u == wanted.u && now.v == wanted.v && (!bordered || now.colour == wanted.colour)) continue;
    // SetTexture has bound this texture on the stage's unit, so making the unit active is enough
    // to reach it.
    glActiveTexture(GL_TEXTURE0 + stage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted.u ? GL_CLAMP_TO_BORDER : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted.v ? GL_CLAMP_TO_BORDER : GL_REPEAT);
    const std::uint32_t c = wanted.colour;
    const GLfloat rgba[4] = {
        static_cast<GLfloat>((c >> 16) & 0xFFu) / 255.0f, static_cast<GLfloat>((c >> 8) & 0xFFu) / 255.0f,
        static_cast<GLfloat>(c & 0xFFu) / 255.0f, static_cast<GLfloat>((c >> 24) & 0xFFu) / 255.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, rgba);
    borders_[handle] = wanted;
    switched = true;
  }
  if (switched) glActiveTexture(GL_TEXTURE0);
}

// Finds the framebuffer and size behind a handle for StretchCopy. 0 is the back buffer; otherwise
// the texture must be a render target, and cubes are refused although they have framebuffers.
bool GlGpuDevice::CopyFramebuffer(GpuHandle handle, std::uint32_t& framebuffer, std::uint32_t& width,
                                  std::uint32_t& height) const {
  if (handle == 0) {
    framebuffer = sceneFramebuffer_;
    width = parameters_.backBufferWidth;
    height = parameters_.backBufferHeight;
    return true;
  }
  auto it = textures_.find(handle);
  if (it == textures_.end() || it->second->desc.kind != GpuTextureKind::RenderTarget) return false;
  framebuffer = it->second->faceFramebuffers[0];
  width = it->second->widths[0];
  height = it->second->heights[0];
  return framebuffer != 0;
}

// Copies the whole colour picture from one target to another, stretched to the destination's size
// by nearest texel. Either handle may be 0 for the back buffer, but a multisampled back buffer can
// only be the source.
GpuResult GlGpuDevice::StretchCopy(GpuHandle source, GpuHandle destination) {
  const CallScope call(*this);
  if (!call) return GpuResult::Failed;
  std::uint32_t readFramebuffer = 0;
  std::uint32_t drawFramebuffer = 0;
  std::uint32_t sw = 0;
  std::uint32_t sh = 0;
  std::uint32_t dw = 0;
  std::uint32_t dh = 0;
  if (!CopyFramebuffer(source, readFramebuffer, sw, sh) ||
      !CopyFramebuffer(destination, drawFramebuffer, dw, dh))
    return GpuResult::Failed;
  // A multisampled back buffer is read through its resolved copy; GL cannot
  // stretch into one.
  if (sceneSamples_ != 0 && destination == 0) return GpuResult::Failed;
  if (sceneSamples_ != 0 && source == 0) {
    Resolve();
    // The resolved copy has the same size, so `sw` and `sh` still hold.
    readFramebuffer = resolveFramebuffer_;
  }
  // Every framebuffer stores its top row first: rows copy straight across.
  // The copy ignores the colour write mask, as the device's does.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
  glBlitFramebuffer(0, 0, static_cast<GLint>(sw), static_cast<GLint>(sh), 0, 0, static_cast<GLint>(dw),
                    static_cast<GLint>(dh), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glColorMask((colourMask_ & 1u) != 0, (colourMask_ & 2u) != 0, (colourMask_ & 4u) != 0,
              (colourMask_ & 8u) != 0);
  BindCurrentTarget();
  return GpuResult::Ok;
}

}  // namespace platform
