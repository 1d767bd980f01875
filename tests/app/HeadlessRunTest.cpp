// Runs the real program headless and looks at what it leaves behind.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    // A picture's pixels, RGBA, row by row (empty when it cannot be read).
    static std::vector<std::uint8_t> pixelsOf(const fs::path& p, int& width) {
        SDL_Surface* loaded = IMG_Load(p.string().c_str());
        if (loaded == nullptr) {
            return {};
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        width = s->w;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y) {
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * s->w * 4,
                        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                        static_cast<std::size_t>(s->w) * 4);
        }
        SDL_FreeSurface(s);
        return pixels;
    }
    // The log's lines about screens and pop-ups (and pauses), without the start-up times that differ.
    static std::string flowOf(const std::string& log) {
        std::istringstream in(log);
        std::string out;
        for (std::string line; std::getline(in, line);) {
            if (line.find(" screen ") != std::string::npos || line.find(" popup ") != std::string::npos ||
                line.find(" paused ") != std::string::npos || line.find(" resumed") != std::string::npos ||
                line.find(" quit") != std::string::npos) {
                // A pause's reason may differ (a replay pauses by its script): keep the frame only.
                const auto paused = line.find(" paused ");
                out += (paused == std::string::npos ? line : line.substr(0, paused + 7)) + "\n";
            }
        }
        return out;
    }
    // Runs the game headless with this input script and returns its log.
    std::string play(const std::string& name, const std::string& script, const std::string& args) {
        std::ofstream(dir / (name + ".txt")) << script;
        const fs::path log = dir / (name + ".log");
        EXPECT_EQ(run("--save-dir " + (dir / name).string() + " --input " + (dir / (name + ".txt")).string() +
                      " --log " + log.string() + " " + args),
                  0)
            << read(dir / "out.txt");
        return read(log);
    }
    fs::path dir;
};

// Into the gate run with the Play button, one jump, then the hero falls: the failure pop-up opens at frame
// 215, its close button at (485, 310).
constexpr const char* FAILED_RUN = "60 tap 320 480\n120 key\n";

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
        ASSERT_EQ(run("--autoplay --size 480x800 --frames 160 --seed 3 --input " +
                      (dir / "input.txt").string() + " --screenshot 25:" + shot.string() +
                      " --screenshot 160:" + (dir / name).string() + "-end.png --log " + log.string()),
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

// A saved game of a player far into the game, in the real store: coins and grapes to spare, every skin, the
// forge's levels high.
void writeWellStockedSave(const fs::path& folder) {
    engine::Log log;
    engine::SqliteStoreProvider stores(folder.string(), log);
    const auto store = stores.open("AppData");
    const engine::StoreValue::Array skins{"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_UFO",
                                          "HERO_ID_SKULL",      "HERO_ID_IMP",       "HERO_ID_WITCH",
                                          "HERO_ID_CUPIDO"};
    store->set("ownSkinList", engine::StoreValue::Record{{"data", skins}});
    store->set("heroSkin_Id", "HERO_ID_WITCH");
    for (const char* key : {"gold", "grapes"}) {
        store->set(key, 99999);
    }
    for (const char* key : {"damage_lvl", "accuracy_lvl", "critical_chance_lvl", "critical_damage_bonus_lvl",
                            "poison_chance_lvl", "poison_damage_multiplikator_lvl", "freez_lvl",
                            "freez_damage_multiplikator_lvl"}) {
        store->set(key, 12);
    }
    store->set("monsterKilled", 40);
    store->set("highScoreDistance", 480);
    store->set("highScoreDamage", 9000);
    store->flush();
}

TEST_F(HeadlessRun, TheFramesDoNotDependOnWhichPictureWasDrawnFirst) {
    // At 540x960: the forge and back, then the laboratory with its gallery paged and back home; pictures of
    // several screens in one run, so that the later ones are drawn after what the earlier ones left behind.
    const std::string script = "60 tap 160 378\n200 key escape\n300 tap 396 421\n420 key right\n"
                               "470 key right\n520 key left\n600 key escape\n";
    const std::vector<int> shots = {40, 150, 380, 440, 490, 540, 700};
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"one", "--raster-threads 1"},
        {"eight", "--raster-threads 8"},
        {"shuffled", "--raster-threads 8 --raster-shuffle 1"},
        {"reshuffled", "--raster-threads 3 --raster-shuffle 2"},
    };
    for (const auto& [name, threads] : runs) {
        writeWellStockedSave(dir / name);
        std::string args = "--size 540x960 --seed 3 --frames 700 " + threads;
        for (int frame : shots) {
            args += " --screenshot " + std::to_string(frame) + ":" + (dir / (name + "-")).string() +
                    std::to_string(frame) + ".png";
        }
        const std::string log = play(name, script, args);
        ASSERT_NE(log.find("screen ScreenLabor"), std::string::npos) << log;
    }
    for (std::size_t run = 1; run < runs.size(); ++run) {
        for (int frame : shots) {
            const std::string shot = "-" + std::to_string(frame) + ".png";
            EXPECT_EQ(read(dir / (runs[0].first + shot)), read(dir / (runs[run].first + shot)))
                << runs[run].first << shot;
        }
    }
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

