#pragma once

#include "engine/display/Quad.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The leaderboards of a device without an online games service: two columns, Distance and Damage, each
// with its best entries (rank, score, date), the player's newest entry of each marked by a light band. Shown
// over the high score pop-up, which stays open beneath it; its close button closes only this.
class LeaderboardPopUp : public BasePopUp {
public:
    static constexpr const char* TITEL = "Leaderboards";
    static constexpr const char* DISTANCE_HEADING = "Distance";
    static constexpr const char* DAMAGE_HEADING = "Damage";
    static constexpr const char* NO_SCORES = "No scores yet";

    static constexpr double COLUMN_WIDTH = 200;
    static constexpr double COLUMN_GAP = 5;
    static constexpr double HEADING_Y = 65;
    static constexpr double FIRST_ROW_Y = 110;
    static constexpr double ROW_HEIGHT = 38;
    static constexpr double RANK_WIDTH = 48;
    static constexpr double SCORE_WIDTH = 70;
    // The plate under both columns, so that the pop-up beneath does not show through.
    static constexpr double PLATE_Y = 55;
    static constexpr double PLATE_PADDING = 10;
    static constexpr std::uint32_t PLATE_COLOR = 0x1b2440;
    static constexpr double PLATE_ALPHA = 0.94;
    static constexpr std::size_t ROWS_SHOWN = 10;
    // The newest entry's band.
    static constexpr std::uint32_t NEWEST_COLOR = 0xffe7a3;
    static constexpr double NEWEST_ALPHA = 0.35;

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

    // Called once when the pop-up is closed; the games service hears of it so.
    void setOnDismissed(std::function<void()> callback) { onDismissed_ = std::move(callback); }
    void dismissed();

private:
    std::shared_ptr<engine::Quad> addColumn(double x, const char* heading, const std::vector<Row>& rows);
    std::shared_ptr<engine::Label> addLabel(const std::string& text, const char* style, double x, double y,
                                            double width);

    std::vector<Row> distanceRows_;
    std::vector<Row> damageRows_;
    std::shared_ptr<engine::Quad> distanceBand_;
    std::shared_ptr<engine::Quad> damageBand_;
    std::function<void()> onDismissed_;
};

} // namespace game
