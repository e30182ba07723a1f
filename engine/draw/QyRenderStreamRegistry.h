#pragma once
// Device buffer holders and the registry of those in the device's default
// pool, released and re-created around every device reset.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GpuDevice.h"

/// Holds one device vertex buffer and the description it is made from.
class QyD3dRenderStream {
 public:
  QyD3dRenderStream() = default;
  virtual ~QyD3dRenderStream();
  QyD3dRenderStream(const QyD3dRenderStream&) = delete;
  QyD3dRenderStream& operator=(const QyD3dRenderStream&) = delete;

  /// Releases the buffer and forgets it.
  virtual void Release();
  /// Creates the buffer from the stored description (nothing when one
  /// exists); a failed creation leaves none.
  virtual void Create();

  /// `n` holders with every field zero.
  static std::unique_ptr<QyD3dRenderStream[]> CreateArray(std::uint32_t n);

  platform::GpuHandle m_hBuffer = 0;
  std::uint32_t m_uiLength = 0;
  std::uint32_t m_uiUsage = 0;
  platform::GpuPool m_Pool = platform::GpuPool::Default;
  std::uint32_t m_uiDynamic = 0;
};

/// Holds one device index buffer (16-bit indices).
class QyD3dIndexRenderStream : public QyD3dRenderStream {
 public:
  void Create() override;
  static std::unique_ptr<QyD3dIndexRenderStream[]> CreateArray(std::uint32_t n);
};

/// The holders whose buffers live in the default pool, newest first. Main
/// thread only.
class QyRenderStreamRegistry {
 public:
  static QyRenderStreamRegistry& Get();

  void Add(QyD3dRenderStream* holder);
  void Remove(QyD3dRenderStream* holder);
  /// `Release` of every holder (before a device reset).
  void ReleaseAll();
  /// `Create` of every holder (after a device reset); the buffers hold no
  /// data until their owners write them again.
  void RecreateAll();
  std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_aHolders.size()); }
  const std::vector<QyD3dRenderStream*>& GetHolders() const { return m_aHolders; }

 private:
  std::vector<QyD3dRenderStream*> m_aHolders;
};
