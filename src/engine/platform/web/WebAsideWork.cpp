#include "engine/platform/AsideWork.h"

namespace engine {

// The page has one thread: std::async's own threads could not start there.
std::launch asideWork() {
    return std::launch::deferred;
}

} // namespace engine
