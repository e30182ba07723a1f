#pragma once
// The manager of post-processing and its pooled screen-size render targets.

#include <bit>
#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// Default priority of the post-process manager.
inline constexpr std::int32_t QY_POST_PROCESS_MANAGER_PRIORITY = -600;

/// The post-process manager: a pool of render-target textures, eight kinds by
/// twenty power-of-two size classes, each made on its first request and
/// shared by every post effect, the renderer's screen copy and the textures
/// that show it.
///
/// At most one exists at a time. Main thread only.
class QyPostProcessManagerBase : public QyManagerBase {
 public:
  QyPostProcessManagerBase();
  ~QyPostProcessManagerBase() override;

  /// The post-process manager; a fatal error when none exists.
  static QyPostProcessManagerBase& Get();
  /// The post-process manager, or null.
  static QyPostProcessManagerBase* Find() { return ms_pInstance; }

  /// Detaches and releases every pooled target and empties the table; each
  /// is made again (cleared to opaque black) when next requested.
  virtual void ReleaseTargets();

  /// The pooled render-target texture (a `QyDefRenderTargetTextureNode`) of
  /// `kind` (0..7) and the size class of `size` (the whole part of its base-2
  /// logarithm), made on first use: `size` by `height`, or square when
  /// `height` is 0 or that target cannot be made. The first request of a
  /// class decides the texture's size. The pool keeps the only reference:
  /// the pointer is valid until `ReleaseTargets`. Null when no texture can be
  /// made, and for a kind above 7, a size or height of 2^20 or more, or a
  /// size of 0 (the slot is then untouched).
  QyNodeBase* GetTarget(std::uint32_t kind, std::uint32_t size, std::uint32_t height) {
    if (kind >= KINDS || size == 0 || size >= SIZE_LIMIT || height >= SIZE_LIMIT) return nullptr;
    QyNodePtr& slot = m_aTargets[kind][SizeClass(size)];
    return slot ? slot.Get() : FillSlot(slot, kind, size, height);
  }

  /// `ReleaseTargets`, then the base's pre-shutdown.
  void PreShutdown() override;

  static constexpr std::uint32_t KINDS = 8;
  static constexpr std::uint32_t SIZES = 20;
  /// Sizes and heights must lie below this.
  static constexpr std::uint32_t SIZE_LIMIT = 1u << SIZES;
  /// Sampler bits cleared on every pooled target.
  static constexpr std::uint32_t CLEARED_SAMPLER_BITS = 0x300u | 0xC00u;

  /// The size class of `size` (1 .. 2^20 - 1): the integer floor of its
  /// base-2 logarithm.
  static std::uint32_t SizeClass(std::uint32_t size) {
    // An integer logarithm: the single-precision quotient of two logarithms
    // puts some powers of two one class low and is undefined for 0. The low
    // bit changes no valid size's class; it gives the bit scan a register of
    // its own to write, which it would otherwise also read (the scan keeps
    // its destination for an input of 0), so that hits in a row do not wait
    // on each other's scan.
    return static_cast<std::uint32_t>(std::bit_width(size | 1u)) - 1u;
  }

 private:
  static QyPostProcessManagerBase* ms_pInstance;

  // Makes, names and clears the target of an empty slot; null (the slot left
  // empty) when it cannot.
  static QyNodeBase* FillSlot(QyNodePtr& slot, std::uint32_t kind, std::uint32_t size, std::uint32_t height);

  QyNodePtr m_aTargets[KINDS][SIZES];
};
