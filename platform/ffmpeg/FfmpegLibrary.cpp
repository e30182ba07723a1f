/*
 * Loads FFmpeg's libraries at run time and fills a table with their entry points. The first Get
 * runs Open once and keeps the outcome, table or null, for later calls. A separate atomic flag
 * lets IsOpen answer without starting the load.
 */
#include "platform/ffmpeg/FfmpegLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace platform {
namespace {

#define CALVORN_FFMPEG_TEXT(x) #x
// Goes through a second macro so that the version macro is expanded before # makes it text: a
// major of 60 gives "libavutil.so.60", not the macro's name.
#define CALVORN_FFMPEG_SONAME(library, major) "lib" library ".so." CALVORN_FFMPEG_TEXT(major)

// The libraries by the major versions the headers describe, so that an entry
// point is always taken from the version the build was compiled against.
constexpr const char* kAvutil = CALVORN_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = CALVORN_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = CALVORN_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kSwscale = CALVORN_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR);
constexpr const char* kSwresample = CALVORN_FFMPEG_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR);

std::atomic<bool> g_open{false};

struct Handles {
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
  void* swscale = nullptr;
  void* swresample = nullptr;
};

bool Open(FfmpegLibrary& library) {
  Handles handles;
  handles.avutil = dlopen(kAvutil, RTLD_NOW | RTLD_LOCAL);
  handles.avcodec = dlopen(kAvcodec, RTLD_NOW | RTLD_LOCAL);
  handles.avformat = dlopen(kAvformat, RTLD_NOW | RTLD_LOCAL);
  handles.swscale = dlopen(kSwscale, RTLD_NOW | RTLD_LOCAL);
  handles.swresample = dlopen(kSwresample, RTLD_NOW | RTLD_LOCAL);
  bool complete = true;
#define CALVORN_FFMPEG_LOOKUP(lib, function)                                                        \
  if (handles.lib)                                                                                  \
    library.function =                                                                              \
        reinterpret_cast<decltype(&::function)>(dlsym(handles.lib, CALVORN_FFMPEG_TEXT(function))); \
  complete = complete && library.function != nullptr;
  // Looks up each function in its own library. A library that did not open leaves its pointers
  // null, which makes the result false, while the remaining entries are still filled.
  CALVORN_FFMPEG_FUNCTIONS(CALVORN_FFMPEG_LOOKUP)
#undef CALVORN_FFMPEG_LOOKUP
  // The handles are never closed: FFmpeg keeps registrations and threads
  // that must outlive every user.
  return complete;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get() {
  // The language runs this initialiser once even when threads race here; the others wait for it. A
  // null result is kept as well, so a failed load is not tried again.
  static const FfmpegLibrary* const library = [] {
    static FfmpegLibrary loaded;
    const bool complete = Open(loaded);
    g_open.store(true, std::memory_order_release);
    return complete ? &loaded : nullptr;
  }();
  return library;
}

// Reads the flag alone, because calling Get would itself trigger the load.
bool FfmpegLibrary::IsOpen() {
  return g_open.load(std::memory_order_acquire);
}

}  // namespace platform

#undef CALVORN_FFMPEG_SONAME
#undef CALVORN_FFMPEG_TEXT
