// The art compiler's picture reader: the input's first line is the picture's path under the assets' parent,
// the rest its bytes. Any input is either read or refused with std::runtime_error naming the file.
#include "artc/ArtPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t cut = 0;
    while (cut < size && data[cut] != '\n') {
        ++cut;
    }
    const std::string relative(reinterpret_cast<const char*>(data), cut);
    if (relative.find('\0') != std::string::npos) {
        return 0; // the compiler's paths come from its command line, which holds no zero bytes
    }
    std::vector<unsigned char> bytes(data + (cut < size ? cut + 1 : size), data + size);
    try {
        const artc::Picture picture = artc::readPicture(relative, std::move(bytes));
        if (picture.name.empty() || picture.widthText.empty()) {
            std::abort();
        }
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind(relative + ": ", 0) != 0) {
            std::abort(); // every refusal names the file
        }
    }
    return 0;
}
