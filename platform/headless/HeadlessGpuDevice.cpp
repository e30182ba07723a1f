/*
 * Stands in for a graphics device entirely in memory: resources live in maps keyed by handles,
 * state changes go into members, and most calls add a line of text to a record that a test can
 * count and compare. Calls that use the device open a CallScope first, then record themselves,
 * then check for an injected fault before they change state. Create must succeed before resources
 * can be made; a lost device stays lost until Reset or Create. Nothing is rasterised: pixels
 * change through clears, fills, copies and locked memory, and a back-buffer clear is held pending
 * until something needs the texels.
 */
#include "platform/headless/HeadlessGpuDevice.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/shader/ShaderConverter.h"

namespace platform {

namespace {

// Builds the text of one record, with the values in brackets and commas between them: "Clear" with
// 1 and 255 gives "Clear(1,255)", and an empty list gives "Clear()". Tests match on this text, so
// a change of format changes what they find.
std::string Join(const char* name, std::initializer_list<long long> values) {
  std::string line = name;
  line += '(';
  bool first = true;
  for (long long value : values) {
    if (!first) line += ',';
    line += std::to_string(value);
    first = false;
  }
  line += ')';
  return line;
}

// Halves the size once per level and stops at 1, so the short side of an oblong texture stays
// valid while the long one still shrinks: size 3 at level 2 is 3 >> 2 = 0, raised to 1.
std::uint32_t LevelSize(std::uint32_t size, std::uint32_t level) {
  return std::max<std::uint32_t>(1, size >> level);
}

// Writes `colour` into texels [x0, x1) of rows [y0, y1) of an image of four
// bytes a texel whose rows start `pitch` bytes apart: the first row texel by
// texel, every other row copied from it whole.
void FillTexels(std::uint8_t* image, std::size_t pitch, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0,
                std::uint32_t y1, std::uint32_t colour) {
  // An empty span must leave here: the unsigned x1 - x0 below would wrap to a huge length if x1
  // were the smaller.
  if (x0 >= x1 || y0 >= y1) return;
  const std::size_t offset = std::size_t{x0} * 4;
  const std::size_t length = std::size_t{x1 - x0} * 4;
  std::uint8_t* first = image + std::size_t{y0} * pitch + offset;
  // The copy goes through memcpy because the image is plain bytes, with no promise of alignment
  // for a 32-bit store.
  for (std::size_t at = 0; at < length; at += 4) std::memcpy(first + at, &colour, 4);
  // Rows are placed by pitch but copied by length, so padding and texels outside the span keep
  // their values. With pitch 32, x 2 to 5 and y 1 to 3, the first row starts at byte 40, and its
  // 12 bytes are copied to byte 72.
  for (std::uint32_t y = y0 + 1; y < y1; ++y)
    std::memcpy(image + std::size_t{y} * pitch + offset, first, length);
}

// Counts the levels down to 1 by 1, led by the longer side. For 5 by 3 the sizes are 5x3, 2x1 and
// 1x1: shifting by 1 and by 2 still leaves a width, shifting by 3 leaves nothing, so the answer is
// 3.
std::uint32_t FullChain(std::uint32_t width, std::uint32_t height) {
  std::uint32_t levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
  return levels;
}

// Process-wide memory barriers (the kernel's membarrier, private expedited):
// once registered, a barrier returns only after every other running thread of
// the process has passed a full memory barrier.
bool RegisterProcessBarriers() {
  // A static local runs the two system calls once per process, even if several threads make
  // devices together. The second call tries a real barrier, so true means that the command itself
  // works here and not just its registration; false sends CallScope to its sequentially consistent
  // path.
  static const bool registered =
      syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0 &&
      syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
  return registered;
}

// Returns once the barrier has been made. An interrupted call (EINTR) made no such promise and is
// tried again; another error ends the program.
void ProcessBarrier() {
  while (syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
    // Registered barriers do not fail; should one ever, a full barrier of
    // this thread alone would not do, so the program stops rather than race.
    if (errno != EINTR) std::abort();
  }
}

}  // namespace

// A call of the device: the making thread's calls go without the lock until
// another thread has taken it; from then on every call holds it.
//
// The switch-over is a Dekker handshake: the making thread counts its call
// (store) before it reads whether another thread has come (load); the other
// thread marks itself (store) before it reads the count (load), then waits
// for it to reach 0. Each side's store must be seen before its own load, or
// both could miss the other and go on at once. A release store does not give
// that: a processor may let a load pass an earlier store (x86 does, through
// its store buffer), so it takes a full barrier between them. The barrier is
// made asymmetric: the making thread, which makes every call, keeps only the
// compiler's order of its store and load, and the other thread, which comes
// once, has the kernel put a full barrier into every running thread of the
// process (`ProcessBarrier`) between its mark and its read of the count.
// After that barrier either the making thread's count is seen by the other
// thread (which then waits for the call to end), or its read of the mark
// comes after the barrier and sees it (and the call takes the lock). Where
// the kernel offers no such barrier the making thread's store is sequentially
// consistent, a full barrier per call, as before.
class HeadlessGpuDevice::CallScope {
 public:
  // Decides how this call is protected. On the making thread it counts itself, then looks at
  // shared_, and goes on alone if nobody else has come or if it is nested in a call that went
  // alone. In the other cases it holds the guard until the scope ends.
  explicit CallScope(const HeadlessGpuDevice& device) : device_(device) {
    if (std::this_thread::get_id() == device.home_) {
      // A relaxed read is enough, since the count is changed by the making thread alone; other
      // threads just read it. A value above 0 means that an outer call on this thread is running
      // without the lock.
      const int outer = device.homeCalls_.load(std::memory_order_relaxed);
      bool shared = false;
      if (device.processBarriers_) {
        device.homeCalls_.store(outer + 1, std::memory_order_relaxed);
        // Emits no processor barrier; it stops the compiler from moving the load of shared_ above
        // the store of the count, an order that the other thread's process-wide barrier relies on.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        shared = device.shared_.load(std::memory_order_relaxed);
      } else {
        device.homeCalls_.store(outer + 1);
        shared = device.shared_.load();
      }
      // A call inside a call that went alone goes alone too: another thread
      // that took the lock meanwhile waits for the outer one to end.
      if (outer > 0 || !shared) {
        alone_ = true;
        return;
      }
      // The count must be taken back before the lock is asked for. A thread that holds the lock
      // may be waiting in OnLockTaken for the count to reach 0, and with the count still raised
      // each would wait for the other.
      Leave();
    }
    held_ = device.Guard();
  }
  ~CallScope() {
    // A call that took the guard has already taken its count back in the constructor, so counting
    // down again here would bring it below 0.
    if (alone_) Leave();
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  void Leave() {
    // The release store pairs with the acquire load in OnLockTaken: a thread that sees the count
    // at 0 also sees what the lone call wrote to the device. Load and store can be separate steps
    // because one thread alone writes the count.
    device_.homeCalls_.store(device_.homeCalls_.load(std::memory_order_relaxed) - 1,
                             std::memory_order_release);
  }
  const HeadlessGpuDevice& device_;
  GpuDeviceGuard held_;
  bool alone_ = false;
};

// Runs the other thread's side of the handshake: mark shared_, make the barrier on the first
// arrival, then wait until no lone call is left. The mark has to come before the wait, or the
// making thread could begin another lone call just after the count was read as 0. Later arrivals
// skip the barrier but still wait.
void HeadlessGpuDevice::OnLockTaken() {
  // The making thread has no lone call of another thread to wait for, and must not set shared_,
  // which would end its own calls without the lock.
  if (std::this_thread::get_id() == home_) return;
  // The first time another thread comes, the making thread's calls begun
  // without the barrier of their own are ordered by one for every thread.
  if (!shared_.exchange(true) && processBarriers_) ProcessBarrier();
  // A call the making thread began alone ends before this thread goes on.
  while (homeCalls_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

// Like the other getters here, it returns by value: the result is copied before `call` is
// destroyed, so the copy is made while the scope still protects the member.
bool HeadlessGpuDevice::IsCreated() const {
  const CallScope call(*this);
  return created_;
}

GpuPresentParameters HeadlessGpuDevice::PresentParameters() const {
  const CallScope call(*this);
  return parameters_;
}

GpuViewport HeadlessGpuDevice::GetViewport() const {
  const CallScope call(*this);
  return viewport_;
}

GpuHandle HeadlessGpuDevice::GetRenderTarget() const {
  const CallScope call(*this);
  return target_;
}

// Depends on created_ alone, and so names the back buffer's depth surface even while another
// surface, or none, is bound. GetDepthStencil gives the bound one.
GpuHandle HeadlessGpuDevice::BackBufferDepthStencil() const {
  const CallScope call(*this);
  return created_ ? kBackBufferDepth : 0;
}

GpuHandle HeadlessGpuDevice::GetDepthStencil() const {
  const CallScope call(*this);
  return depthStencil_;
}

// With records switched off the text is not built at all, which spares long runs both the
// formatting and the growing list.
void HeadlessGpuDevice::Log(const char* name, std::initializer_list<long long> values) {
  if (keepRecords_) calls_.push_back(Join(name, values));
}

// The barrier is registered before the first CallScope of this device can read processBarriers_.
// The modes and limits set here are what AdapterModes and GetCaps report and what CreateTexture
// checks sizes against.
HeadlessGpuDevice::HeadlessGpuDevice() : processBarriers_(RegisterProcessBarriers()) {
  modes_ = {{640, 480, 60},  {800, 600, 60},   {800, 600, 75},
            {1024, 768, 60}, {1280, 1024, 60}, {1920, 1080, 60}};
  caps_.maxTextureWidth = 4096;
  caps_.maxTextureHeight = 4096;
  caps_.canCalibrateGamma = false;
  caps_.blockCompression = true;
}

HeadlessGpuDevice::~HeadlessGpuDevice() = default;

// Matches by the start of the text, so the bracket matters: "Create(" counts device creations,
// while "Create" also counts CreateTexture, CreateFence and the rest.
std::size_t HeadlessGpuDevice::CountCalls(const std::string& prefix) const {
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& call) {
    return call.compare(0, prefix.size(), prefix) == 0;
  }));
}

// Sets how many of the next checks for this fault fail. It replaces what was left of an earlier
// setting rather than adding to it; 0 switches the fault off and a negative number makes it last.
void HeadlessGpuDevice::FailNext(GpuFault fault, int times) {
  faults_[static_cast<std::size_t>(fault)] = times;
}

// Asking uses up one failure, so callers put this check last in their conditions: a call refused
// for its arguments leaves the count alone. After FailNext(fault, 2) two checks answer true and
// the third false; a negative count is not lowered and keeps failing.
bool HeadlessGpuDevice::Fails(GpuFault fault) {
  int& count = faults_[static_cast<std::size_t>(fault)];
  if (count == 0) return false;
  if (count > 0) --count;
  return true;
}

// A state that has not been set reads as 0, which cannot be told from one set to 0.
// DrawPrimitiveFromMemory looks in the map itself because its colour mask has another default.
std::uint32_t HeadlessGpuDevice::renderState(std::uint32_t state) const {
  auto it = renderStates_.find(state);
  return it == renderStates_.end() ? 0 : it->second;
}

// Takes the same bounds as SetSamplerState, so a stage or type that was recorded but not stored
// reads as 0.
std::uint32_t HeadlessGpuDevice::samplerState(std::uint32_t stage, std::uint32_t type) const {
  return stage < 8 && type < 16 ? samplerStates_[stage][type] : 0;
}

// Looks at the pending clear first, because backBuffer_ still holds the older texels beneath it.
// Reading this way leaves the clear pending.
std::uint32_t HeadlessGpuDevice::backBufferPixel(std::uint32_t x, std::uint32_t y) const {
  if (x >= parameters_.backBufferWidth || y >= parameters_.backBufferHeight) return 0;
  if (pendingClear_.Covers(x, y)) return pendingClear_.colour;
  return backBuffer_[static_cast<std::size_t>(y) * parameters_.backBufferWidth + x];
}

void HeadlessGpuDevice::FillBackBuffer(std::uint32_t argb) {
  // The fill replaces each texel, so the pending clear is dropped; left in place, it would later
  // be written over the fill.
  pendingClear_ = PendingClear();
  std::fill(backBuffer_.begin(), backBuffer_.end(), argb);
}

// Lays the pending clear over any copy of the back buffer, which lets the const ReadSurface show
// it without changing the device. The size check keeps the rectangle, which was cut to the back
// buffer, from being written past the end of a smaller array.
void HeadlessGpuDevice::ApplyPendingClear(std::vector<std::uint32_t>& texels) const {
  const PendingClear& clear = pendingClear_;
  if (!clear.pending || texels.size() < backBuffer_.size()) return;
  FillTexels(reinterpret_cast<std::uint8_t*>(texels.data()), std::size_t{parameters_.backBufferWidth} * 4,
             clear.x0, clear.x1, clear.y0, clear.y1, clear.colour);
}

// Writes the pending clear into the real back buffer and forgets it. Code that is about to write
// or read backBuffer_ directly calls this first.
void HeadlessGpuDevice::ResolvePendingClear() {
  ApplyPendingClear(backBuffer_);
  pendingClear_ = PendingClear();
}

std::vector<GpuDisplayMode> HeadlessGpuDevice::AdapterModes(GpuFormat format) {
  const CallScope call(*this);
  std::vector<GpuDisplayMode> modes;
  for (const GpuDisplayMode& mode : modes_) {
    if (mode.format == format) modes.push_back(mode);
  }
  return modes;
}

GpuDisplayMode HeadlessGpuDevice::CurrentDisplayMode() {
  const CallScope call(*this);
  return currentMode_;
}

// The answer depends on the sample count alone; format and windowed mode make no difference to
// this device.
bool HeadlessGpuDevice::CheckMultisample(std::uint32_t samples, GpuFormat /*format*/, bool /*windowed*/) {
  const CallScope call(*this);
  return std::find(multisample_.begin(), multisample_.end(), samples) != multisample_.end();
}

// An injected failure returns before any member changes, so a device created earlier stays as it
// was. On success the back buffer starts as zeros, the viewport covers it, and the bound depth
// surface follows autoDepthStencil.
GpuResult HeadlessGpuDevice::Create(GpuVertexProcessing processing, const GpuPresentParameters& parameters) {
  const CallScope call(*this);
  Log("Create", {static_cast<long long>(processing), parameters.backBufferWidth, parameters.backBufferHeight,
                 parameters.windowed ? 1 : 0});
  // Indexed by the numeric value of `processing`, so the order of the entries has to follow the
  // order of that enumeration.
  static constexpr GpuFault kFaults[] = {GpuFault::CreateHardware, GpuFault::CreateMixed,
                                         GpuFault::CreateSoftware};
  if (Fails(kFaults[static_cast<std::size_t>(processing)])) return GpuResult::Failed;
  created_ = true;
  lost_ = false;
  parameters_ = parameters;
  backBuffer_.assign(static_cast<std::size_t>(parameters.backBufferWidth) * parameters.backBufferHeight, 0);
  pendingClear_ = PendingClear();
  viewport_ = GpuViewport{0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0.0f, 1.0f};
  target_ = 0;
  depthStencil_ = parameters.autoDepthStencil ? kBackBufferDepth : 0;
  return GpuResult::Ok;
}

GpuResult HeadlessGpuDevice::GetCaps(GpuCaps& caps) {
  const CallScope call(*this);
  Log("GetCaps()");
  // On failure `caps` is left as the caller passed it.
  if (!created_ || Fails(GpuFault::Caps)) return GpuResult::Failed;
  caps = caps_;
  return GpuResult::Ok;
}

// Brings a lost device back with new parameters. The caller must first release default-pool
// buffers and the render-target and dynamic textures; other resources survive and keep their
// handles. Each failure returns before any state changes, so lost_ stays set and the caller can
// release what is left and try again.
GpuResult HeadlessGpuDevice::Reset(const GpuPresentParameters& parameters) {
  const CallScope call(*this);
  Log("Reset", {parameters.backBufferWidth, parameters.backBufferHeight, parameters.windowed ? 1 : 0,
                parameters.multisampleType});
  if (!created_ || Fails(GpuFault::Reset)) return GpuResult::Failed;
  // A reset with default-pool resources still alive fails, as it would on a
  // real device of this kind.
  for (const auto& [handle, buffer] : buffers_) {
    if (buffer.pool == GpuPool::Default) return GpuResult::Failed;
  }
  for (const auto& [handle, tex] : textureStore_) {
    if (tex.desc.kind == GpuTextureKind::RenderTarget || tex.desc.kind == GpuTextureKind::Dynamic) {
      return GpuResult::Failed;
    }
  }
  lost_ = false;
  parameters_ = parameters;
  backBuffer_.assign(static_cast<std::size_t>(parameters.backBufferWidth) * parameters.backBufferHeight, 0);
  pendingClear_ = PendingClear();
  viewport_ = GpuViewport{0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0.0f, 1.0f};
  target_ = 0;
  depthStencil_ = parameters.autoDepthStencil ? kBackBufferDepth : 0;
  // Buffers and textures themselves survive, but their bindings do not: a caller that remembers
  // what it bound has to bind it again after a reset.
  std::fill(std::begin(streams_), std::end(streams_), 0);
  std::fill(std::begin(textures_), std::end(textures_), 0);
  return GpuResult::Ok;
}

GpuResult HeadlessGpuDevice::TestCooperativeLevel() {
  const CallScope call(*this);
  if (!created_) return GpuResult::Failed;
  // One injected fault is enough to lose the device: lost_ stays set, so later calls give
  // DeviceNotReset even when the fault count is used up.
  if (Fails(GpuFault::CooperativeLevel)) lost_ = true;
  return lost_ ? GpuResult::DeviceNotReset : GpuResult::Ok;
}

GpuResult HeadlessGpuDevice::Present() {
  const CallScope call(*this);
  Log("Present()");
  if (!created_) return GpuResult::Failed;
  // A lost device returns here before the frame is counted and before the clock moves, so
  // presents_ holds successful presents.
  if (Fails(GpuFault::Present)) lost_ = true;
  if (lost_) return GpuResult::DeviceLost;
  ++presents_;
  if (refreshClock_ && refreshPeriod_ != 0) {
    // Moves the clock to the next multiple of the period, as if waiting for the screen's refresh.
    // With a period of 10 and the time at 25, 25 / 10 + 1 = 3 gives 30; at exactly 30 it gives 40,
    // so each present moves time on.
    refreshClock_->Set((refreshClock_->NowNanoseconds() / refreshPeriod_ + 1) * refreshPeriod_);
  }
  return GpuResult::Ok;
}

// Drops the resources together with the device, so their handles stop being found. nextHandle_ is
// not set back, which keeps a stale handle from naming a resource made after the next Create.
void HeadlessGpuDevice::Destroy() {
  const CallScope call(*this);
  Log("Destroy()");
  created_ = false;
  buffers_.clear();
  textureStore_.clear();
  depthSurfaces_.clear();
  fences_.clear();
  declarations_.clear();
  shaders_.clear();
  vertexShader_ = 0;
  pixelShader_ = 0;
  backBuffer_.clear();
  pendingClear_ = PendingClear();
  target_ = 0;
  depthStencil_ = 0;
}

GpuHandle HeadlessGpuDevice::CreateFence() {
  const CallScope call(*this);
  if (!created_) return 0;
  const GpuHandle handle = nextHandle_++;
  fences_[handle] = false;
  Log("CreateFence", {});
  return handle;
}

void HeadlessGpuDevice::IssueFence(GpuHandle fence) {
  const CallScope call(*this);
  Log("IssueFence()");
  // The lookup comes first because the index operator would add an entry, and PollFence would then
  // accept a handle that CreateFence did not give out.
  if (fences_.count(fence)) fences_[fence] = true;
}

// There is no queue of work to wait for, so a known fence is passed at once. A lost device is
// reported ahead of an unknown handle.
GpuResult HeadlessGpuDevice::PollFence(GpuHandle fence) {
  const CallScope call(*this);
  if (lost_) return GpuResult::DeviceLost;
  return fences_.count(fence) ? GpuResult::Ok : GpuResult::Failed;
}

void HeadlessGpuDevice::ReleaseFence(GpuHandle fence) {
  const CallScope call(*this);
  fences_.erase(fence);
}

GpuResult HeadlessGpuDevice::BeginScene() {
  const CallScope call(*this);
  Log("BeginScene()");
  return created_ ? GpuResult::Ok : GpuResult::Failed;
}

GpuResult HeadlessGpuDevice::EndScene() {
  const CallScope call(*this);
  Log("EndScene()");
  return created_ ? GpuResult::Ok : GpuResult::Failed;
}

// Tells whether a level can be read and written as rows of 32-bit texels. Clear, ReadSurface and
// through it StretchCopy rely on this for their bounds. The products are taken in 64 bits so that
// a large size cannot wrap and pass the test.
bool HeadlessGpuDevice::Level::HoldsArgbTexels() const {
  return texelBytes == 4 && pitch >= std::uint64_t{width} * 4 &&
         bytes.size() >= std::uint64_t{pitch} * height;
}

// Finds the top level of the bound face. Levels lie face after face, so with 9 levels a face, face
// 2 starts at index 18. Gives null when the target is the back buffer, which is not in the texture
// store, or when the texture lacks that face.
HeadlessGpuDevice::Level* HeadlessGpuDevice::TargetLevel() {
  auto it = textureStore_.find(target_);
  if (it == textureStore_.end()) return nullptr;
  const std::size_t index = static_cast<std::size_t>(targetFace_) * it->second.levelCount;
  return index < it->second.levels.size() ? &it->second.levels[index] : nullptr;
}

// Clears the viewport's part of the bound target. For the back buffer it just notes the rectangle,
// so that a frame which is cleared and never read costs no fill; a texture is written at once,
// since a test can lock its bytes directly.
GpuResult HeadlessGpuDevice::Clear(std::uint32_t flags, std::uint32_t colour, float z,
                                   std::uint32_t stencil) {
  const CallScope call(*this);
  Log("Clear", {flags, colour, static_cast<long long>(z), stencil});
  if (!created_) return GpuResult::Failed;
  // No depth or stencil values are kept, so a clear without the colour flag has nothing to change
  // and succeeds.
  if ((flags & GPU_CLEAR_TARGET) == 0) return GpuResult::Ok;
  // Only the viewport's part of the bound target is cleared.
  const std::uint32_t x0 = viewport_.x;
  const std::uint32_t y0 = viewport_.y;
  if (target_ == 0) {
    // The sum is taken in 64 bits: a viewport whose x plus width passes the 32-bit range would
    // otherwise wrap to a small right edge. The result is cut to the back buffer, so the stored
    // rectangle stays inside it.
    const auto x1 = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(parameters_.backBufferWidth, std::uint64_t{viewport_.x} + viewport_.width));
    const auto y1 = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(parameters_.backBufferHeight, std::uint64_t{viewport_.y} + viewport_.height));
    // A viewport wholly outside the target clears nothing, and an earlier pending clear stays as
    // it is.
    if (x0 >= x1 || y0 >= y1) return GpuResult::Ok;
    // A clear that covers the pending one replaces it; another is written
    // first.
    const PendingClear& last = pendingClear_;
    // One pending rectangle is all that is kept. After a pending clear of 0 to 640 by 0 to 480, a
    // clear of 100 to 200 by 0 to 50 does not cover it, so the first is written out before the
    // second takes its place; a second full clear would simply replace it.
    if (last.pending && !(x0 <= last.x0 && x1 >= last.x1 && y0 <= last.y0 && y1 >= last.y1))
      ResolvePendingClear();
    pendingClear_ = PendingClear{true, x0, x1, y0, y1, colour};
    return GpuResult::Ok;
  }
  // The colour goes in as four bytes a texel: a target of another format (a
  // compressed one, or sixteen bits a texel) keeps what it holds rather than
  // take writes laid out for texels it does not have.
  Level* level = TargetLevel();
  // A null level means that the bound texture has no such face. The call still succeeds, with the
  // bytes left alone.
  if (!level || !level->HoldsArgbTexels()) return GpuResult::Ok;
  const auto x1 = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(level->width, std::uint64_t{viewport_.x} + viewport_.width));
  const auto y1 = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(level->height, std::uint64_t{viewport_.y} + viewport_.height));
  FillTexels(level->bytes.data(), level->pitch, x0, x1, y0, y1, colour);
  return GpuResult::Ok;
}

