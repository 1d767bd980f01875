/*
 * Applies stored style functions to the labels and buttons of a display tree. watch() listens for
 * "added" on one root and runs styleTree() over what is already there, then over the subtree of
 * each object that reports itself later; styleObject() makes the choice for a single control. All
 * these paths share styled_, so a style registered after a control has been styled does not reach
 * it.
 */
#include "engine/ui/Theme.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace engine {

Theme::~Theme() {
    unwatch();
}

void Theme::setLabelStyle(const std::string& styleName, LabelStyle style) {
    labelStyles_[styleName] = std::move(style);
}

void Theme::setButtonStyle(const std::string& styleName, ButtonStyle style) {
    buttonStyles_[styleName] = std::move(style);
}

void Theme::setDefaultLabelStyle(LabelStyle style) {
    defaultLabelStyle_ = std::move(style);
}

// The listener captures a bare this, so it must come off before the theme dies or turns to another
// root; a root already destroyed simply fails to lock.
void Theme::unwatch() {
    if (const auto watched = watched_.lock()) {
        watched->removeEventListener(DisplayEvents::ADDED, listener_);
    }
    watched_.reset();
    listener_ = 0;
}

void Theme::watch(const std::shared_ptr<DisplayObject>& root) {
    unwatch();
    if (!root) {
        return;
    }
    watched_ = root;
    // "added" bubbles from the object that was added up through its new parents.
    listener_ = root->addEventListener(DisplayEvents::ADDED, [this](Event& event) {
        if (auto* added = dynamic_cast<DisplayObject*>(event.target())) {
            styleTree(*added);
        }
    });
    styleTree(*root);
}

void Theme::styleTree(DisplayObject& root) {
    styleObject(root);
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&root)) {
        for (const auto& child : container->children()) {
            styleTree(*child);
        }
    }
}

void Theme::styleObject(DisplayObject& object) {
    auto* label = dynamic_cast<Label*>(&object);
    auto* button = label == nullptr ? dynamic_cast<Button*>(&object) : nullptr;
    if (label == nullptr && button == nullptr) {
        return;
    }
    const std::weak_ptr<const DisplayObject> self = object.weak_from_this();
    // An object not owned by a shared_ptr has an expired weak pointer and is skipped, since it
    // could not be remembered.
    if (self.expired() || styled_.count(self) != 0) {
        return;
    }
    bool styled = false;
    if (label != nullptr) {
        for (const std::string& name : label->styleNameList()) {
            const auto it = labelStyles_.find(name);
            if (it != labelStyles_.end()) {
                it->second(*label);
                styled = true;
                break;
            }
        }
        if (!styled && label->styleNameList().empty() && label->textRenderer() == nullptr &&
            defaultLabelStyle_) {
            defaultLabelStyle_(*label);
            styled = true;
        }
    } else if (!button->styleName().empty()) {
        const auto it = buttonStyles_.find(button->styleName());
        if (it != buttonStyles_.end()) {
            it->second(*button);
            styled = true;
        }
    }
    // A control without a matching style is not recorded, so a later pass can still style it.
    if (!styled) {
        return;
    }
    styled_.insert(self);
    // The limit doubles with the survivors: 40 live entries give 80, while 20 give the minimum of
    // 64.
    if (styled_.size() >= pruneAt_) {
        std::erase_if(styled_, [](const auto& w) { return w.expired(); });
        pruneAt_ = std::max<std::size_t>(64, styled_.size() * 2);
    }
}

} // namespace engine
