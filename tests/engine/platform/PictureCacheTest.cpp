#include "engine/platform/PictureCache.h"
#include "engine/platform/PictureCacheEntry.h"
#include "engine/platform/PictureCacheFolder.h"
#include "engine/platform/ThreadedSvgRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using engine::AsyncSvgRasterizer;
using engine::PictureCacheEntry;
using engine::PictureCacheFolder;
using engine::PictureKey;
using Reading = PictureCacheEntry::Reading;

const char* SQUARES = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
<rect x="0" y="0" width="10" height="10" fill="#d04020"/>
<rect x="10.5" y="2" width="6" height="6" fill="#2080f0" opacity="0.5"/></svg>)";
const char* CIRCLE = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
<circle cx="10" cy="5" r="4.5" fill="#20a040"/></svg>)";

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::vector<std::uint8_t>& data) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("tn-picture-cache-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Pixels of w × h with rows `pitch` bytes apart, the bytes between the rows marked so that a reader that
// writes past a row shows.
struct Pixels {
    std::vector<std::uint8_t> memory;
    engine::PixelRows rows;
    Pixels(int w, int h, int pitch) : memory(static_cast<std::size_t>(pitch) * h, 0) {
        rows = {memory.data(), w, h, pitch, {16, 8, 0, 24}};
        for (int y = 0; y < h; ++y) {
            std::fill(memory.begin() + y * pitch + w * 4, memory.begin() + (y + 1) * pitch, 0xEE);
        }
    }
};

AsyncSvgRasterizer::Picture pictureOf(const char* svg, double scale, const engine::PixelRows& into) {
    return {bytes(svg), 20, 10, scale, 0, 0, into};
}

TEST(PictureCacheEntry, GivesBackExactlyThePixelsItPackedWhateverTheRowsPitch) {
    for (const int pitch : {40 * 4, 40 * 4 + 12}) {
        Pixels drawn(40, 20, pitch);
        engine::RsvgRasterizer().drawInto(bytes(SQUARES), 20, 10, 2, 0, 0, drawn.rows);
        engine::straightenAndBleed(drawn.rows);
        const PictureKey key = PictureKey::of(pictureOf(SQUARES, 2, drawn.rows), 7);
        PictureCacheEntry codec;
        const std::vector<std::uint8_t> file = codec.pack(key, drawn.rows);
        ASSERT_GT(file.size(), PictureCacheEntry::HEADER_BYTES);
        Pixels read(40, 20, pitch);
        ASSERT_EQ(codec.unpack(key, file, read.rows), Reading::Unpacked) << pitch;
        EXPECT_EQ(read.memory, drawn.memory) << pitch;
    }
}

TEST(PictureCacheEntry, TurnsDownEveryFileThatIsNotThisPicturesWholeEntry) {
    Pixels drawn(40, 20, 160);
    engine::RsvgRasterizer().drawInto(bytes(SQUARES), 20, 10, 2, 0, 0, drawn.rows);
    const PictureKey key = PictureKey::of(pictureOf(SQUARES, 2, drawn.rows), 7);
    PictureCacheEntry codec;
    const std::vector<std::uint8_t> good = codec.pack(key, drawn.rows);
    const std::size_t header = PictureCacheEntry::HEADER_BYTES;

    const auto changed = [&](auto change) {
        std::vector<std::uint8_t> file = good;
        change(file);
        return file;
    };
    PictureKey otherScale = key, otherDrawer = key,
               otherSvg = PictureKey::of(pictureOf(CIRCLE, 2, drawn.rows), 7);
    otherScale.scale = 2.5;
    otherDrawer.drawerHash = 8;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        PictureKey key;
        Reading expected;
    };
    const Case cases[] = {
        {"empty", {}, key, Reading::Foreign},
        {"cut inside the header", changed([&](auto& f) { f.resize(header / 2); }), key, Reading::CutOff},
        {"cut inside the pixels", changed([&](auto& f) { f.resize(f.size() - 3); }), key, Reading::CutOff},
        {"a byte of the pixels changed", changed([&](auto& f) { f[f.size() - 6] ^= 0x40; }), key,
         Reading::Damaged},
        {"a byte of the header changed", changed([&](auto& f) { f[20] ^= 0x01; }), key, Reading::Damaged},
        {"another format", changed([&](auto& f) { f[8] += 1; }), key, Reading::Foreign},
        {"another scale", good, otherScale, Reading::Foreign},
        {"another drawer", good, otherDrawer, Reading::Foreign},
        {"another picture", good, otherSvg, Reading::Foreign},
        {"bytes after its end", changed([&](auto& f) { f.insert(f.end(), 100, 0); }), key,
         Reading::Oversized},
        {"larger than any entry", changed([&](auto& f) { f.resize(PictureCacheEntry::MAX_FILE_BYTES + 1); }),
         key, Reading::Oversized},
    };
    for (const Case& c : cases) {
        Pixels into(40, 20, 160);
        EXPECT_EQ(codec.unpack(c.key, c.file, into.rows), c.expected) << c.what;
    }
}