// Stored without checks; Clear cuts it to the bound target when it is used. Create, Reset and
// SetRenderTarget replace it with the whole target, so a smaller viewport has to be set after
// them.
GpuResult HeadlessGpuDevice::SetViewport(const GpuViewport& viewport) {
  const CallScope call(*this);
  Log("SetViewport", {viewport.x, viewport.y, viewport.width, viewport.height});
  viewport_ = viewport;
  return GpuResult::Ok;
}

void HeadlessGpuDevice::SetRenderState(std::uint32_t state, std::uint32_t value) {
  const CallScope call(*this);
  Log("SetRenderState", {state, value});
  renderStates_[state] = value;
}

void HeadlessGpuDevice::SetSamplerState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) {
  const CallScope call(*this);
  Log("SetSamplerState", {stage, type, value});
  // An index out of range is still recorded above, but is kept out of the 8 by 16 table.
  if (stage < 8 && type < 16) samplerStates_[stage][type] = value;
}

void HeadlessGpuDevice::SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value) {
  const CallScope call(*this);
  Log("SetTextureStageState", {stage, type, value});
}

GpuResult HeadlessGpuDevice::SetVertexShaderConstantF(std::uint32_t start, const float* data,
                                                      std::uint32_t count) {
  const CallScope call(*this);
  Log("SetVertexShaderConstantF", {start, count});
  // Written as a subtraction because start + count could wrap: start 1 with count 0xFFFFFFFF would
  // sum to 0 and pass. With start 250, a count of 6 fits and 7 fails.
  if (start > 256 || count > 256 - start) return GpuResult::Failed;
  // A register is four floats, hence start * 4 as the index and 16 bytes for each register copied.
  std::memcpy(&vsConstants_[start * 4], data, static_cast<std::size_t>(count) * 16);
  return GpuResult::Ok;
}