TEST_F(HeadlessRun, APauseInTheGateRunChangesNothingOfTheRun) {
    const std::string plain =
        play("plain", FAILED_RUN, "--frames 200 --screenshot 200:" + (dir / "plain.png").string());
    const std::string paused = play("paused", std::string(FAILED_RUN) + "140 pause 10\n",
                                    "--frames 200 --screenshot 200:" + (dir / "paused.png").string());
    EXPECT_EQ(read(dir / "plain.png"), read(dir / "paused.png"));
    EXPECT_NE(paused.find("frame 140 paused script\nframe 140 resumed\n"), std::string::npos) << paused;
    EXPECT_EQ(plain.find("paused"), std::string::npos);
    // A pause by key lasts until the next press, which goes on and is no tap: the run is the same again.
    const std::string byKey = play("key", std::string(FAILED_RUN) + "140 key p\n170 key\n",
                                   "--frames 200 --screenshot 200:" + (dir / "key.png").string());
    EXPECT_NE(byKey.find("frame 140 paused key\nframe 140 resumed\n"), std::string::npos) << byKey;
    EXPECT_EQ(read(dir / "plain.png"), read(dir / "key.png"));
}

// The pause notice lies on an opaque plate: over the main menu and over a gate run's tap icon alike, the
// plate's inside (within its rounded corners) shows the same pixels, and only there does the notice differ
// from the dimmed game around it.
TEST_F(HeadlessRun, NothingOfTheGameShowsThroughThePauseNotice) {
    play("menu", "40 key p\n", "--frames 60 --screenshot 40:" + (dir / "menu.png").string());
    play("run", "60 tap 320 480\n130 key p\n", "--frames 150 --screenshot 130:" + (dir / "run.png").string());
    int width = 0;
    const std::vector<std::uint8_t> menu = pixelsOf(dir / "menu.png", width);
    const std::vector<std::uint8_t> run = pixelsOf(dir / "run.png", width);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(menu.size(), run.size());
    // The plate on a 640 x 960 stage: 440 x 140 from (100, 364); its corners are 20 units round.
    int inside = 0, differing = 0;
    for (int y = 364 + 20; y < 364 + 140 - 20; ++y) {
        for (int x = 100 + 20; x < 100 + 440 - 20; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
            ++inside;
            differing += std::memcmp(&menu[i], &run[i], 4) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 30000);
    EXPECT_EQ(differing, 0);
    // Outside the plate the two games differ, dimmed as they are.
    EXPECT_NE(std::memcmp(&menu[0], &run[0], static_cast<std::size_t>(640) * 300 * 4), 0);
    // Paused while the pictures are still being drawn, the notice lies on a flat plate of the same colour.
    const std::string early =
        play("early", "3 key p\n4 key\n", "--frames 20 --screenshot 3:" + (dir / "early.png").string());
    EXPECT_NE(early.find("frame 3 paused key\nframe 3 screenshot "), std::string::npos) << early;
    const std::vector<std::uint8_t> loading = pixelsOf(dir / "early.png", width);
    ASSERT_EQ(loading.size(), menu.size());
    const std::size_t corner = (static_cast<std::size_t>(364 + 4) * 640 + 100 + 4) * 4;
    EXPECT_EQ(loading[corner], 0x3b);
    EXPECT_EQ(loading[corner + 1], 0x2f);
    EXPECT_EQ(loading[corner + 2], 0x78);
}

TEST_F(HeadlessRun, EscapeOnTheFailurePopUpDoesWhatItsCloseButtonDoes) {
    const std::string byButton =
        play("button", std::string(FAILED_RUN) + "300 tap 485 310\n", "--frames 420");
    const std::string byEscape = play("escape", std::string(FAILED_RUN) + "300 key escape\n", "--frames 420");
    EXPECT_NE(flowOf(byButton).find("screen ScreenMainMenue\n"),
              flowOf(byButton).rfind("screen ScreenInGame"))
        << byButton;
    EXPECT_EQ(flowOf(byButton), flowOf(byEscape));
    EXPECT_NE(flowOf(byEscape).rfind("screen ScreenMainMenue"),
              flowOf(byEscape).find("screen ScreenMainMenue"));
}

TEST_F(HeadlessRun, EnterOnTheFailurePopUpTriesAgain) {
    const std::string log =
        play("enter", std::string(FAILED_RUN) + "300 key enter\n330 key\n", "--frames 560");
    const std::string flow = flowOf(log);
    // No way back to the main menu: the run starts again in place and fails again.
    EXPECT_EQ(flow.rfind("screen ScreenMainMenue"), flow.find("screen ScreenMainMenue")) << flow;
    const auto first = flow.find("popup InGameFailPopUp shown");
    ASSERT_NE(first, std::string::npos) << flow;
    EXPECT_NE(flow.find("popup InGameFailPopUp shown", first + 1), std::string::npos) << flow;
}

TEST_F(HeadlessRun, EscapeOnTheMainMenuAsksToQuit) {
    // "Play on" closes the question: Play then works.
    const std::string playOn =
        play("playon", "30 key escape\n80 tap 320 572\n100 tap 320 480\n", "--frames 200");
    EXPECT_NE(playOn.find("frame 30 popup QuitGamePopUp shown"), std::string::npos) << playOn;
    EXPECT_NE(playOn.find("screen ScreenInGame"), std::string::npos) << playOn;
    // Enter quits at once, before the frames asked for, with everything saved.
    const std::string quit = play("quit", "30 key escape\n80 key enter\n", "--frames 500");
    EXPECT_NE(quit.find("frame 80 quit"), std::string::npos) << quit;
    EXPECT_EQ(quit.find("frame 81 "), std::string::npos) << quit;
    EXPECT_TRUE(fs::exists(dir / "quit" / "AppData.sqlite"));
}

TEST_F(HeadlessRun, AMousePointerRestingOnAButtonBrightensItAlone) {
    // The pointer on Play (its picture spans about x 220-420, y 390-590), or on the title, which is no
    // button; then Escape opens the quit question over the menu.
    const std::string onPlay = play("play", "40 pointer 320 480\n70 key escape\n",
                                    "--frames 90 --screenshot 60:" + (dir / "play60.png").string() +
                                        " --screenshot 90:" + (dir / "play90.png").string());
    const std::string onTitle = play("title", "40 pointer 320 120\n70 key escape\n",
                                     "--frames 90 --screenshot 60:" + (dir / "title60.png").string() +
                                         " --screenshot 90:" + (dir / "title90.png").string());
    EXPECT_EQ(flowOf(onPlay), flowOf(onTitle)); // a pointer changes nothing in the game
    int width = 0;
    const std::vector<std::uint8_t> lit = pixelsOf(dir / "play60.png", width);
    const std::vector<std::uint8_t> plain = pixelsOf(dir / "title60.png", width);
    ASSERT_EQ(lit.size(), plain.size());
    ASSERT_FALSE(lit.empty());
    int brighter = 0, darker = 0, outside = 0;
    for (std::size_t i = 0; i < lit.size(); i += 4) {
        const int x = static_cast<int>(i / 4) % width, y = static_cast<int>(i / 4) / width;
        const int a = lit[i] + lit[i + 1] + lit[i + 2], b = plain[i] + plain[i + 1] + plain[i + 2];
        if (a == b && std::memcmp(&lit[i], &plain[i], 3) == 0) {
            continue;
        }
        if (x < 210 || x > 430 || y < 380 || y > 600) {
            ++outside;
        }
        (a >= b ? brighter : darker) += 1;
    }
    EXPECT_GT(brighter, 20000); // most of the button
    EXPECT_EQ(darker, 0);
    EXPECT_EQ(outside, 0);
    // Under the quit question's backdrop nothing is lit.
    EXPECT_EQ(read(dir / "play90.png"), read(dir / "title90.png"));
}

TEST_F(HeadlessRun, ARecordedRunReplaysToTheSameFrames) {
    const fs::path replay = dir / "replay.txt";
    const std::string recorded =
        // Play at (240, 360) of a 480x800 window, a jump, a pause by key and one by script, then the
        // failure pop-up's Try again by Enter.
        play("recorded", "60 tap 240 360\n120 key\n130 key p\n150 tap 1 1\n160 pause 2\n300 key enter\n",
             "--frames 400 --seed 5 --size 480x800 --record " + replay.string() +
                 " --screenshot 400:" + (dir / "recorded.png").string());
    const std::string text = read(replay);
    EXPECT_NE(text.find("# seed 5\n# size 480x800\n"), std::string::npos) << text;
    EXPECT_NE(text.find("130 pause 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("160 pause 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("300 key enter\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("150 "), std::string::npos) << text; // the press that went on is no input
    ASSERT_EQ(run("--save-dir " + (dir / "replayed").string() + " --input " + replay.string() +
                  " --frames 400 --seed 5 --size 480x800 --log " + (dir / "replayed.log").string() +
                  " --screenshot 400:" + (dir / "replayed.png").string()),
              0)
        << read(dir / "out.txt");
    EXPECT_EQ(flowOf(recorded), flowOf(read(dir / "replayed.log")));
    EXPECT_EQ(read(dir / "recorded.png"), read(dir / "replayed.png"));
}

TEST_F(HeadlessRun, AWindowRunRecordsAReplayThatPlaysHeadlessToTheSameFrames) {
    // A real window loop at 60 frames a second, on SDL's offscreen video driver. Its renderer loads the
    // system's EGL driver, which leaks a few kB at start that are none of the game's: the sanitizer build
    // checks leaks in every headless run instead.
    std::ofstream(dir / "window.txt") << std::string(FAILED_RUN) + "300 key escape\n";
    const fs::path replay = dir / "window-replay.txt";
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" SDL_VIDEODRIVER=offscreen "
                                "SDL_AUDIODRIVER=dummy " +
                                std::string(TN_PROGRAM_PATH) + " --save-dir " + (dir / "window").string() +
                                " --size 640x960 --seed 9 --frames 400" + " --input " +
                                (dir / "window.txt").string() + " --record " + replay.string() + " --log " +
                                (dir / "window.log").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read(dir / "out.txt");
    const std::string windowLog = read(dir / "window.log");
    EXPECT_NE(windowLog.find(" pacing "), std::string::npos) << windowLog;
    EXPECT_NE(read(replay).find("300 key escape"), std::string::npos) << read(replay);
    ASSERT_EQ(run("--save-dir " + (dir / "replayed").string() + " --input " + replay.string() +
                  " --seed 9 --size 640x960 --frames 400 --log " + (dir / "replayed.log").string()),
              0);
    EXPECT_EQ(flowOf(windowLog), flowOf(read(dir / "replayed.log")));
    EXPECT_NE(flowOf(windowLog).find("popup InGameFailPopUp shown"), std::string::npos) << windowLog;
    // The window's place and size are kept for the next start, apart from the saved game.
    EXPECT_NE(read(dir / "window" / "window.ini").find("width=640\nheight=960\n"), std::string::npos);
}

TEST_F(HeadlessRun, TheSoundSwitchIsKeptForTheNextStartApartFromTheSavedGame) {
    // The main menu's sound button, mute or unmute, at (140, 880), 60 x 60, of a 640x960 window.
    std::ofstream(dir / "switch.txt") << "60 tap 170 910\n";
    const fs::path save = dir / "switch";
    // A window run switches the sound off and keeps it, with the window's size, when it ends.
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" SDL_VIDEODRIVER=offscreen "
                                "SDL_AUDIODRIVER=dummy " +
                                std::string(TN_PROGRAM_PATH) + " --save-dir " + save.string() +
                                " --size 640x960 --frames 90 --input " + (dir / "switch.txt").string() +
                                " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read(dir / "out.txt");
    const std::string kept = read(save / "window.ini");
    EXPECT_NE(kept.find("width=640\nheight=960\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("muted=1\n"), std::string::npos) << kept;

    // The next start is silent: the same press is now the unmute button's, and the window's entries stay.
    ASSERT_EQ(run("--save-dir " + save.string() + " --input " + (dir / "switch.txt").string() +
                  " --frames 90 --screenshot 50:" + (dir / "muted.png").string()),
              0)
        << read(dir / "out.txt");
    const std::string after = read(save / "window.ini");
    EXPECT_NE(after.find("width=640\nheight=960\n"), std::string::npos) << after;
    EXPECT_NE(after.find("muted=0\n"), std::string::npos) << after;
    // A game that never had the sound off shows the other button there.
    play("plain", "", "--frames 50 --screenshot 50:" + (dir / "plain.png").string());
    EXPECT_NE(read(dir / "muted.png"), read(dir / "plain.png"));

    // The saved game holds the same keys as one where the switch was never touched.
    const auto keysOf = [](const fs::path& folder) {
        engine::Log quiet;
        auto store = engine::SqliteStoreProvider(folder.string(), quiet).open("AppData");
        return store->keys();
    };
    EXPECT_EQ(keysOf(save), keysOf(dir / "plain"));
    EXPECT_FALSE(fs::exists(dir / "plain" / "window.ini")); // nothing switched: nothing written
}

TEST_F(HeadlessRun, TheMouseWheelPagesTheGalleryAsTheArrowKeysDo) {
    // Into the laboratory by its button on the main menu (about 470, 412), then paging.
    const auto shots = [&](const std::string& name, const std::string& paging) {
        play(name, "60 tap 470 412\n" + paging,
             "--frames 420 --screenshot 300:" + (dir / (name + "-300.png")).string() +
                 " --screenshot 420:" + (dir / (name + "-420.png")).string());
        return std::pair{read(dir / (name + "-300.png")), read(dir / (name + "-420.png"))};
    };
    const auto still = shots("still", "");
    const auto byKeys = shots("keys", "200 key right\n200 key right\n320 key left\n");
    const auto byWheel = shots("wheel", "200 wheel 2\n320 wheel -1\n");
    EXPECT_NE(byKeys.first, still.first); // two skins on
    EXPECT_EQ(byWheel.first, byKeys.first);
    EXPECT_EQ(byWheel.second, byKeys.second); // and one back
}

TEST_F(HeadlessRun, ABadInputScriptNamesTheFileTheLineAndTheField) {
    std::ofstream(dir / "bad.txt") << "# fine\n5 tap 320 480 2147483647\n";
    EXPECT_EQ(run("--frames 5 --input " + (dir / "bad.txt").string()), 1);
    const std::string out = read(dir / "out.txt");
    EXPECT_NE(out.find("bad.txt line 2: ID"), std::string::npos) << out;
}

TEST_F(HeadlessRun, ExpectedDiagnosticsStayOffStandardError) {
    ASSERT_EQ(run("--frames 20 --log " + (dir / "run.log").string()), 0);
    EXPECT_EQ(read(dir / "out.txt"), "");
    const std::string log = read(dir / "run.log");
    EXPECT_NE(log.find("diagnostic Google Anaytics only works on iOS or Android."), std::string::npos) << log;
    EXPECT_NE(log.find("frame 1 window 640x960 windowed"), std::string::npos) << log;
}

} // namespace
