/*
 * Makes files through the test's factory, or on disk without one.
 */
#include "tests/support/FakeXQPlatform.h"

#include "tests/support/FakeXQFiles.h"

XQFile* FakeXQPlatform::CreateFile() {
  ++m_filesCreated;
  return m_factory ? m_factory() : new DiskXQFile();
}