TEST(PictureCacheFolder, LiesWhereTheBaseDirectoriesSayAndNowhereElse) {
    struct Case {
        std::optional<std::string> cacheHome, home, folder;
    };
    const Case cases[] = {
        {"/x/cache", "/home/p", "/x/cache/game"},
        {"/x/cache//", "/home/p", "/x/cache/game"},
        {"relative/cache", "/home/p", "/home/p/.cache/game"},
        {"", "/home/p/", "/home/p/.cache/game"},
        {std::nullopt, "/home/p", "/home/p/.cache/game"},
        {std::nullopt, "home", std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureCacheFolder::of("game", c.cacheHome, c.home), c.folder)
            << c.cacheHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(PictureCacheFolder, MakesItselfPrivateWritesWholeEntriesAndNeverFollowsALink) {
    TempFolder temp;
    const fs::path path = temp.path() / "a" / "tumbloq-ninja";
    std::string problem;
    const auto folder = PictureCacheFolder::open(path.string(), problem);
    ASSERT_TRUE(folder) << problem;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);

    const std::vector<std::uint8_t> entry(5000, 7);
    std::string error;
    ASSERT_TRUE(folder->write("e.pic", entry, error)) << error;
    std::vector<std::uint8_t> buffer(8192);
    std::size_t size = 0;
    EXPECT_EQ(folder->read("e.pic", buffer, size), PictureCacheFolder::Read::Read);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size), entry);
    EXPECT_EQ(folder->entryNames(), std::vector<std::string>{"e.pic"}); // no temporary file left

    // A link planted as an entry is refused, and its target is neither read nor written.
    writeFile(temp.path() / "secret", std::vector<std::uint8_t>(10, 1));
    fs::create_symlink(temp.path() / "secret", path / "l.pic");
    EXPECT_EQ(folder->read("l.pic", buffer, size), PictureCacheFolder::Read::Refused);
    EXPECT_EQ(folder->read("none.pic", buffer, size), PictureCacheFolder::Read::Missing);
    EXPECT_EQ(folder->read("e.pic", std::span<std::uint8_t>(buffer).first(100), size),
              PictureCacheFolder::Read::Refused);

    // Something that is no folder in its place.
    writeFile(temp.path() / "file", {});
    EXPECT_FALSE(PictureCacheFolder::open((temp.path() / "file").string(), problem));
    EXPECT_NE(problem.find("file"), std::string::npos) << problem;
}

TEST(PictureCacheFolder, KeepsWithinItsBoundLettingTheEntriesUsedLeastRecentlyGo) {
    TempFolder temp;
    std::string problem, error;
    const auto folder = PictureCacheFolder::open(temp.path().string(), problem);
    ASSERT_TRUE(folder) << problem;
    // Four entries of 1000 bytes, used in the order d, b, a, c (d longest ago); a leftover of a write cut
    // short two hours ago and one being written now. Anything else there (another tool's) is left alone.
    const long now = static_cast<long>(std::time(nullptr));
    const std::pair<const char*, long> used[] = {
        {"d.pic", now - 400}, {"b.pic", now - 300}, {"a.pic", now - 200}, {"c.pic", now - 100}};
    for (const auto& [name, when] : used) {
        ASSERT_TRUE(folder->write(name, std::vector<std::uint8_t>(1000, 1), error)) << error;
        const timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, (temp.path() / name).c_str(), times, 0);
    }
    writeFile(temp.path() / ".tmp-old.pic-1", std::vector<std::uint8_t>(10, 0));
    const timespec old[2] = {{now - 7200, 0}, {now - 7200, 0}};
    ::utimensat(AT_FDCWD, (temp.path() / ".tmp-old.pic-1").c_str(), old, 0);
    writeFile(temp.path() / ".tmp-new.pic-2", std::vector<std::uint8_t>(10, 0));
    fs::create_directories(temp.path() / "web-deps");

    EXPECT_EQ(folder->keepWithin(2500), 2000u);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(temp.path())) {
        left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".tmp-new.pic-2", "a.pic", "c.pic", "web-deps"}));
}

// Another rasterizer's batches, counting the pictures handed to them.
class Counting : public AsyncSvgRasterizer {
public:
    explicit Counting(AsyncSvgRasterizer& drawing) : drawing_(drawing) {}
    std::unique_ptr<Batch> startBatch(std::size_t pictures) override {
        return std::make_unique<CountingBatch>(drawing_.startBatch(pictures), drawn);
    }
    std::size_t drawn = 0;

private:
    class CountingBatch : public Batch {
    public:
        CountingBatch(std::unique_ptr<Batch> drawing, std::size_t& drawn)
            : drawing_(std::move(drawing)), drawn_(drawn) {}
        void draw(std::size_t number, const Picture& picture) override {
            ++drawn_;
            drawing_->draw(number, picture);
        }
        void noMore() override { drawing_->noMore(); }
        std::size_t drawers() const override { return drawing_->drawers(); }
        std::size_t waiting() const override { return drawing_->waiting(); }
        void takeFinished(std::vector<Finished>& finished) override { drawing_->takeFinished(finished); }
        bool canWait() const override { return drawing_->canWait(); }
        void waitForFinished(std::chrono::milliseconds longest) override {
            drawing_->waitForFinished(longest);
        }