GpuResult HeadlessGpuDevice::SetPixelShaderConstantF(std::uint32_t start, const float* data,
                                                     std::uint32_t count) {
  const CallScope call(*this);
  Log("SetPixelShaderConstantF", {start, count});
  // The same limit of 256 registers as for the vertex constants, checked before anything is
  // copied, so a refused call changes no register.
  if (start > 256 || count > 256 - start) return GpuResult::Failed;
  std::memcpy(&psConstants_[start * 4], data, static_cast<std::size_t>(count) * 16);
  return GpuResult::Ok;
}

void HeadlessGpuDevice::SetVertexDeclaration(GpuHandle declaration) {
  const CallScope call(*this);
  Log("SetVertexDeclaration", {declaration});
}

void HeadlessGpuDevice::SetVertexShader(GpuHandle shader) {
  const CallScope call(*this);
  Log("SetVertexShader", {shader});
  vertexShader_ = shader;
}

void HeadlessGpuDevice::SetPixelShader(GpuHandle shader) {
  const CallScope call(*this);
  Log("SetPixelShader", {shader});
  pixelShader_ = shader;
}

// --- Generated shaders ---------------------------------------------------------

void HeadlessGpuDevice::FailShaderCompiles(const std::string& name) {
  if (name.empty()) {
    failingShaderNames_.clear();
  } else {
    failingShaderNames_.push_back(name);
  }
}

