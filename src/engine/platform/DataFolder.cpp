/*
 * Finds the folder a program loads its files from by testing a short list of places for a marker.
 * Building the list and testing it are separate functions that take their inputs as arguments;
 * findDataFolder feeds them the environment variable and the program's folder, then logs the
 * outcome. The order of the list is the priority, since the first match wins.
 */
#include "engine/platform/DataFolder.h"

#include "engine/platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// An empty folder stays empty: adding the separator would turn it into "/", the root.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// "/usr/bin/" and "../share/x" give "/usr/share/x/": the folder is written without the "..", so that the
// log and the diagnostics name the place a player can look at. Symbolic links in the program's folder are
// already resolved by the system's base path.
std::string joinFolders(const std::string& base, const std::string& relative) {
    const std::filesystem::path joined = std::filesystem::path(base) / relative;
    return withSeparator(joined.lexically_normal().generic_string());
}

// The error_code overload makes a folder that cannot be examined count as one without the marker,
// instead of throwing.
bool holds(const std::string& folder, const std::string& marker) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(folder) / marker, error);
}

} // namespace

std::vector<std::string> dataFolderCandidates(const DataFolderSearch& search,
                                              const std::optional<std::string>& environmentValue,
                                              const std::string& programFolder) {
    std::vector<std::string> places;
    // A variable set to an empty text is treated as not set. Otherwise its folder must come first,
    // because findDataFolder compares the result with places.front() to tell whether it was used.
    if (environmentValue && !environmentValue->empty()) {
        places.push_back(withSeparator(*environmentValue));
    }
    if (!programFolder.empty()) {
        const std::string program = withSeparator(programFolder);
        if (!search.installedRelativeToProgram.empty()) {
            places.push_back(joinFolders(program, search.installedRelativeToProgram));
        }
        places.push_back(program);
    }
    return places;
}

std::optional<std::string> firstDataFolder(const std::vector<std::string>& candidates,
                                           const std::string& marker) {
    for (const std::string& folder : candidates) {
        if (holds(folder, marker)) {
            return folder;
        }
    }
    return std::nullopt;
}

std::optional<std::string> findDataFolder(const DataFolderSearch& search, Log& log) {
    std::optional<std::string> environmentValue;
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    if (const char* value = std::getenv(search.environmentVariable.c_str())) {
        environmentValue = value;
    }
    const std::vector<std::string> places = dataFolderCandidates(search, environmentValue, programFolder());
    const std::optional<std::string> found = firstDataFolder(places, search.marker);
    if (found) {
        // A variable that names the wrong folder is said, or the player wonders why it changes nothing.
        if (environmentValue && !environmentValue->empty() && *found != places.front()) {
            log.diagnostic(search.environmentVariable + "=" + *environmentValue + " holds no " +
                           search.marker + "; the data folder " + *found + " is used");
        }
        log.record("data " + *found);
        return found;
    }
    // Places "/a/" and "/b/" are joined as "/a/, /b/"; the comma is left out before the first.
    std::string tried;
    for (const std::string& place : places) {
        tried += (tried.empty() ? "" : ", ") + place;
    }
    if (tried.empty()) {
        tried = "nowhere (" + search.environmentVariable + " is not set and the program's folder is unknown)";
    }
    log.diagnostic("no data folder found: none of " + tried + " holds " + search.marker +
                   "; the game goes on without them");
    return std::nullopt;
}

} // namespace engine
