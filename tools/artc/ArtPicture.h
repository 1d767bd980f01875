#pragma once
// The art compiler's reading of one SVG picture, apart from its main so that it can be tested and fuzzed.

#include <string>
#include <vector>

namespace artc {

struct Picture {
    std::string name;
    std::string folder;
    std::string widthText;
    std::string heightText;
    std::vector<unsigned char> bytes;
};

// Reads the picture at `relative` (a path under the assets' parent starting with "assets/") from its bytes.
// Throws std::runtime_error with a message that starts with the file's path when the picture cannot go into
// the program: a file name that is no usable C++ name, no size, a viewBox that disagrees with it, or
// anything the game's rasterizer must not see.
Picture readPicture(const std::string& relative, std::vector<unsigned char> bytes);

// Whether a file name can be the name of a picture's constant in the generated code: a C++ identifier that
// is no keyword, not reserved, and not taken by the generated code itself. When not, `why` says why.
bool isUsableClassName(const std::string& name, std::string& why);

} // namespace artc
