/*
 * Implements the device's recursive lock, with hooks at its outermost taking and release, and the
 * size arithmetic for texture rows and blocks.
 */
#include "platform/GpuDevice.h"

namespace platform {

void GpuDeviceMutex::lock() {
  mutex_.lock();
  // The depth is touched only while the mutex is held, so it needs no atomic; a nested lock does
  // not call the hook again.
  if (++depth_ == 1) device_.OnLockTaken();
}

bool GpuDeviceMutex::try_lock() {
  if (!mutex_.try_lock()) return false;
  if (++depth_ == 1) device_.OnLockTaken();
  return true;
}

void GpuDeviceMutex::unlock() {
  // The hook runs before the mutex is let go, so the hand-over is finished before another thread
  // can enter.
  if (--depth_ == 0) device_.OnLockReleasing();
  mutex_.unlock();
}

std::uint32_t GpuBytesPerTexel(GpuFormat format) {
  switch (format) {
    case GpuFormat::A8R8G8B8:
    case GpuFormat::X8R8G8B8:
      return 4;
    case GpuFormat::A4R4G4B4:
    case GpuFormat::A1R5G5B5:
    case GpuFormat::R5G6B5:
    case GpuFormat::X1R5G5B5:
      return 2;
    default:
      return 0;
  }
}

bool GpuIsBlockCompressed(GpuFormat format) {
  return format == GpuFormat::Dxt1 || format == GpuFormat::Dxt3 || format == GpuFormat::Dxt5;
}

std::uint32_t GpuBlockBytes(GpuFormat format) {
  if (format == GpuFormat::Dxt1) return 8;
  if (format == GpuFormat::Dxt3 || format == GpuFormat::Dxt5) return 16;
  return 0;
}

std::uint32_t GpuRowBytes(GpuFormat format, std::uint32_t width) {
  // Partial blocks count whole: a Dxt1 row 5 texels wide has (5 + 3) / 4 = 2 blocks, or 16 bytes.
  if (GpuIsBlockCompressed(format)) return ((width + 3) / 4) * GpuBlockBytes(format);
  return width * GpuBytesPerTexel(format);
}

std::uint32_t GpuRowCount(GpuFormat format, std::uint32_t height) {
  return GpuIsBlockCompressed(format) ? (height + 3) / 4 : height;
}

}  // namespace platform