    private:
        std::unique_ptr<Batch> drawing_;
        std::size_t& drawn_;
    };
    AsyncSvgRasterizer& drawing_;
};

// A start's pictures: the two documents at two scales each, drawn through a cache in `folder`.
struct Start {
    std::vector<Pixels> pixels;
    std::size_t drawn = 0;
    std::vector<std::string> log;
};

Start startWith(const fs::path& folder, std::size_t limitBytes = std::size_t{64} << 20) {
    engine::ThreadedSvgRasterizer threads(2);
    Counting counting(threads);
    engine::Log log;
    log.setKeepLines(true);
    Start start;
    {
        engine::PictureCache cache(counting, {folder.string(), "test drawer 1", limitBytes, 2}, log);
        const std::pair<const char*, double> pictures[] = {
            {SQUARES, 2}, {SQUARES, 3}, {CIRCLE, 2}, {CIRCLE, 3}};
        for (const auto& [svg, scale] : pictures) {
            start.pixels.emplace_back(static_cast<int>(20 * scale), static_cast<int>(10 * scale),
                                      static_cast<int>(80 * scale));
        }
        const auto batch = cache.startBatch(4);
        for (std::size_t i = 0; i < 4; ++i) {
            batch->draw(i, pictureOf(pictures[i].first, pictures[i].second, start.pixels[i].rows));
        }
        batch->noMore();
        std::vector<AsyncSvgRasterizer::Finished> finished;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (finished.size() < 4 && std::chrono::steady_clock::now() < end) {
            batch->waitForFinished(std::chrono::milliseconds(100));
            batch->takeFinished(finished);
        }
        EXPECT_EQ(finished.size(), 4u);
        for (const auto& f : finished) {
            EXPECT_EQ(f.error, "");
        }
        cache.flush();
    }
    start.drawn = counting.drawn;
    start.log = log.lines();
    return start;
}

bool logHas(const Start& start, std::string_view text) {
    return std::any_of(start.log.begin(), start.log.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(PictureCache, ReadsAtTheNextStartWhatItDrewAndTheSamePixels) {
    TempFolder temp;
    const Start cold = startWith(temp.path());
    EXPECT_EQ(cold.drawn, 4u);
    EXPECT_TRUE(logHas(cold, "startup pictures cached 0 of 4"));
    std::string problem;
    EXPECT_EQ(PictureCacheFolder::open(temp.path().string(), problem)->entryNames().size(), 4u);
    const Start warm = startWith(temp.path());
    EXPECT_EQ(warm.drawn, 0u);
    EXPECT_TRUE(logHas(warm, "startup pictures cached 4 of 4"));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(warm.pixels[i].memory, cold.pixels[i].memory) << i;
    }
}

TEST(PictureCache, DrawsAfreshAndWritesAgainAPictureWhoseEntryIsDamaged) {
    TempFolder temp;
    const Start cold = startWith(temp.path());
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(temp.path())) {
        entries.push_back(e.path());
    }
    ASSERT_EQ(entries.size(), 4u);
    std::sort(entries.begin(), entries.end());
    std::vector<std::uint8_t> damaged = readFile(entries[0]);
    damaged[damaged.size() - 5] ^=
        0x10; // within the pixels' checksum, so the pixels read cannot be told good
    writeFile(entries[0], damaged);
    std::vector<std::uint8_t> cut = readFile(entries[1]);
    cut.resize(cut.size() / 2);
    writeFile(entries[1], cut);

    const Start next = startWith(temp.path());
    EXPECT_EQ(next.drawn, 2u);
    EXPECT_TRUE(logHas(next, "startup pictures cached 2 of 4"));
    EXPECT_TRUE(logHas(next, "diagnostic picture cache: 2 entries in"));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(next.pixels[i].memory, cold.pixels[i].memory) << i;
    }
    EXPECT_EQ(startWith(temp.path()).drawn, 0u); // written anew
}

TEST(PictureCache, DrawsEveryPictureWhereItsFolderCannotBeMadeAndSaysSoOnce) {
    TempFolder temp;
    fs::create_directories(temp.path());
    writeFile(temp.path() / "file", {});
    const Start start = startWith(temp.path() / "file" / "cache");
    EXPECT_EQ(start.drawn, 4u);
    EXPECT_EQ(std::count_if(start.log.begin(), start.log.end(),
                            [](const std::string& l) {
                                return l.find("diagnostic picture cache: cannot make") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(logHas(start, "startup pictures cached 0 of 4"));
}

TEST(PictureCache, KeepsItsFolderWithinItsBound) {
    TempFolder temp;
    startWith(temp.path(), 1);
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

} // namespace
