#pragma once
// The logic's debug command pipe, supplied by the platform.

#include <cstdint>

/// A debug command pipe through which a tool sends command scripts to the
/// running game, one packet at a time. The logic polls it once per logic step
/// and never waits on it. The PC platform supplies none. Main thread only.
class XQCommandPipe {
 public:
  XQCommandPipe() = default;
  virtual ~XQCommandPipe() = default;
  XQCommandPipe(const XQCommandPipe&) = delete;
  XQCommandPipe& operator=(const XQCommandPipe&) = delete;

  /// Sets the transfer mode (the logic asks for mode 2, message packets).
  virtual void SetMode(std::int32_t mode) = 0;
  /// Opens the pipe of that name; true when it is open.
  virtual bool Open(const char* name) = 0;
  /// Tries once to connect to the other end; true on success.
  virtual bool Connect() = 0;
  /// True while a received packet waits to be read.
  virtual bool HasPacket() = 0;
  /// The size in bytes of the waiting packet.
  virtual std::uint32_t GetPacketSize() = 0;
  /// Copies the waiting packet (its `GetPacketSize` bytes) to `buffer`.
  virtual void ReadPacket(void* buffer) = 0;
  /// Drops the waiting packet; the next one, if any, waits after it.
  virtual void ReleasePacket() = 0;
  /// Queues bytes for the other end; true when they were taken.
  virtual bool Send(const void* bytes, std::uint32_t count) = 0;
  /// Sends what was queued.
  virtual void Flush() = 0;
};
