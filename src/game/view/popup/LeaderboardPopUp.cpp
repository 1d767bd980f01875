#include "game/view/popup/LeaderboardPopUp.h"

#include "game/model/DamageTextUtil.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace game {

namespace {

std::string plainNumber(std::int64_t score) {
    return std::to_string(score);
}

// Damage is shown as everywhere else in the game, abbreviated with k and M.
std::string damageNumber(std::int64_t score) {
    // The formatter takes 32 bits, so larger scores stop at the limit instead of wrapping:
    // 3000000000 becomes 2147483647.
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        score, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return DamageTextUtil::getFormatedNumberValue(clamped);
}

} // namespace

LeaderboardPopUp::LeaderboardPopUp(const std::vector<engine::ScoreEntry>& distance,
                                   const std::vector<engine::ScoreEntry>& damage)
    : distanceRows_(rowsOf(distance, plainNumber)), damageRows_(rowsOf(damage, damageNumber)) {
    setTitel(TITEL);
    const double contentWidth = 2 * COLUMN_WIDTH + COLUMN_GAP;
    // As tall as a full board, whatever the boards hold, so the pop-up keeps its size and place.
    const std::size_t rows = std::max({distanceRows_.size(), damageRows_.size(), ROWS_SHOWN});
    plate_ = std::make_shared<PopUpPlate>(contentWidth + 2 * PLATE_PADDING,
                                          FIRST_ROW_Y - PLATE_Y + ROW_HEIGHT * static_cast<double>(rows) +
                                              PLATE_PADDING);
    plate_->setPosition(-PLATE_PADDING, PLATE_Y);
    addChildAt(plate_, 0);

    // The title bar in the middle, over the plate's top edge; the close button on its upper right corner.
    engine::Image& bar = *popUpTitelBG();
    bar.setX(std::trunc((contentWidth - bar.width()) / 2));
    titelLabel()->setX(bar.x());
    engine::Button& close = *closeButton();
    close.setPosition(plate_->x() + plate_->plateWidth() - close.width() + CLOSE_BUTTON_OVERHANG,
                      PLATE_Y - close.height() / 2 - CLOSE_BUTTON_OVERHANG);

    distanceBand_ = addColumn(0, DISTANCE_HEADING, distanceRows_, distanceScores_);
    damageBand_ = addColumn(COLUMN_WIDTH + COLUMN_GAP, DAMAGE_HEADING, damageRows_, damageScores_);
    addedListener_ = addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this](engine::Event&) {
        removeEventListener(engine::DisplayEvents::ADDED_TO_STAGE, addedListener_);
        addedListener_ = 0;
        fitScores();
    });
}

LeaderboardPopUp::~LeaderboardPopUp() = default;

// Does not sort: the rank is the position in the list, so entries must come best first, and equal
// scores still get different ranks.
std::vector<LeaderboardPopUp::Row> LeaderboardPopUp::rowsOf(const std::vector<engine::ScoreEntry>& entries,
                                                            std::string (*formatScore)(std::int64_t)) {
    std::vector<Row> rows;
    // Of equal sequence numbers the first entry wins, and since the loop compares positions, at
    // most one row is marked. An empty list gives end(), and the loop does not run.
    const auto newest = std::max_element(
        entries.begin(), entries.end(),
        [](const engine::ScoreEntry& a, const engine::ScoreEntry& b) { return a.sequence < b.sequence; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        rows.push_back({std::to_string(i + 1) + ".", formatScore(entries[i].score),
                        dateText(entries[i].timeMs),
                        entries.begin() + static_cast<std::ptrdiff_t>(i) == newest});
    }
    return rows;
}

std::string LeaderboardPopUp::dateText(double timeMs) {
    // NaN and infinity have no date, and converting them to an integer would be undefined. Other
    // times are floored to whole seconds, so -500 ms counts as second -1, where a bare cast would
    // give 0.
    if (!std::isfinite(timeMs)) {
        return "";
    }
    // Seconds held in range of the C clock before the cast; a date outside it shows as its nearest end.
    const double seconds = std::clamp(std::floor(timeMs / 1000), -6.0e10, 6.0e10);
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return "";
    }
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) {
        return "";
    }
    return text;
}

void LeaderboardPopUp::dismissed() {
    // The callback is moved out before it runs, so a second or nested call finds none. The member
    // is cleared explicitly because a moved-from std::function has no specified content.
    if (auto callback = std::move(onDismissed_)) {
        onDismissed_ = nullptr;
        callback();
    }
}

std::shared_ptr<engine::Label> LeaderboardPopUp::addLabel(const std::string& text, const char* style,
                                                          double x, double y, double width) {
    auto label = std::make_shared<engine::Label>(text);
    label->addStyleName(style);
    label->setBoxWidth(width);
    label->setPosition(x, y);
    addChild(label);
    return label;
}

std::shared_ptr<engine::Quad>
LeaderboardPopUp::addColumn(double x, const char* heading, const std::vector<Row>& rows,
                            std::vector<std::shared_ptr<engine::Label>>& scores) {
    addLabel(heading, CustomTheme::CUSTOM_LABEL_CENTER, x, HEADING_Y, COLUMN_WIDTH);
    if (rows.empty()) {
        addLabel(NO_SCORES, CustomTheme::CUSTOM_LABEL_16, x, FIRST_ROW_Y + 8, COLUMN_WIDTH);
        return nullptr;
    }
    std::shared_ptr<engine::Quad> band;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = FIRST_ROW_Y + ROW_HEIGHT * static_cast<double>(i);
        if (rows[i].newest) {
            band = std::make_shared<engine::Quad>(COLUMN_WIDTH, ROW_HEIGHT, NEWEST_COLOR);
            band->setAlpha(NEWEST_ALPHA);
            band->setPosition(x, y);
            addChild(band);
        }
        addLabel(rows[i].rank, CustomTheme::CUSTOM_LABEL_LEFT, x + 4, y + 2, RANK_WIDTH);
        scores.push_back(
            addLabel(rows[i].score, CustomTheme::CUSTOM_LABEL_LEFT, x + RANK_WIDTH, y + 2, SCORE_WIDTH));
        // As wide as its text, so that it starts under the score.
        addLabel(rows[i].date, CustomTheme::CUSTOM_LABEL_16, x + RANK_WIDTH, y + DATE_Y, 0);
    }
    return band;
}

void LeaderboardPopUp::fitScores() {
    for (const auto* column : {&distanceScores_, &damageScores_}) {
        for (const auto& label : *column) {
            const double width = label->textWidth();
            if (width <= SCORE_WIDTH || width <= 0) {
                continue;
            }
            // Smaller about the middle of its line, and its box widened in its own units to the text.
            const double scale = SCORE_WIDTH / width;
            const double height = label->textHeight();
            label->setScale(scale);
            label->setBoxWidth(width);
            label->setY(label->y() + height * (1 - scale) / 2);
        }
    }
}

} // namespace game
