#include "engine/platform/AsideWork.h"

namespace engine {

std::launch asideWork() {
    return std::launch::async;
}

} // namespace engine