// The pointer leads into the store: it is good until the declaration is released or the device
// destroyed. An unknown handle gives null.
const std::vector<GpuVertexElement>* HeadlessGpuDevice::declaration(GpuHandle declaration) const {
  auto it = declarations_.find(declaration);
  return it == declarations_.end() ? nullptr : &it->second;
}

// Null means an unknown handle. A shader made while conversion was off is known but has an empty
// text.
const std::string* HeadlessGpuDevice::shaderGlsl(GpuHandle shader) const {
  auto it = shaders_.find(shader);
  return it == shaders_.end() ? nullptr : &it->second;
}

GpuHandle HeadlessGpuDevice::CreateVertexDeclaration(const GpuVertexElement* elements, std::uint32_t count) {
  const CallScope call(*this);
  Log("CreateVertexDeclaration", {count});
  // A null list is accepted with a count of 0 and makes an empty declaration; null with a count,
  // or more than 16 elements, gives handle 0.
  if (!created_ || (!elements && count != 0) || count > 16) return 0;
  const GpuHandle handle = nextHandle_++;
  declarations_[handle].assign(elements, elements + count);
  return handle;
}

void HeadlessGpuDevice::ReleaseVertexDeclaration(GpuHandle declaration) {
  const CallScope call(*this);
  Log("ReleaseVertexDeclaration", {declaration});
  declarations_.erase(declaration);
}

