// Runs the real program headless and looks at what it leaves behind.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tn-headless-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& args) {
        const std::string command = std::string(TN_PROGRAM_PATH) + " --headless --save-dir " +
                                    (dir / "save").string() + " " + args + " > " +
                                    (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::pair<int, int> pngSize(const fs::path& p) {
        SDL_Surface* s = IMG_Load(p.string().c_str());
        if (s == nullptr) {
            return {0, 0};
        }
        std::pair<int, int> size{s->w, s->h};
        SDL_FreeSurface(s);
        return size;
    }
    fs::path dir;
};

TEST_F(HeadlessRun, WritesScreenshotsOfTheWindowSizeAndLogsTheStart) {
    const fs::path a = dir / "a.png", b = dir / "b.png", log = dir / "run.log";
    ASSERT_EQ(run("--frames 120 --screenshot 60:" + a.string() + " --screenshot 120:" + b.string() +
                  " --log " + log.string()),
              0)
        << read(dir / "out.txt");
    EXPECT_EQ(pngSize(a), std::make_pair(640, 960));
    EXPECT_EQ(pngSize(b), std::make_pair(640, 960));
    const std::string text = read(log);
    for (const char* line : {"frame 1 startup renderer-ready ", "startup textures-loaded ",
                             "startup main-menu ", "screen ScreenMainMenue", "screenshot "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(HeadlessRun, SameSeedAndInputGiveTheSameFrames) {
    // The autoplayer presses Play; the script adds taps and key presses in the gate run.
    std::ofstream(dir / "input.txt") << "# taps during the gate run\n100 key\n112 tap 240 400\n125 key\n";
    for (const char* name : {"one", "two"}) {
        const fs::path shot = dir / (std::string(name) + ".png");
        const fs::path log = dir / (std::string(name) + ".log");
        ASSERT_EQ(run("--autoplay --size 480x800 --frames 160 --seed 3 --input " + (dir / "input.txt").string() +
                      " --screenshot 25:" + shot.string() + " --screenshot 160:" + (dir / name).string() +
                      "-end.png --log " + log.string()),
                  0)
            << read(dir / "out.txt");
    }
    EXPECT_EQ(pngSize(dir / "one.png"), std::make_pair(480, 800));
    EXPECT_EQ(read(dir / "one.png"), read(dir / "two.png"));
    EXPECT_EQ(read(dir / "one-end.png"), read(dir / "two-end.png"));
    const std::string log = read(dir / "one.log");
    EXPECT_NE(log.find("autoplay main menu: play"), std::string::npos) << log;
    EXPECT_NE(log.find("screen ScreenInGame"), std::string::npos) << log;
}

TEST_F(HeadlessRun, WritesAContactSheetOfThePictures) {
    const fs::path sheet = dir / "sheet.png";
    ASSERT_EQ(run("--contact-sheet " + sheet.string() + " --contact-sheet-folder assets/tutorial"), 0)
        << read(dir / "out.txt");
    EXPECT_NE(read(dir / "out.txt").find("2 pictures written"), std::string::npos) << read(dir / "out.txt");
    const auto [w, h] = pngSize(sheet);
    EXPECT_GE(w, 240 + 32); // the widest picture of the folder and its margins
    EXPECT_GT(h, 154);
}

TEST_F(HeadlessRun, RejectsABadCommandLine) {
    EXPECT_EQ(run("--frames many"), 2);
    EXPECT_NE(read(dir / "out.txt").find("usage: tumbloq-ninja"), std::string::npos);
    EXPECT_EQ(run("--frames 5 --input " + (dir / "missing.txt").string()), 1);
}

} // namespace
