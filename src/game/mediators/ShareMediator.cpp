#include "game/mediators/ShareMediator.h"

#include "art/ArtClasses.h"
#include "engine/core/Timer.h"
#include "engine/platform/SharingService.h"
#include "engine/text/TrueTypeTextRenderer.h"
#include "game/AppConstants.h"
#include "game/ApplicationFacade.h"
#include "game/TextureManager.h"
#include "game/mediators/ApplicationMediator.h"
#include "game/mediators/SupportedService.h"
#include "game/model/DamageTextUtil.h"
#include "game/model/DataProxy.h"
#include "game/view/popup/score/ScoreBadges.h"
#include "game/view/popup/score/ScoreItem.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A share waits this many ticks at most for its picture's drawings (a web page draws them between frames).
constexpr int MAX_PICTURE_TICKS = 600;
constexpr double PICTURE_TICK_MS = 16;

} // namespace

ShareMediator::ShareMediator(int fullScreenWidth, int fullScreenHeight)
    : engine::Mediator(NAME), fullScreenWidth_(fullScreenWidth), fullScreenHeight_(fullScreenHeight) {}

ShareMediator::~ShareMediator() = default;

std::string ShareMediator::shareMessage(std::int32_t highScoreDistance, std::int32_t highScoreDamage,
                                        const WebLinks& links) {
    std::string message = "My Flinterpip has collected " + std::to_string(highScoreDistance) +
                          " shurikens and dealt " + std::to_string(highScoreDamage) +
                          " damage to the monsters!\n\n";
    // The heading appears only when at least one link follows it, and each store line only with
    // its own link. With no links the text goes straight from the records to the closing words.
    if (!links.iosDownloadUrl.empty() || !links.androidDownloadUrl.empty()) {
        message += "Here are the links to stores:\n";
        if (!links.iosDownloadUrl.empty()) {
            message += "iOS: " + links.iosDownloadUrl + "\n";
        }
        if (!links.androidDownloadUrl.empty()) {
            message += "Android: " + links.androidDownloadUrl + "\n";
        }
        message += "\n";
    }
    return message + "Have fun!";
}

std::vector<std::string> ShareMediator::listNotificationInterests() const {
    return {ApplicationFacade::SHARE_CONTENT};
}

void ShareMediator::onRegister() {
    engine::SharingService* service =
        supportedService(ApplicationFacade::getInstance().services().sharing, UNSUPPORTED_MESSAGE);
    if (service == nullptr) {
        return;
    }
    service->create();
    service_ = service;
}

void ShareMediator::handleNotification(const engine::Notification& notification) {
    if (service_ != nullptr && notification.getName() == ApplicationFacade::SHARE_CONTENT) {
        share();
    }
}

namespace {

// Draws `src` over `dst` with its top-left corner at (x, y), blending by the source's alpha (neither is
// premultiplied); what falls outside `dst` is left out.
void drawOver(engine::Bitmap& dst, const engine::Bitmap& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        const int ty = y + row;
        // Clipping is done pixel by pixel, so a negative position or a source larger than the
        // target is allowed and just loses the overhang.
        if (ty < 0 || ty >= dst.height) {
            continue;
        }
        for (int col = 0; col < src.width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= dst.width) {
                continue;
            }
            // Four bytes make a pixel, with alpha last. The row is widened before multiplying, so
            // the index of a big picture does not overflow an int.
            const std::uint8_t* s = &src.pixels[(static_cast<std::size_t>(row) * src.width + col) * 4];
            std::uint8_t* d = &dst.pixels[(static_cast<std::size_t>(ty) * dst.width + tx) * 4];
            const double sa = s[3] / 255.0;
            const double da = d[3] / 255.0;
            // The source covers its share and the target shows through the rest. Source alpha 51
            // gives sa = 0.2; over an opaque target a is 0.2 + 0.8 = 1, and colours 200 over 100
            // give 40 + 80 = 120.
            const double a = sa + da * (1 - sa);
            // Where both pixels are fully transparent there is no colour to mix, and the division
            // by a below would be by zero.
            if (a <= 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<std::uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / a));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
}

// The bitmap turned left to right, as the reversed badge shows it.
engine::Bitmap mirrored(const engine::Bitmap& source) {
    engine::Bitmap result(source.width, source.height);
    for (int row = 0; row < source.height; ++row) {
        for (int col = 0; col < source.width; ++col) {
            const std::size_t from = (static_cast<std::size_t>(row) * source.width + col) * 4;
            // Column 0 of a picture 10 wide lands in column 9. Whole pixels are moved, so the
            // channel order within each stays as it was.
            const std::size_t to =
                (static_cast<std::size_t>(row) * source.width + (source.width - 1 - col)) * 4;
            std::copy_n(&source.pixels[from], 4, &result.pixels[to]);
        }
    }
    return result;
}

// A text in the game's TrueType font, white with a dark rim, `size` pixels high.
engine::Bitmap textBitmap(const CustomTheme& theme, const std::string& text, double size) {
    engine::TrueTypeTextRenderer::Style style;
    style.size = size;
    style.color = 0xffffff;
    // The rim grows with the letters: a text of size 28 gets a rim of 2.
    style.outline = size / 14;
    style.outlineColor = 0x2b1d0e;
    style.html = false;
    // The renderer adds no scaling of its own, so callers pass a size already multiplied by the
    // picture's scale.
    style.textureScale = 1;
    engine::TrueTypeTextRenderer renderer(theme.trueTypeFont(), style);
    renderer.layout(text, {});
    return renderer.bitmap();
}

} // namespace

