#include "app/SaveFolder.h"

#include "app/WindowSettings.h"
#include "game/mediators/PersistenceManagerMediator.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace app {

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Two names of one folder, also before it exists (the store makes the save folder when it first writes).
bool sameFolder(const fs::path& a, const fs::path& b) {
    const std::optional<FileId> idA = idOf(a), idB = idOf(b);
    if (idA && idB) {
        return *idA == *idB;
    }
    std::error_code ec;
    const fs::path canonicalA = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path canonicalB = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && canonicalA.lexically_normal() == canonicalB.lexically_normal();
}

// The save folder's files of progress as they are now (they exist).
std::vector<std::pair<std::string, FileId>> progressFilesIn(const fs::path& folder) {
    std::vector<std::pair<std::string, FileId>> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (SaveFolder::holdsProgress(name)) {
            if (const std::optional<FileId> id = idOf(it->path())) {
                files.emplace_back(name, *id);
            }
        }
    }
    return files;
}

// The progress file that writing `path` would write, if any.
std::optional<std::string> progressFileAt(fs::path path, const fs::path& folder,
                                          const std::vector<std::pair<std::string, FileId>>& files) {
    // A dangling link is followed to where the write would make its file (as opening it would).
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            break; // nothing there yet
        }
        if (const std::optional<FileId> id = idOf(path)) {
            for (const auto& [name, fileId] : files) {
                if (fileId == *id) {
                    return name;
                }
            }
            return std::nullopt; // another file
        }
        if (!S_ISLNK(info.st_mode)) {
            return std::nullopt;
        }
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            return std::nullopt;
        }
        path = target.is_absolute() ? target : folderOf(path) / target;
    }
    const std::string name = path.filename().string();
    if (SaveFolder::holdsProgress(name) && sameFolder(folderOf(path), folder)) {
        return name;
    }
    return std::nullopt;
}

} // namespace

std::string SaveFolder::of(const AppOptions& options, std::string& problem) {
    if (!options.saveDir.empty()) {
        return options.saveDir;
    }
    if (char* prefPath = SDL_GetPrefPath("Tumbloq", "TumbloqNinja")) {
        std::string folder = prefPath;
        SDL_free(prefPath);
        return folder;
    }
    problem = SDL_GetError();
    return "./save";
}

bool SaveFolder::holdsProgress(const std::string& fileName) {
    const std::string store = std::string(game::PersistenceManagerMediator::STORE_NAME) + ".sqlite";
    return fileName.starts_with(store) || fileName == WindowSettings::FILE_NAME;
}

void SaveFolder::refuseOutputsOnto(const AppOptions& options, const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> outputs; // option, path
    if (!options.logFile.empty()) {
        outputs.emplace_back("--log", options.logFile);
    }
    if (!options.recordFile.empty()) {
        outputs.emplace_back("--record", options.recordFile);
    }
    for (const ScreenshotRequest& shot : options.screenshots) {
        outputs.emplace_back("--screenshot", shot.path);
    }
    if (!options.contactSheet.empty()) {
        outputs.emplace_back("--contact-sheet", options.contactSheet);
    }
    if (outputs.empty()) {
        return;
    }
    const auto files = progressFilesIn(folder);
    for (const auto& [option, path] : outputs) {
        if (path.empty()) {
            continue;
        }
        if (const std::optional<std::string> name = progressFileAt(path, folder, files)) {
            throw std::invalid_argument(option + ": " + path + " is the saved game's " + *name +
                                        " (in the save folder " + folder + "); write to another file");
        }
    }
}

} // namespace app
