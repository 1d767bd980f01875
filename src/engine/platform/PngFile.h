#pragma once

#include "engine/render/Bitmap.h"

#include <string>

namespace engine {

// Writes a bitmap as a PNG file; returns false when it cannot.
bool savePng(const Bitmap& bitmap, const std::string& path);

} // namespace engine