const char* HeadlessGpuDevice::PreferredShaderProfile(GpuShaderStage stage) const {
  const CallScope call(*this);
  const std::uint32_t model =
      stage == GpuShaderStage::Vertex ? caps_.vertexShaderModel : caps_.pixelShaderModel;
  static const char* const kVertex[] = {"vs_1_1", "vs_1_1", "vs_2_0", "vs_3_0"};
  static const char* const kPixel[] = {"ps_1_1", "ps_1_1", "ps_2_0", "ps_3_0"};
  // The shader model serves as the index, held at 3 so that a higher one stays inside the tables:
  // model 2 gives "vs_2_0" for a vertex shader, and model 5 gives "vs_3_0". Models 0 and 1 share
  // the lowest profile.
  const std::uint32_t row = model > 3 ? 3 : model;
  return stage == GpuShaderStage::Vertex ? kVertex[row] : kPixel[row];
}

// Returns 0 on failure, with the reason in `errors` when the failure is injected. Injected
// failures are tested before conversion, so they work whether or not convertShaders_ is set. A
// handle is taken once nothing can fail any more.
GpuHandle HeadlessGpuDevice::CreateShader(GpuShaderStage stage, const char* text, const char* entryPoint,
                                          const char* profile, std::string& errors) {
  const CallScope call(*this);
  // A null pointer cannot make a std::string, so missing names become empty ones before they are
  // joined into the record and compared.
  const std::string entry = entryPoint ? entryPoint : "";
  const std::string label = profile ? profile : "";
  Log("CreateShader(" + entry + "," + label + ")");
  if (!created_ || !text) return 0;
  for (const std::string& name : failingShaderNames_) {
    if (name == entry || name == label) {
      errors = "injected failure of " + name;
      return 0;
    }
  }
  std::string glsl;
  if (convertShaders_) {
    ShaderConversion conversion;
    if (!ShaderConverter::Convert(stage, text, entry.c_str(), conversion, errors)) return 0;
    // The text is moved out, as `conversion` ends with this block. Without conversion `glsl` stays
    // empty, and the shader is stored all the same.
    glsl = std::move(conversion.glsl);
  }
  const GpuHandle handle = nextHandle_++;
  shaders_[handle] = std::move(glsl);
  return handle;
}

void HeadlessGpuDevice::ReleaseShader(GpuHandle shader) {
  const CallScope call(*this);
  Log("ReleaseShader", {shader});
  shaders_.erase(shader);
}

void HeadlessGpuDevice::SetGammaRamp(const GpuGammaRamp& ramp, bool calibrate) {
  const CallScope call(*this);
  // The record holds just the last red entry and the flag, to keep the line short; the whole ramp
  // is kept in gamma_.
  Log("SetGammaRamp", {ramp.red[255], calibrate ? 1 : 0});
  gamma_ = ramp;
  gammaCalibrate_ = calibrate;
}

