#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/mvc/Mediator.h"
#include "game/TumbloqNinja.h"
#include "game/view/CoreGame.h"

#include <memory>

namespace game {

class CustomTheme;
class ThemeFontAtlases;

// The logical stage for a screen of W × H pixels: 960 high with the width to match when H ÷ W ≤ 1.5,
// else 640 wide with the height to match, each cut to a whole number.
struct LogicalStageSize {
    int width = 0;
    int height = 0;
    static LogicalStageSize forScreen(int pixelWidth, int pixelHeight);
};

// Brings the game up when it is registered: loads the saved game, creates the renderer and its stage, then
// registers the long-lived mediators and draws the pictures behind the loading pop-up.
class ApplicationMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "ApplicationMediator";

    explicit ApplicationMediator(TumbloqNinja& root);
    ~ApplicationMediator() override;

    void onRegister() override;

    const std::shared_ptr<CoreGame>& coreGame() const { return coreGame_; }
    // The text styles and fonts, once the renderer exists; none before.
    const CustomTheme* theme() const { return theme_.get(); }

private:
    void createRenderer();
    void onRootCreated(const std::shared_ptr<CoreGame>& root);
    // Seams: each of these joins the start-up here as its component is built.
    void createSoundManager();
    void installCustomTheme();
    void registerArtWithTextureManager();
    void loadTextures();
    void onTexturesLoaded();

    TumbloqNinja& root_;
    std::shared_ptr<CoreGame> coreGame_;
    engine::ListenerId textureListener_ = 0;
    std::unique_ptr<class CustomTheme> theme_;
    std::unique_ptr<ThemeFontAtlases> fontAtlases_; // decoding from the start until the theme takes them
};

} // namespace game
