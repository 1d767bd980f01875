#include "game/view/components/labor/FramesGalleryComponent.h"

#include "art/ArtClasses.h"
#include "game/view/ButtonFactory.h"

#include <algorithm>

namespace game {

FramesGalleryComponent::FramesGalleryComponent(const std::optional<std::string>& actualSkinId,
                                               const std::vector<SkinData>& skinListCollection) {
    container_ = std::make_shared<engine::ScrollContainer>(PAGE_WIDTH, PAGE_HEIGHT);
    container_->setX(PAGER_ROOM);
    container_->setGap(PAGE_GAP);
    // A page is the frame plus the gap, 405 + 30 = 435, which matches the distance from one frame
    // to the next.
    container_->setPageWidth(PAGE_WIDTH + PAGE_GAP);
    addChild(container_);

    for (const SkinData& record : skinListCollection) {
        auto frame = std::make_shared<FrameSprite>(record);
        frames_.push_back(frame);
        container_->addItem(frame);
    }

    leftButton_ = makePagerButton(art::LeftFrameButton, 0, -1);
    rightButton_ = makePagerButton(art::RightFrameButton, RIGHT_PAGER_X, 1);

    // With no id, or an id not in the list, the search ends at end() and the gallery starts at
    // page 0.
    const auto start =
        std::find_if(skinListCollection.begin(), skinListCollection.end(),
                     [&](const SkinData& s) { return actualSkinId && s.heroSkin_Id() == *actualSkinId; });
    pagerIndex_ =
        start == skinListCollection.end() ? 0 : static_cast<int>(start - skinListCollection.begin());
    // Needs the frames and both buttons in place, since it compares the index with the number of
    // frames. No CHANGE_SKIN is raised for this first page.
    showPagerButtons();
    container_->scrollToPageIndex(pagerIndex_, SCROLL_SECONDS);
}

FramesGalleryComponent::~FramesGalleryComponent() = default;

std::shared_ptr<engine::Button> FramesGalleryComponent::makePagerButton(const ArtClass& art, double x,
                                                                        int step) {
    return ButtonFactory::addTo(*this, ButtonFactory::make(art, nullptr), x, PAGER_BUTTON_Y,
                                [this, step] { page(step); });
}

// Records are matched by id, not by position, so the new list may be in another order. A frame
// whose id is missing keeps its record, and a record without a frame is passed over.
void FramesGalleryComponent::updateContainerContent(const std::optional<std::string>& /*actualSkinId*/,
                                                    const std::vector<SkinData>& skinListCollection) {
    for (const auto& frame : frames_) {
        const std::string& id = frame->frameSkinData()->heroSkin_Id();
        const auto found = std::find_if(skinListCollection.begin(), skinListCollection.end(),
                                        [&](const SkinData& s) { return s.heroSkin_Id() == id; });
        if (found != skinListCollection.end()) {
            frame->setFrameSkinData(std::make_shared<SkinData>(*found));
        }
    }
}

void FramesGalleryComponent::page(int step) {
    // With three frames, a step of 1 from index 2 gives 3 and is held at 2. The inner max keeps
    // the upper bound at 0 for an empty gallery, because std::clamp needs bounds in order.
    pagerIndex_ = std::clamp(pagerIndex_ + step, 0, std::max(0, pageCount() - 1));
    showPagerButtons();
    container_->scrollToPageIndex(pagerIndex_, SCROLL_SECONDS);
    // False only for an empty gallery, where index 0 has no frame to read.
    if (pagerIndex_ < pageCount()) {
        std::shared_ptr<SkinData> record = frames_[static_cast<std::size_t>(pagerIndex_)]->frameSkinData();
        dispatchEventWith(CHANGE_SKIN, true, record);
    }
}

void FramesGalleryComponent::showPagerButtons() {
    // With one frame or none, both conditions fail and neither button shows.
    leftButton_->setVisible(pagerIndex_ > 0);
    rightButton_->setVisible(pagerIndex_ < pageCount() - 1);
}

} // namespace game
