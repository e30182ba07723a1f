#pragma once
// An open file of the operating system: the one place where the engine's
// disk files call POSIX.

#include <cstddef>
#include <cstdint>

namespace platform {

/// The system handle of an open file (a POSIX descriptor); -1 when closed.
using FileHandle = int;
constexpr FileHandle kInvalidFileHandle = -1;

/// Where `PlatformFile::Seek` counts from.
enum class SeekFrom { Start, Current, End };

/// An owned open file; the destructor closes it. Move-only. One thread at a time.
class PlatformFile {
 public:
  /// A closed file.
  PlatformFile() = default;
  /// Takes ownership of an open descriptor.
  explicit PlatformFile(FileHandle handle) : handle_(handle) {}
  ~PlatformFile() { Close(); }
  PlatformFile(PlatformFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kInvalidFileHandle; }
  PlatformFile& operator=(PlatformFile&& other) noexcept;
  PlatformFile(const PlatformFile&) = delete;
  PlatformFile& operator=(const PlatformFile&) = delete;

  /// Opens an existing file for reading; closed on failure. The path is used
  /// as given (bytes, '/' separators).
  static PlatformFile OpenForReading(const char* path);
  /// Creates a file for writing, or empties an existing one; closed on failure.
  static PlatformFile CreateForWriting(const char* path);

  bool IsOpen() const { return handle_ != kInvalidFileHandle; }
  FileHandle GetHandle() const { return handle_; }

  /// Reads up to `count` bytes at the current position (fewer only at the end
  /// of the file); the number read, or -1 on an error.
  int64_t Read(void* buffer, std::size_t count);
  /// Reads up to `count` bytes at `offset` without moving the position; the
  /// number read, or -1 on an error.
  int64_t ReadAt(void* buffer, std::size_t count, uint64_t offset);
  /// Writes all `count` bytes; the number written, or -1 on an error.
  int64_t Write(const void* buffer, std::size_t count);
  /// Moves the position; the new position from the start, or -1 on an error
  /// (a target before the start is an error and leaves the position).
  int64_t Seek(int64_t offset, SeekFrom from);
  /// The file's size in bytes, or -1 on an error.
  int64_t GetSize() const;
  /// Closes the file (nothing when closed).
  void Close();

 private:
  FileHandle handle_ = kInvalidFileHandle;
};

}  // namespace platform
