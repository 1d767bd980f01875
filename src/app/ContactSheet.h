#pragma once

#include <string>

namespace app {

// Writes a PNG with every picture of the game at its nominal size (times scale) on a checkerboard, each with
// its class name under it; folderPrefix keeps only the pictures whose folder starts with it. Returns the
// number of pictures drawn; throws std::runtime_error when the file cannot be written.
int writeContactSheet(const std::string& path, const std::string& folderPrefix = {}, double scale = 1);

} // namespace app
