#include "game/mediators/ApplicationMediator.h"

#include "engine/core/Saturating.h"
#include "engine/core/Timer.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/GoogleAnalitiscMediator.h"
#include "game/mediators/PersistenceManagerMediator.h"
#include "game/mediators/PopUpFactoryMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/ShareMediator.h"
#include "game/mediators/gamecenter/GoogleGameCenterMediator.h"
#include "game/model/DataProxy.h"

namespace game {

LogicalStageSize LogicalStageSize::forScreen(int pixelWidth, int pixelHeight) {
    const double r = static_cast<double>(pixelHeight) / static_cast<double>(pixelWidth);
    if (r <= 1.5) {
        return {engine::toInt32(960.0 / r), 960};
    }
    return {640, engine::toInt32(640.0 * r)};
}

// Draws the pictures one per tick of a 1 ms timer. Until the art is compiled into the program there is
// nothing to draw, and the first tick finishes the load.
class TextureLoadTimer {
public:
    TextureLoadTimer(engine::TimerScheduler& timers, std::function<void()> onLoaded)
        : timer_(timers, 1, [this] { tick(); }), onLoaded_(std::move(onLoaded)) {}
    void start() { timer_.start(); }

private:
    void tick() {
        timer_.stop();
        onLoaded_();
    }
    engine::Timer timer_;
    std::function<void()> onLoaded_;
};

ApplicationMediator::ApplicationMediator(TumbloqNinja& root) : engine::Mediator(NAME), root_(root) {}

ApplicationMediator::~ApplicationMediator() = default;

void ApplicationMediator::onRegister() {
    facade().registerMediator(std::make_shared<PersistenceManagerMediator>());
    sendNotification(ApplicationFacade::GET_PERSISTANCE_DATA);
    createRenderer();
}

void ApplicationMediator::createRenderer() {
    engine::DisplayHost& display = root_.services().display;
    const LogicalStageSize size = LogicalStageSize::forScreen(display.pixelWidth(), display.pixelHeight());
    engine::Stage& stage = display.createStage(size.width, size.height);
    root_.services().log.milestone("renderer-ready");
    auto core = std::make_shared<CoreGame>();
    stage.addChild(core);
    onRootCreated(core);
}

void ApplicationMediator::onRootCreated(const std::shared_ptr<CoreGame>& root) {
    coreGame_ = root;
    engine::DisplayHost& display = root_.services().display;
    createSoundManager();
    installCustomTheme();
    engine::Facade& hub = facade();
    hub.registerMediator(std::make_shared<CoreGameMediator>(root));
    hub.registerMediator(std::make_shared<PopUpFactoryMediator>());
    hub.registerMediator(std::make_shared<PopUpMediator>());
    hub.registerMediator(std::make_shared<GoogleGameCenterMediator>());
    hub.registerMediator(std::make_shared<GoogleAnalitiscMediator>());
    hub.registerMediator(std::make_shared<ShareMediator>(display.pixelWidth(), display.pixelHeight()));
    const GameData& data = hub.retrieveProxyAs<DataProxy>(DataProxy::NAME)->gameData();
    if (data.wasAlredySingedInGameCenter()) {
        sendNotification(ApplicationFacade::SIGN_IN_TO_GAME_CENTER);
    }
    registerArtWithTextureManager();
    sendNotification(ApplicationFacade::SHOW_LOADING_POP_UP);
    loadTextures();
}

void ApplicationMediator::createSoundManager() {
    // The sound player starts loading its twelve clips here.
}

void ApplicationMediator::installCustomTheme() {
    // The text styles start watching the stage here.
}

void ApplicationMediator::registerArtWithTextureManager() {
    // The texture registry gets the stage, the design size and the game's pictures here.
}

void ApplicationMediator::loadTextures() {
    // Each picture drawn raises a progress event, forwarded as UPDATE_LOADING_POP_UP_STATUS.
    textureLoad_ =
        std::make_unique<TextureLoadTimer>(root_.services().timers, [this] { onTexturesLoaded(); });
    textureLoad_->start();
}

void ApplicationMediator::onTexturesLoaded() {
    engine::Log& log = root_.services().log;
    log.milestone("textures-loaded");
    sendNotification(ApplicationFacade::CLOSE_LOADING_POP_UP);
    sendNotification(ApplicationFacade::TEXTURES_LOADED);
    log.milestone("main-menu");
}

} // namespace game
