#include "game/mediators/ApplicationMediator.h"

#include "art/ArtClasses.h"
#include "build/BuildInfo.h"
#include "engine/core/Saturating.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceSettings.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/DeviceInputMediator.h"
#include "game/mediators/GoogleAnalitiscMediator.h"
#include "game/mediators/PersistenceManagerMediator.h"
#include "game/mediators/PopUpFactoryMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/ShareMediator.h"
#include "game/mediators/gamecenter/GoogleGameCenterMediator.h"
#include "game/model/DataProxy.h"
#include "game/view/popup/LoadingPopUp.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

LogicalStageSize LogicalStageSize::forScreen(int pixelWidth, int pixelHeight) {
    const double r = static_cast<double>(pixelHeight) / static_cast<double>(pixelWidth);
    if (r <= 1.5) {
        return {engine::toInt32(960.0 / r), 960};
    }
    return {640, engine::toInt32(640.0 * r)};
}

ApplicationMediator::ApplicationMediator(TumbloqNinja& root) : engine::Mediator(NAME), root_(root) {}

ApplicationMediator::~ApplicationMediator() = default;

void ApplicationMediator::onRegister() {
    // What takes longest before the load starts at once, each on threads of its own, beside the rest of the
    // start: the loading pop-up's picture, the theme's font atlases and the memory of the pictures'
    // textures (the pictures' sizes follow from the screen's).
    LoadingPopUp::drawPictureAhead();
    fontAtlases_ = std::make_unique<ThemeFontAtlases>();
    registerArtWithTextureManager();
    TextureManager::getInstance().expectLoad();
    facade().registerMediator(std::make_shared<PersistenceManagerMediator>());
    sendNotification(ApplicationFacade::GET_PERSISTANCE_DATA);
    root_.services().log.milestone("saved-game");
    createRenderer();
}

void ApplicationMediator::createRenderer() {
    engine::DisplayHost& display = root_.services().display;
    const LogicalStageSize size = LogicalStageSize::forScreen(display.pixelWidth(), display.pixelHeight());
    engine::Stage& stage = display.createStage(size.width, size.height);
    root_.services().log.milestone("renderer-ready");
    // The workers start drawing as soon as the textures can be made, while the rest of the game is set up
    // and before the loading pop-up opens with its picture drawn ahead; the first progress comes with the
    // first timer tick, when the pop-up is up.
    loadTextures();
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
    hub.registerMediator(std::make_shared<DeviceInputMediator>());
    hub.registerMediator(std::make_shared<GoogleGameCenterMediator>());
    hub.registerMediator(std::make_shared<GoogleAnalitiscMediator>());
    hub.registerMediator(std::make_shared<ShareMediator>(display.pixelWidth(), display.pixelHeight()));
    const GameData& data = DataProxy::of(hub);
    if (data.wasAlredySingedInGameCenter()) {
        sendNotification(ApplicationFacade::SIGN_IN_TO_GAME_CENTER);
    }
    sendNotification(ApplicationFacade::SHOW_LOADING_POP_UP);
}

void ApplicationMediator::createSoundManager() {
    engine::Services& services = root_.services();
    // The sounds lie in the game's data folder (installed, named by the environment, or beside the program).
    const engine::DataFolderSearch search{build::DATA_DIR_VARIABLE, build::INSTALLED_DATA_FOLDER, "sounds"};
    SoundManager& sound = SoundManager::getInstance();
    sound.start(services.audio, services.log, engine::findDataFolder(search, services.log));
    // The sound switch as the player left it, where the device keeps it; without such a keeper every run
    // starts with sound on.
    const bool muted = services.settings != nullptr && services.settings->soundMuted();
    sound.setMuteStatus(muted);
    DataProxy::of(facade()).setIsMuted(muted);
}

void ApplicationMediator::installCustomTheme() {
    theme_ = std::make_unique<CustomTheme>(coreGame_, root_.services().display.renderer(),
                                           std::move(*fontAtlases_));
    fontAtlases_.reset();
}

void ApplicationMediator::registerArtWithTextureManager() {
    engine::Services& services = root_.services();
    TextureManager& textures = TextureManager::getInstance();
    const engine::Point screen{static_cast<double>(services.display.pixelWidth()),
                               static_cast<double>(services.display.pixelHeight())};
    textures.setStage(screen);
    textures.setDesignSize(screen);
    // Every picture but the loading pop-up's own, which that pop-up draws itself.
    for (const ArtClass* art : art::all()) {
        if (art != &art::LoadingBGImage) {
            textures.registerTexture(*art);
        }
    }
}

void ApplicationMediator::loadTextures() {
    TextureManager& textures = TextureManager::getInstance();
    textureListener_ = textures.addEventListener(TextureManager::TEXTURE_LOADED, [this](engine::Event& e) {
        sendNotification(ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS, e.dataAs<double>());
    });
    textures.load([this] { onTexturesLoaded(); });
}

void ApplicationMediator::onTexturesLoaded() {
    TextureManager::getInstance().removeEventListener(TextureManager::TEXTURE_LOADED, textureListener_);
    engine::Log& log = root_.services().log;
    log.milestone("textures-loaded");
    sendNotification(ApplicationFacade::CLOSE_LOADING_POP_UP);
    sendNotification(ApplicationFacade::TEXTURES_LOADED);
    log.milestone("main-menu");
}

} // namespace game