engine::Bitmap ShareMediator::recordsPicture(const GameData& data) {
    TextureManager& textures = TextureManager::getInstance();
    const ArtClass* frameArt = data.skinData() ? data.skinData()->skin_Frame_Class() : nullptr;
    if (frameArt == nullptr || !textures.isLoaded(*frameArt)) {
        return {};
    }
    engine::Bitmap picture = textures.getBitMapData(*frameArt);
    auto application = std::dynamic_pointer_cast<ApplicationMediator>(
        ApplicationFacade::getInstance().retrieveMediator(ApplicationMediator::NAME));
    const CustomTheme* theme = application ? application->theme() : nullptr;
    for (const ArtClass* art :
         {&art::ScoreItemLabelBG, &art::KarmaIcon, &art::DamageDealtIcon, &art::LevelItemLabelBG}) {
        if (!textures.isLoaded(*art)) {
            return picture;
        }
    }
    if (theme == nullptr || !theme->trueTypeFont() || frameArt->width <= 0) {
        return picture;
    }
    // Pictures are drawn at some pixels per unit; the badges follow the frame's.
    const double scale = picture.width / frameArt->width;
    const auto px = [scale](double units) { return static_cast<int>(std::lround(units * scale)); };
    const engine::Bitmap& badge = textures.getBitMapData(art::ScoreItemLabelBG);
    const double badgeHeight = art::ScoreItemLabelBG.height;
    const double textSize = badgeHeight * 0.8;

    // Distance at the top-left corner: icon at the left end, the amount right of it.
    drawOver(picture, badge, 0, 0);
    const engine::Bitmap& karma = textures.getBitMapData(art::KarmaIcon);
    drawOver(picture, karma, px(ScoreItem::ICON_PADDING), px((badgeHeight - art::KarmaIcon.height) / 2));
    const engine::Bitmap distance = textBitmap(
        *theme, DamageTextUtil::getFormatedNumberValue(data.highScoreDistance()), textSize * scale);
    drawOver(picture, distance, px(ScoreItem::ICON_PADDING + art::KarmaIcon.width + 6),
             px((badgeHeight - textSize) / 2));

    // Damage at the top-right corner: icon at the right end, the amount left of it.
    const int right = picture.width;
    drawOver(picture, mirrored(badge), right - badge.width, 0);
    const engine::Bitmap& hit = textures.getBitMapData(art::DamageDealtIcon);
    drawOver(picture, hit, right - px(ScoreItem::ICON_PADDING) - hit.width,
             px((badgeHeight - art::DamageDealtIcon.height) / 2));
    const engine::Bitmap damage =
        textBitmap(*theme, DamageTextUtil::getFormatedNumberValue(data.highScoreDamage()), textSize * scale);
    drawOver(picture, damage,
             right - px(ScoreItem::ICON_PADDING + art::DamageDealtIcon.width + 6) - damage.width,
             px((badgeHeight - textSize) / 2));

    // The level, centred on the lower edge.
    const engine::Bitmap& plate = textures.getBitMapData(art::LevelItemLabelBG);
    const int plateY = picture.height - px(ScoreBadges::LEVEL_ITEM_BOTTOM_OFFSET) - plate.height / 2;
    drawOver(picture, plate, (picture.width - plate.width) / 2, plateY);
    const engine::Bitmap level = textBitmap(*theme, ScoreBadges::levelText(data.monsterKilled()),
                                            art::LevelItemLabelBG.height * 0.7 * scale);
    drawOver(picture, level, (picture.width - level.width) / 2, plateY + (plate.height - level.height) / 2);
    return picture;
}

bool ShareMediator::recordsPictureReady(const GameData& data) {
    TextureManager& textures = TextureManager::getInstance();
    const ArtClass* frameArt = data.skinData() ? data.skinData()->skin_Frame_Class() : nullptr;
    bool ready = true;
    for (const ArtClass* art :
         {frameArt, &art::ScoreItemLabelBG, &art::KarmaIcon, &art::DamageDealtIcon, &art::LevelItemLabelBG}) {
        // Every drawing is begun at once, not one after the other.
        if (art != nullptr && textures.isLoaded(*art) && !textures.isBitMapDataReady(*art)) {
            ready = false;
        }
    }
    return ready;
}

void ShareMediator::share() {
    if (waitForPicture_ && waitForPicture_->running()) {
        return; // this share is on its way
    }
    const GameData& data = DataProxy::of(facade());
    if (recordsPictureReady(data)) {
        shareNow();
        return;
    }
    waitForPicture_ = std::make_unique<engine::Timer>(
        ApplicationFacade::getInstance().services().timers, PICTURE_TICK_MS, [this] {
            const GameData& waiting = DataProxy::of(facade());
            if (recordsPictureReady(waiting)) {
                waitForPicture_->stop();
                shareNow();
            } else if (waitForPicture_->currentCount() >= MAX_PICTURE_TICKS) {
                waitForPicture_->stop();
                ApplicationFacade::getInstance().services().log.diagnostic(
                    "share: the picture was not drawn in time; nothing is shared");
            }
        });
    waitForPicture_->start();
}

void ShareMediator::shareNow() {
    const GameData& data = DataProxy::of(facade());
    // The frame is drawn with every other picture at start-up; before that the share goes without one.
    const engine::Bitmap picture = recordsPicture(data);
    const std::string note =
        service_->shareMessageWithImage(SUBJECT,
                                        shareMessage(data.highScoreDistance(), data.highScoreDamage(),
                                                     ApplicationFacade::getInstance().webLinks()),
                                        false, picture, fullScreenWidth_ / 4, fullScreenHeight_ / 4);
    // A computer has no share sheet to show; the player reads there what was done.
    if (!note.empty()) {
        sendNotification(ApplicationFacade::SHOW_NOTE, note);
    }
}

} // namespace game
