#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class Button;
class Label;

// Gives controls their look by style name. Once it watches an object, every Label and every Button with a
// style name that is added anywhere below it (also inside a subtree added at once) is styled, once: a
// label by the first of its style names that has a style (or by the default style when it lists none and
// has no text renderer yet), a button by its style name.
class Theme {
public:
    using LabelStyle = std::function<void(Label&)>;
    using ButtonStyle = std::function<void(Button&)>;

    Theme() = default;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;
    // Stops watching.
    virtual ~Theme();

    void setLabelStyle(const std::string& styleName, LabelStyle style);
    void setButtonStyle(const std::string& styleName, ButtonStyle style);
    // The style of labels that list no style name; none by default.
    void setDefaultLabelStyle(LabelStyle style);
    bool hasLabelStyle(const std::string& styleName) const { return labelStyles_.count(styleName) != 0; }
    bool hasButtonStyle(const std::string& styleName) const { return buttonStyles_.count(styleName) != 0; }

    // Styles what is below the object now and everything added below it later (watching one object at a
    // time).
    void watch(const std::shared_ptr<DisplayObject>& root);
    // Styles the controls of a subtree that have not been styled yet.
    void styleTree(DisplayObject& root);

private:
    void styleObject(DisplayObject& object);
    void unwatch();

    std::weak_ptr<DisplayObject> watched_;
    ListenerId listener_ = 0;
    std::unordered_map<std::string, LabelStyle> labelStyles_;
    std::unordered_map<std::string, ButtonStyle> buttonStyles_;
    LabelStyle defaultLabelStyle_;
    // Controls already styled, held weakly; expired entries are dropped now and then.
    std::set<std::weak_ptr<const DisplayObject>, std::owner_less<std::weak_ptr<const DisplayObject>>> styled_;
    std::size_t pruneAt_ = 64;
};

} // namespace engine
