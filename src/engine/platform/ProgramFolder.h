#pragma once

#include <string>

namespace engine {

// The folder of the running program, ending with a separator ("/usr/local/bin/"), where the files that
// travel with it lie; empty when the system cannot tell (then paths stay relative to the working folder).
std::string programFolder();

} // namespace engine
