#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollContainer.h"
#include "game/model/SkinData.h"
#include "game/view/components/labor/FrameSprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The laboratory's skin gallery: one framed skin at a time in a clipped window, with a pager button on
// each side that is shown only while there is a page that way. Paging glides to the next frame in one
// second and raises "ChangeSkin" (bubbling, with the record of the frame now shown).
class FramesGalleryComponent : public engine::Sprite {
public:
    static constexpr const char* CHANGE_SKIN = "ChangeSkin";

    static constexpr double PAGE_WIDTH = 405;
    static constexpr double PAGE_HEIGHT = 290;
    static constexpr double PAGE_GAP = 30;
    // Room for the left pager button.
    static constexpr double PAGER_ROOM = 60;
    static constexpr double PAGER_BUTTON_WIDTH = 40;
    static constexpr double PAGER_BUTTON_Y = 145;
    static constexpr double RIGHT_PAGER_X = PAGE_WIDTH + 2 * PAGER_ROOM - PAGER_BUTTON_WIDTH;
    static constexpr double SCROLL_SECONDS = 1;

    // Starts at the frame of `actualSkinId` (the first one when no record has that id), gliding there.
    FramesGalleryComponent(const std::optional<std::string>& actualSkinId,
                           const std::vector<SkinData>& skinListCollection);
    ~FramesGalleryComponent() override;

    // Hands every frame the record with its id from the new list; does not move.
    void updateContainerContent(const std::optional<std::string>& actualSkinId,
                                const std::vector<SkinData>& skinListCollection);

    int pagerIndex() const { return pagerIndex_; }
    int pageCount() const { return static_cast<int>(frames_.size()); }
    const std::vector<std::shared_ptr<FrameSprite>>& frames() const { return frames_; }
    const std::shared_ptr<engine::ScrollContainer>& container() const { return container_; }
    const std::shared_ptr<engine::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<engine::Button>& rightButton() const { return rightButton_; }

private:
    std::shared_ptr<engine::Button> makePagerButton(const ArtClass& art, double x, int step);
    void page(int step);
    void showPagerButtons();

    std::shared_ptr<engine::ScrollContainer> container_;
    std::vector<std::shared_ptr<FrameSprite>> frames_;
    std::shared_ptr<engine::Button> leftButton_;
    std::shared_ptr<engine::Button> rightButton_;
    int pagerIndex_ = 0;
};

} // namespace game
