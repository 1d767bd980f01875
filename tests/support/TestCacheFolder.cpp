// Set before any test runs: the picture cache of every game a test builds, and of every program a test
// starts, lies in the build tree (XDG_CACHE_HOME), never in the user's own cache folder. A test that needs a
// fresh cache names a folder of its own.
#include <cstdlib>

namespace {
const bool cacheFolderSet = [] { return ::setenv("XDG_CACHE_HOME", TN_TEST_CACHE_HOME, 1) == 0; }();
} // namespace
