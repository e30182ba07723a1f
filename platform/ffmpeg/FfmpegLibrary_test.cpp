#include "platform/ffmpeg/FfmpegLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Whether a library of that name is in the process, without loading it.
bool Loaded(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Whether every entry point of the table is filled.
bool Complete(const platform::FfmpegLibrary* library) {
  if (!library) return false;
  bool complete = true;
#define CALVORN_FFMPEG_CHECK(lib, function) complete = complete && library->function != nullptr;
  CALVORN_FFMPEG_FUNCTIONS(CALVORN_FFMPEG_CHECK)
#undef CALVORN_FFMPEG_CHECK
  return complete;
}

constexpr const char* kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

TEST(FfmpegLibraryTest, TheLibrariesOpenOnFirstUseAndGiveEveryEntryPoint) {
  // A fresh process: others of this program may have opened them already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = Loaded(kAvformat) || platform::FfmpegLibrary::IsOpen();
        const bool complete = Complete(platform::FfmpegLibrary::Get());
        std::exit((!before && complete && Loaded(kAvformat) && platform::FfmpegLibrary::IsOpen()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FfmpegLibraryTest, RepeatedCallsGiveTheSameTable) {
  const platform::FfmpegLibrary* first = platform::FfmpegLibrary::Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::FfmpegLibrary::Get(), first);
  void* avformat = dlopen(kAvformat, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(avformat, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(first->avformat_open_input), dlsym(avformat, "avformat_open_input"));
  dlclose(avformat);
}

}  // namespace
