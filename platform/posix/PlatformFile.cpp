/*
 * Wraps a POSIX descriptor held in handle_. The two open functions return an object without a
 * valid handle on failure. Read, Write and Seek share the descriptor's file position, while ReadAt
 * takes its own offset and leaves that position alone.
 */
#include "platform/posix/PlatformFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

PlatformFile& PlatformFile::operator=(PlatformFile&& other) noexcept {
  // Without this check a self-move would close the handle and then lose it. Clearing the other
  // handle leaves one owner to close it.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = kInvalidFileHandle;
  }
  return *this;
}

PlatformFile PlatformFile::OpenForReading(const char* path) {
  if (path == nullptr) return PlatformFile();
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return PlatformFile();
  struct stat info;
  // A read-only open succeeds on a folder, so folders are turned away here.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return PlatformFile();
  }
  return PlatformFile(fd);
}

PlatformFile PlatformFile::CreateForWriting(const char* path) {
  if (path == nullptr) return PlatformFile();
  int fd;
  do {
    // O_TRUNC empties an existing file at once; the umask may narrow 0644 for a new one.
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? PlatformFile() : PlatformFile(fd);
}

int64_t PlatformFile::Read(void* buffer, std::size_t count) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(handle_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes already read are reported before an error: 4 bytes and then a failure give 4, and -1
      // means nothing was read. A short count can thus mean end of file or an error.
      return done ? static_cast<int64_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t PlatformFile::ReadAt(void* buffer, std::size_t count, uint64_t offset) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    // Each pass moves on by `done`, so after 4 bytes from offset 100 the next pread starts at 104.
    const ssize_t n = ::pread(handle_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return done ? static_cast<int64_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t PlatformFile::Write(const void* buffer, std::size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(handle_, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Unlike Read, a failure gives -1 even when part of the data has been written and the
      // position has moved.
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t PlatformFile::Seek(int64_t offset, SeekFrom from) {
  const int whence = from == SeekFrom::Start ? SEEK_SET : (from == SeekFrom::Current ? SEEK_CUR : SEEK_END);
  const off_t result = ::lseek(handle_, static_cast<off_t>(offset), whence);
  return result < 0 ? -1 : static_cast<int64_t>(result);
}

int64_t PlatformFile::GetSize() const {
  struct stat info;
  if (::fstat(handle_, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

void PlatformFile::Close() {
  if (handle_ != kInvalidFileHandle) {
    ::close(handle_);
    // Marking the handle invalid makes a second Close do nothing; the number may by then belong to
    // another open file.
    handle_ = kInvalidFileHandle;
  }
}

}  // namespace platform