// Gives a zero-filled buffer, or 0 when the device is not created, the length is 0 or a fault is
// injected. The pool matters later: a Default one makes Reset fail while the buffer lives.
GpuHandle HeadlessGpuDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) {
  const CallScope call(*this);
  Log("CreateVertexBuffer", {length, usage, static_cast<long long>(pool)});
  if (!created_ || length == 0 || Fails(GpuFault::Buffer)) return 0;
  const GpuHandle handle = nextHandle_++;
  Buffer& buffer = buffers_[handle];
  buffer.bytes.assign(length, 0);
  buffer.usage = usage;
  buffer.pool = pool;
  return handle;
}

// Index buffers share the store and the handle numbers of vertex buffers, so LockBuffer,
// UnlockBuffer and ReleaseBuffer serve both; the index flag tells them apart.
GpuHandle HeadlessGpuDevice::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, GpuPool pool) {
  const CallScope call(*this);
  Log("CreateIndexBuffer", {length, usage, static_cast<long long>(pool)});
  if (!created_ || length == 0 || Fails(GpuFault::Buffer)) return 0;
  const GpuHandle handle = nextHandle_++;
  Buffer& buffer = buffers_[handle];
  buffer.bytes.assign(length, 0);
  buffer.usage = usage;
  buffer.pool = pool;
  buffer.index = true;
  return handle;
}

// Hands out a pointer straight into the buffer's bytes, so writes take effect without waiting for
// the unlock. Null is returned for an unknown or already locked buffer, an injected fault or a
// range that does not fit, and the lock is taken just before success.
void* HeadlessGpuDevice::LockBuffer(GpuHandle handle, std::uint32_t offset, std::uint32_t size,
                                    std::uint32_t flags) {
  const CallScope call(*this);
  Log("LockBuffer", {handle, offset, size, flags});
  auto it = buffers_.find(handle);
  if (it == buffers_.end() || it->second.locked || Fails(GpuFault::Lock)) return nullptr;
  const std::size_t length = it->second.bytes.size();
  if (offset > length) return nullptr;
  // A size of 0 means the rest of the buffer: with 100 bytes and offset 40 it becomes 60. The
  // offset was checked first, so length - offset here and below cannot wrap; an explicit size of
  // 61 would fail.
  if (size == 0) size = static_cast<std::uint32_t>(length - offset);
  if (size > length - offset) return nullptr;
  it->second.locked = true;
  return it->second.bytes.data() + offset;
}

void HeadlessGpuDevice::UnlockBuffer(GpuHandle handle) {
  const CallScope call(*this);
  Log("UnlockBuffer", {handle});
  auto it = buffers_.find(handle);
  if (it != buffers_.end()) it->second.locked = false;
}

void HeadlessGpuDevice::ReleaseBuffer(GpuHandle handle) {
  const CallScope call(*this);
  Log("ReleaseBuffer", {handle});
  buffers_.erase(handle);
  // A released buffer may be bound to several streams, so each is searched; otherwise a stream
  // would go on naming a handle that no longer exists.
  for (GpuHandle& stream : streams_) {
    if (stream == handle) stream = 0;
  }
}

void HeadlessGpuDevice::SetStreamSource(std::uint32_t stream, GpuHandle buffer, std::uint32_t offset,
                                        std::uint32_t stride) {
  const CallScope call(*this);
  Log("SetStreamSource", {stream, buffer, offset, stride});
  // Only the handle is kept, for the first 16 streams; offset and stride appear in the record
  // alone.
  if (stream < 16) streams_[stream] = buffer;
}

void HeadlessGpuDevice::SetIndices(GpuHandle buffer) {
  const CallScope call(*this);
  Log("SetIndices", {buffer});
}

// Draws no pixels: the call is recorded and succeeds whenever the device is created, without a
// check of the bound buffers or the index range.
GpuResult HeadlessGpuDevice::DrawIndexedPrimitive(GpuPrimitiveType type, std::int32_t baseVertex,
                                                  std::uint32_t minIndex, std::uint32_t vertexCount,
                                                  std::uint32_t startIndex, std::uint32_t primitiveCount) {
  const CallScope call(*this);
  Log("DrawIndexedPrimitive",
      {static_cast<long long>(type), baseVertex, minIndex, vertexCount, startIndex, primitiveCount});
  return created_ ? GpuResult::Ok : GpuResult::Failed;
}

// Lays out the levels of each face in turn, zero-filled, and gives 0 when the size, the format or
// an injected fault rules the texture out. The injected fault is tested last, so a refused
// description does not use it up.
GpuHandle HeadlessGpuDevice::CreateTexture(const GpuTextureDesc& desc) {
  const CallScope call(*this);
  Log("CreateTexture", {static_cast<long long>(desc.kind), desc.width, desc.height, desc.levels,
                        static_cast<long long>(desc.format)});
  // A format of no texel size (none, or a depth format) would have levels of
  // no bytes at all to lock.
  if (!created_ || desc.width == 0 || desc.height == 0 || desc.width > caps_.maxTextureWidth ||
      desc.height > caps_.maxTextureHeight || desc.format == GpuFormat::Unknown ||
      desc.format == GpuFormat::D24S8 || Fails(GpuFault::Texture)) {
    return 0;
  }
  Texture texture;
  texture.desc = desc;
  // A level count of 0 asks for the whole chain, and the next line cuts a larger count to it: 64
  // by 16 has 7 levels, so 0 and 10 both give 7.
  texture.levelCount = desc.levels == 0 ? FullChain(desc.width, desc.height) : desc.levels;
  texture.levelCount = std::min(texture.levelCount, FullChain(desc.width, desc.height));
  const std::uint32_t faces = desc.kind == GpuTextureKind::Cube ? 6 : 1;
  for (std::uint32_t face = 0; face < faces; ++face) {
    for (std::uint32_t level = 0; level < texture.levelCount; ++level) {
      Level data;
      data.width = LevelSize(desc.width, level);
      // Cube faces are square, so their height is taken from the width.
      data.height = LevelSize(desc.kind == GpuTextureKind::Cube ? desc.width : desc.height, level);
      data.pitch = GpuRowBytes(desc.format, data.width);
      data.texelBytes = GpuBytesPerTexel(desc.format);
      // The number of rows comes from the format as well as the height, because a row of a
      // compressed format covers more than one line of texels.
      data.bytes.assign(static_cast<std::size_t>(data.pitch) * GpuRowCount(desc.format, data.height), 0);
      texture.levels.push_back(std::move(data));
    }
  }
  const GpuHandle handle = nextHandle_++;
  textureStore_[handle] = std::move(texture);
  return handle;
}

