#pragma once
// The partner's watcher.

/// The partner's watcher: it follows the player's moves and decides the partner's behaviour. Owned by the
/// game logic and made afresh for every game. Main thread only.
class ZORAIPartnerLogicWatcher {
 public:
  ZORAIPartnerLogicWatcher() = default;
  virtual ~ZORAIPartnerLogicWatcher() = default;
  ZORAIPartnerLogicWatcher(const ZORAIPartnerLogicWatcher&) = delete;
  ZORAIPartnerLogicWatcher& operator=(const ZORAIPartnerLogicWatcher&) = delete;
};
