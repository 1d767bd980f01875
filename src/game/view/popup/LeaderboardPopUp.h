#pragma once

#include "engine/display/Quad.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpPlate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The leaderboards of a device without an online games service: two columns, Distance and Damage, each
// with its best entries (rank, score, date), the player's newest entry of each marked by a light band, on
// one opaque plate of the pop-ups' family. Shown over the high score pop-up, which stays open beneath it
// and hidden by it; its close button, at the plate's upper right corner, closes only this.
class LeaderboardPopUp : public BasePopUp {
public:
    static constexpr const char* TITEL = "Leaderboards";
    static constexpr const char* DISTANCE_HEADING = "Distance";
    static constexpr const char* DAMAGE_HEADING = "Damage";
    static constexpr const char* NO_SCORES = "No scores yet";

    // Two columns side by side on one plate; each row shows the rank, the score and under it the date.
    static constexpr double COLUMN_WIDTH = 280;
    static constexpr double COLUMN_GAP = 10;
    static constexpr double HEADING_Y = 62;
    static constexpr double FIRST_ROW_Y = 104;
    static constexpr double ROW_HEIGHT = 46;
    static constexpr double RANK_WIDTH = 44;
    // The score's box, right of the rank; a longer score is drawn smaller until it fits.
    static constexpr double SCORE_WIDTH = COLUMN_WIDTH - RANK_WIDTH - 8;
    static constexpr double DATE_Y = 29;
    // The opaque plate under both columns reaches up behind the middle of the title bar and this far past
    // the columns, so that the pop-up beneath does not show through.
    static constexpr double PLATE_Y = 22;
    static constexpr double PLATE_PADDING = 12;
    // The close button sits on the plate's upper right corner: its right edge this far past the plate's,
    // its middle this far above the plate's top.
    static constexpr double CLOSE_BUTTON_OVERHANG = 10;
    static constexpr std::size_t ROWS_SHOWN = 10;
    // The newest entry's band.
    static constexpr std::uint32_t NEWEST_COLOR = 0xffe7a3;
    static constexpr double NEWEST_ALPHA = 0.3;

    // One drawn row: its texts and whether it is the newest entry.
    struct Row {
        std::string rank;
        std::string score;
        std::string date;
        bool newest = false;
    };

    LeaderboardPopUp(const std::vector<engine::ScoreEntry>& distance,
                     const std::vector<engine::ScoreEntry>& damage);
    ~LeaderboardPopUp() override;

    // Enter closes it, as its close button and Back do: it has no other button.
    std::vector<engine::Button*> deviceDefaultButtons() const override { return {closeButton().get()}; }

    // The rows of a board, best first, with the entry that came last marked.
    static std::vector<Row> rowsOf(const std::vector<engine::ScoreEntry>& entries,
                                   std::string (*formatScore)(std::int64_t));
    // A date as year-month-day in the device's time zone.
    static std::string dateText(double timeMs);

    const std::vector<Row>& distanceRows() const { return distanceRows_; }
    const std::vector<Row>& damageRows() const { return damageRows_; }
    // The band behind each column's newest entry, or none.
    const std::shared_ptr<engine::Quad>& distanceNewestBand() const { return distanceBand_; }
    const std::shared_ptr<engine::Quad>& damageNewestBand() const { return damageBand_; }
    const std::shared_ptr<PopUpPlate>& plate() const { return plate_; }
    // The score labels of each column, best first.
    const std::vector<std::shared_ptr<engine::Label>>& distanceScoreLabels() const { return distanceScores_; }
    const std::vector<std::shared_ptr<engine::Label>>& damageScoreLabels() const { return damageScores_; }

    // Called once when the pop-up is closed; the games service hears of it so.
    void setOnDismissed(std::function<void()> callback) { onDismissed_ = std::move(callback); }
    void dismissed();

private:
    std::shared_ptr<engine::Quad> addColumn(double x, const char* heading, const std::vector<Row>& rows,
                                            std::vector<std::shared_ptr<engine::Label>>& scores);
    // Once the theme has given the labels their fonts: each score wider than its box drawn smaller to fit.
    void fitScores();
    std::shared_ptr<engine::Label> addLabel(const std::string& text, const char* style, double x, double y,
                                            double width);

    std::vector<Row> distanceRows_;
    std::vector<Row> damageRows_;
    std::shared_ptr<engine::Quad> distanceBand_;
    std::shared_ptr<engine::Quad> damageBand_;
    std::shared_ptr<PopUpPlate> plate_;
    std::vector<std::shared_ptr<engine::Label>> distanceScores_;
    std::vector<std::shared_ptr<engine::Label>> damageScores_;
    engine::ListenerId addedListener_ = 0;
    std::function<void()> onDismissed_;
};

} // namespace game