// Gives direct access to one level of one face. On failure `locked` is not written. Unlike
// buffers, textures keep no locked mark, so UnlockTexture has nothing to undo and just records the
// call.
GpuResult HeadlessGpuDevice::LockTexture(GpuHandle handle, std::uint32_t face, std::uint32_t level,
                                         std::uint32_t flags, GpuLockedRect& locked) {
  const CallScope call(*this);
  Log("LockTexture", {handle, face, level, flags});
  auto it = textureStore_.find(handle);
  if (it == textureStore_.end() || level >= it->second.levelCount || Fails(GpuFault::Lock)) {
    return GpuResult::Failed;
  }
  // With 9 levels a face, level 1 of face 2 is at 2 * 9 + 1 = 19. The level was checked above, or
  // level 9 of face 0 would reach the top of face 1; the next line refuses a face that the texture
  // does not have.
  const std::size_t index = static_cast<std::size_t>(face) * it->second.levelCount + level;
  if (index >= it->second.levels.size()) return GpuResult::Failed;
  Level& data = it->second.levels[index];
  locked.pitch = static_cast<std::int32_t>(data.pitch);
  locked.bits = data.bytes.data();
  return GpuResult::Ok;
}

void HeadlessGpuDevice::UnlockTexture(GpuHandle handle, std::uint32_t face, std::uint32_t level) {
  const CallScope call(*this);
  Log("UnlockTexture", {handle, face, level});
}

void HeadlessGpuDevice::ReleaseTexture(GpuHandle handle) {
  const CallScope call(*this);
  Log("ReleaseTexture", {handle});
  textureStore_.erase(handle);
  // Stages that still name the texture are unbound, and a released render target gives way to the
  // back buffer, so no binding outlives the texture.
  for (GpuHandle& stage : textures_) {
    if (stage == handle) stage = 0;
  }
  if (target_ == handle) target_ = 0;
}

void HeadlessGpuDevice::SetTexture(std::uint32_t stage, GpuHandle texture) {
  const CallScope call(*this);
  Log("SetTexture", {stage, texture});
  if (stage < 8) textures_[stage] = texture;
}

// Binds a render-target or cube texture, or the back buffer for handle 0, and sets the viewport to
// the whole of it. An unsuitable texture fails before target or viewport change.
GpuResult HeadlessGpuDevice::SetRenderTarget(GpuHandle texture, std::uint32_t face) {
  const CallScope call(*this);
  Log("SetRenderTarget", {texture, face});
  if (texture != 0) {
    auto it = textureStore_.find(texture);
    if (it == textureStore_.end() || (it->second.desc.kind != GpuTextureKind::RenderTarget &&
                                      it->second.desc.kind != GpuTextureKind::Cube)) {
      return GpuResult::Failed;
    }
    viewport_ = GpuViewport{0, 0, it->second.levels[0].width, it->second.levels[0].height, 0.0f, 1.0f};
  } else {
    viewport_ = GpuViewport{0, 0, parameters_.backBufferWidth, parameters_.backBufferHeight, 0.0f, 1.0f};
  }
  target_ = texture;
  // A face number beyond the six of a cube is taken as face 0, so TargetLevel gets a usable index.
  targetFace_ = face < 6 ? face : 0;
  return GpuResult::Ok;
}

// Just the handle exists: no depth memory is made, and the size is seen in the record alone.
GpuHandle HeadlessGpuDevice::CreateDepthStencil(std::uint32_t width, std::uint32_t height) {
  const CallScope call(*this);
  Log("CreateDepthStencil", {width, height});
  if (!created_) return 0;
  const GpuHandle handle = nextHandle_++;
  depthSurfaces_[handle] = true;
  return handle;
}

void HeadlessGpuDevice::SetDepthStencil(GpuHandle surface) {
  const CallScope call(*this);
  Log("SetDepthStencil", {surface});
  depthStencil_ = surface;
}

void HeadlessGpuDevice::ReleaseDepthStencil(GpuHandle surface) {
  const CallScope call(*this);
  Log("ReleaseDepthStencil", {surface});
  depthSurfaces_.erase(surface);
  // Releasing the bound surface leaves no depth surface bound; it does not go back to the back
  // buffer's own.
  if (depthStencil_ == surface) depthStencil_ = 0;
}

// Copies the top level of the first face into a system-memory texture. Nothing is scaled or
// converted: width, height and byte count must agree, and the byte count refuses formats whose
// texels differ in size.
GpuResult HeadlessGpuDevice::GetRenderTargetData(GpuHandle target, GpuHandle destination) {
  const CallScope call(*this);
  Log("GetRenderTargetData", {target, destination});
  auto from = textureStore_.find(target);
  auto to = textureStore_.find(destination);
  if (from == textureStore_.end() || to == textureStore_.end()) return GpuResult::Failed;
  if (to->second.desc.kind != GpuTextureKind::SystemMemory) return GpuResult::Failed;
  const Level& source = from->second.levels[0];
  Level& dest = to->second.levels[0];
  if (source.width != dest.width || source.height != dest.height ||
      source.bytes.size() != dest.bytes.size()) {
    return GpuResult::Failed;
  }
  dest.bytes = source.bytes;
  return GpuResult::Ok;
}

GpuResult HeadlessGpuDevice::ReadBackBuffer(GpuPicture& picture) {
  const CallScope call(*this);
  Log("ReadBackBuffer()");
  if (!created_) return GpuResult::Failed;
  picture.width = parameters_.backBufferWidth;
  picture.height = parameters_.backBufferHeight;
  picture.format = parameters_.backBufferFormat;
  // The loop below reads backBuffer_ directly, so a clear that is still pending has to be written
  // first or the picture would show the older texels.
  ResolvePendingClear();
  picture.bgra.resize(backBuffer_.size() * 4);
  for (std::size_t i = 0; i < backBuffer_.size(); ++i) std::memcpy(&picture.bgra[i * 4], &backBuffer_[i], 4);
  return GpuResult::Ok;
}

void HeadlessGpuDevice::SetWindowFullScreenStyle(bool fullScreen) {
  const CallScope call(*this);
  Log("SetWindowFullScreenStyle", {fullScreen ? 1 : 0});
}

// --- Screen rectangles and copies ---------------------------------------------------------

