#pragma once

#include "engine/core/Log.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where a program looks for the files it loads at run time (its data folder), in this order: the folder
// named by an environment variable, the installed data folder relative to the program's own folder (for
// example "../share/NAME" beside "bin/"), then the program's own folder (a build tree). A folder counts
// when it holds the marker (a file or folder every complete data folder has).
struct DataFolderSearch {
    std::string environmentVariable;
    std::string installedRelativeToProgram;
    std::string marker;
};

// The places of a search, in the order they are tried, each ending with a separator; `environmentValue`
// is the variable's value (none or empty: not set) and `programFolder` the folder of the program (empty:
// unknown, then the last two places are left out).
std::vector<std::string> dataFolderCandidates(const DataFolderSearch& search,
                                              const std::optional<std::string>& environmentValue,
                                              const std::string& programFolder);

// The first candidate that holds the marker, or none.
std::optional<std::string> firstDataFolder(const std::vector<std::string>& candidates,
                                           const std::string& marker);

// Looks for the data folder of the running program (the environment and SDL's base path). Logs
// "data FOLDER" when found; a variable that names a folder without the marker, while another place has it,
// gives a diagnostic; when no place holds it one diagnostic names every place that was tried.
std::optional<std::string> findDataFolder(const DataFolderSearch& search, Log& log);

} // namespace engine
