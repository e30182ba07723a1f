/*
 * Claims a directory by creating it under a random name, and removes the whole tree on
 * destruction.
 */
#include "tests/support/TempDirectory.h"

#include <filesystem>
#include <random>
#include <stdexcept>

TempDirectory::TempDirectory() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("calvorn-test-" + std::to_string(random()));
    // False means the name already exists, so another is tried.
    if (std::filesystem::create_directory(candidate)) {
      m_path = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TempDirectory::~TempDirectory() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}