namespace {

// Vertices of `primitives` primitives of `type`; false for an unknown type.
bool VerticesOf(GpuPrimitiveType type, std::uint64_t primitives, std::uint64_t& vertices) {
  // The counts are 64-bit, so three times the largest 32-bit primitive count still fits. Two
  // triangles take 6 vertices as a list but 4 as a strip or fan, whose later triangles reuse
  // earlier vertices.
  switch (type) {
    case GpuPrimitiveType::PointList:
      vertices = primitives;
      return true;
    case GpuPrimitiveType::LineList:
      vertices = primitives * 2;
      return true;
    case GpuPrimitiveType::LineStrip:
      // No primitives need no vertices; without the test an empty strip would ask for one.
      vertices = primitives ? primitives + 1 : 0;
      return true;
    case GpuPrimitiveType::TriangleList:
      vertices = primitives * 3;
      return true;
    case GpuPrimitiveType::TriangleStrip:
    case GpuPrimitiveType::TriangleFan:
      vertices = primitives ? primitives + 2 : 0;
      return true;
  }
  // Reached for a value outside the listed types, in which case `vertices` is left unset.
  return false;
}

}  // namespace

// Copies the whole surface to read one texel, so it suits a few checks rather than a loop over a
// picture. It gives 0 for handle 0, a coordinate outside, or a texture that ReadSurface refuses.
std::uint32_t HeadlessGpuDevice::targetPixel(GpuHandle texture, std::uint32_t x, std::uint32_t y) const {
  std::vector<std::uint32_t> texels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (texture == 0 || !ReadSurface(texture, texels, width, height) || x >= width || y >= height) return 0;
  return texels[static_cast<std::size_t>(y) * width + x];
}

GpuResult HeadlessGpuDevice::DrawPrimitiveFromMemory(GpuPrimitiveType type, std::uint32_t primitiveCount,
                                                     const void* vertices, std::uint32_t stride) {
  const CallScope call(*this);
  Log("DrawPrimitiveFromMemory", {static_cast<long long>(type), primitiveCount, stride});
  std::uint64_t count = 0;
  // More than 65535 vertices are refused: a triangle list of 21845 primitives needs exactly 65535
  // and passes, one of 21846 needs 65538 and fails.
  if (!created_ || !vertices || stride == 0 || !VerticesOf(type, primitiveCount, count) || count > 0xFFFF)
    return GpuResult::Failed;
  MemoryDraw draw;
  draw.type = type;
  draw.primitiveCount = primitiveCount;
  draw.stride = stride;
  draw.vertexCount = static_cast<std::uint32_t>(count);
  const auto* bytes = static_cast<const std::uint8_t*>(vertices);
  // The vertices are copied, because the caller's memory need last no longer than the call.
  draw.vertices.assign(bytes, bytes + count * stride);
  draw.target = target_;
  const auto mask = renderStates_.find(GPU_RS_COLORWRITEENABLE);
  // While the state has not been set, the mask is 15, its four low bits on, and not the 0 that
  // renderState would report.
  draw.colourWriteMask = mask == renderStates_.end() ? 15u : mask->second;
  if (keepRecords_) memoryDraws_.push_back(std::move(draw));
  // Drawing from memory leaves stream 0 unbound, whether or not records are kept, so a caller has
  // to set its buffer again before it draws from one.
  streams_[0] = 0;
  return GpuResult::Ok;
}

// Gives a surface as closely packed 32-bit texels, whatever its pitch. Handle 0 is the back
// buffer, with the pending clear laid over the copy; other handles must be render-target textures
// of four bytes a texel. On false the outputs are not changed.
bool HeadlessGpuDevice::ReadSurface(GpuHandle handle, std::vector<std::uint32_t>& texels,
                                    std::uint32_t& width, std::uint32_t& height) const {
  if (handle == 0) {
    texels = backBuffer_;
    ApplyPendingClear(texels);
    width = parameters_.backBufferWidth;
    height = parameters_.backBufferHeight;
    return true;
  }
  auto it = textureStore_.find(handle);
  if (it == textureStore_.end() || it->second.desc.kind != GpuTextureKind::RenderTarget ||
      it->second.levels.empty())
    return false;
  const Level& level = it->second.levels[0];
  if (!level.HoldsArgbTexels()) return false;
  width = level.width;
  height = level.height;
  texels.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x)
      std::memcpy(&texels[static_cast<std::size_t>(y) * width + x],
                  &level.bytes[static_cast<std::size_t>(y) * level.pitch + x * 4], 4);
  }
  return true;
}

// Copies by nearest texel between two surfaces of any size. The source is read into `from` before
// anything is written, so source and destination may be the same; `to` serves to check the
// destination and learn its size.
GpuResult HeadlessGpuDevice::StretchCopy(GpuHandle source, GpuHandle destination) {
  const CallScope call(*this);
  Log("StretchCopy", {source, destination});
  std::vector<std::uint32_t> from;
  std::vector<std::uint32_t> to;
  std::uint32_t sw = 0;
  std::uint32_t sh = 0;
  std::uint32_t dw = 0;
  std::uint32_t dh = 0;
  if (!created_ || !ReadSurface(source, from, sw, sh) || !ReadSurface(destination, to, dw, dh) || sw == 0 ||
      sh == 0)
    return GpuResult::Failed;
  // Needed before the copy is written: a clear left pending would count as newer than the copied
  // texels and hide them.
  if (destination == 0) ResolvePendingClear();
  for (std::uint32_t y = 0; y < dh; ++y) {
    // Samples at the middle of each destination texel, in whole numbers. From 4 texels to 2,
    // positions 0 and 1 read 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3; from 2 to 4 they read 0, 0, 1, 1. As
    // 2y + 1 is less than 2dh, the result stays below sh.
    const std::uint64_t sy =
        (static_cast<std::uint64_t>(y) * 2 + 1) * sh / (static_cast<std::uint64_t>(dh) * 2);
    for (std::uint32_t x = 0; x < dw; ++x) {
      const std::uint64_t sx =
          (static_cast<std::uint64_t>(x) * 2 + 1) * sw / (static_cast<std::uint64_t>(dw) * 2);
      const std::uint32_t texel = from[sy * sw + sx];
      if (destination == 0) {
        backBuffer_[static_cast<std::size_t>(y) * dw + x] = texel;
      } else {
        // ReadSurface has already found this texture and checked its layout, so the index operator
        // adds no entry and the write at the level's own pitch stays inside its bytes.
        Level& level = textureStore_[destination].levels[0];
        std::memcpy(&level.bytes[static_cast<std::size_t>(y) * level.pitch + x * 4], &texel, 4);
      }
    }
  }
  return GpuResult::Ok;
}

}  // namespace platform
