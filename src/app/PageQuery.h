#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The options a web page takes from its address's query, as the command line's arguments: "?seed=7&
// autoplay=1&frames=600&size=540x960" is "--seed 7 --autoplay --frames 600 --size 540x960". A page takes
// seed, frames, size and raster-shuffle with a value, and autoplay as 1 (or no value) or 0; nothing that
// names a file or leaves the page. Values are %-decoded ("+" is a space) and checked by AppOptions::parse.
// Throws std::invalid_argument with a message for the player on any other key or a flag's other value.
std::vector<std::string> argumentsOfPageQuery(std::string_view query);

} // namespace app
