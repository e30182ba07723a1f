// Writes the sample installation that the whole-game tests play (its packs:
// the front end's menus, the hot spot and its conversation, the music and
// the hero's animations) into a folder, for a run of the program without
// the game's own files.
//
//   calvorn_write_sample FOLDER
//
// The folder is made when missing. Prints nothing; the status is 0 when
// every pack was written.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tests/support/SampleInstallBuilder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error) {
    std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", argv[0], argv[1], error.message().c_str());
    return 1;
  }
  if (SampleInstallBuilder().AddPlayableSlice().WriteTo(argv[1]) <= 0) {
    std::fprintf(stderr, "%s: the sample could not be written into %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
