#pragma once

#include "engine/core/Log.h"
#include "engine/platform/AsyncSvgRasterizer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class PictureCacheStore;

// Another rasterizer's batches, with the pictures it has drawn before kept on disk: a picture whose entry is
// in the cache folder is read from there instead of drawn; any other is drawn, and its finished pixels are
// compressed and written to the folder for the next start. The pictures are reported finished as the
// drawing's are (in the order they are done), whichever way they came, so that a game that takes them in an
// order of its own makes the same frames from the cache as from the drawing.
//
// An entry is found by its key: the SVG document's content, the sizes and shifts it is drawn at, the pixel
// layout and what draws it (PictureKey). An entry that turns out cut off, damaged, of another picture or
// format, or too large is removed and its picture drawn afresh: a picture is never shown wrong. The reading
// and the compressing are done on threads of each batch's own; the writing on a thread of the cache's own
// (never on the game thread), each entry through a temporary file and a rename; after writing, the folder is
// kept within its bound, the entries used least recently going first. Problems with the folder are one
// diagnostic line each, and the game goes on drawing its pictures.
//
// Once a batch of several pictures (the start-up's load) has reported its last picture, the log says how many
// of them came from the cache: "startup pictures cached K of N".
class PictureCache : public AsyncSvgRasterizer {
public:
    struct Settings {
        std::string folder; // the cache folder; made where missing
        std::string
            drawer; // what `drawing` draws with, and its versions: pixels of another drawer are not used
        std::size_t limitBytes = std::size_t{64} << 20; // the entries in all
        int threads = 0; // threads per batch that read and compress (0: one per core)
    };

    // Opens the folder and looks at what it holds on a thread of its own; the first picture handed over
    // waits for that. `log` is written on the game thread only.
    PictureCache(AsyncSvgRasterizer& drawing, Settings settings, Log& log);
    // Writes what is still to be written (batches may still be there, their writes go on without the cache).
    ~PictureCache() override;
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    std::unique_ptr<Batch> startBatch(std::size_t pictures) override;

    // Waits until every entry handed to the writer is written (or failed) and the folder kept within its
    // bound; logs the problems met meanwhile. For tests and tools.
    void flush();

private:
    AsyncSvgRasterizer& drawing_;
    Settings settings_;
    Log& log_;
    std::shared_ptr<PictureCacheStore> store_;
};

} // namespace engine
