#include "game/view/popup/score/ScoreBadges.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"

namespace game {

ScoreBadges ScoreBadges::addTo(engine::Sprite& portrait, double portraitWidth, double portraitHeight,
                               std::int32_t distance, std::int32_t damage) {
    ScoreBadges badges;
    badges.distance = std::make_shared<ScoreItem>(ControlledImage::fromArt(art::KarmaIcon));
    badges.distance->setValue(distance);
    portrait.addChild(badges.distance);

    badges.damage = std::make_shared<ScoreItem>(ControlledImage::fromArt(art::DamageDealtIcon), true);
    badges.damage->setValue(damage);
    // The badge's background, not its label, ends on the portrait's right edge.
    badges.damage->setX(portraitWidth - badges.damage->background()->width());
    portrait.addChild(badges.damage);

    badges.level = std::make_shared<LevelItem>();
    badges.level->setPosition((portraitWidth - badges.level->width()) / 2,
                              portraitHeight - LEVEL_ITEM_BOTTOM_OFFSET - badges.level->height() / 2);
    portrait.addChild(badges.level);
    return badges;
}

std::string ScoreBadges::levelText(std::int32_t level) {
    return LEVEL_PREFIX + std::to_string(level);
}

} // namespace game
