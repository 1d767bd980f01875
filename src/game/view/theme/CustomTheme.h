#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/render/Renderer.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/TrueTypeFont.h"
#include "engine/ui/Theme.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The bitmap fonts' atlases, decoded side by side, each on a thread of its own, from the moment this is made:
// the game starts them first thing, so that they are ready by the time its theme is installed.
class ThemeFontAtlases {
public:
    ThemeFontAtlases();

private:
    friend class CustomTheme;
    std::vector<std::future<engine::Bitmap>> decoding_; // in the order of the theme's bitmap fonts
};

// The game's text styles. Registers the six bitmap fonts and the TrueType font that are compiled into the
// program, binds every style name to its look, and watches the stage, so that each label (and button)
// added anywhere on it, pop-ups included, is styled as it arrives.
class CustomTheme : public engine::Theme {
public:
    // Style names. Note that CUSTOM_LABEL_16 holds "CUSTOM_LABEL_14".
    static constexpr const char* CUSTOM_BUTTON = "my-custom-button";
    static constexpr const char* CUSTOM_LABEL_CENTER = "CUSTOM_LABEL_CENTER";
    static constexpr const char* CUSTOM_LABEL_LEFT = "CUSTOM_LABEL_LEFT";
    static constexpr const char* CUSTOM_LABEL_CENTER_BLACK = "CUSTOM_LABEL_CENTER_BLACK";
    static constexpr const char* CUSTOM_LABEL_16 = "CUSTOM_LABEL_14";
    static constexpr const char* FORGE_LABEL = "FORGE_LABEL";
    static constexpr const char* LABOR_TEXT_LABEL = "LABOR_TEXT_LABEL";
    static constexpr const char* CRITICAL_DMG_LABEL = "CRITICAL_DMG_LABEL";
    static constexpr const char* NORMAL_DMG_LABEL = "NORMAL_DMG_LABEL";
    static constexpr const char* POISON_DMG_LABEL = "POISON_DMG_LABEL";
    static constexpr const char* SEEDS_AMOUNT_LABEL = "SEEDS_AMOUNT_LABEL";
    static constexpr const char* FIREBALL_AMOUNT_LABEL = "FIREBALL_AMOUNT_LABEL";

    // Font names.
    static constexpr const char* GAME_TEXT_FONT = "GameText";
    static constexpr const char* NORMAL_DMG_FONT = "normalDmgFont";
    static constexpr const char* CRIT_DMG_FONT = "critDmgFont";
    static constexpr const char* POISON_DMG_FONT = "poisonDmgFont";
    static constexpr const char* SEEDS_FONT = "seedsFont";
    static constexpr const char* FIREBALL_FONT = "fireballFont";
    static constexpr const char* KOMIKA_DISPLAY_FONT = "Komika_display";

    // The look of one label style.
    struct LabelLook {
        std::string styleName;
        std::string fontName;
        double size;
        std::uint32_t color; // the tint of a bitmap font (white: its own colours) or a TrueType text colour
        engine::TextAlign align;
    };
    // Every label style, in the order of the style table.
    static const std::vector<LabelLook>& labelLooks();

    // Watches the parent of topLevelContainer (the logical stage), or the container itself while it has
    // none. The renderer makes the font atlases' textures, from atlases decoded ahead or decoded now.
    // Throws std::runtime_error when a font cannot be read.
    CustomTheme(std::shared_ptr<engine::DisplayObject> topLevelContainer, engine::Renderer& renderer,
                ThemeFontAtlases atlases = ThemeFontAtlases());

    // A registered bitmap font by name, or none.
    std::shared_ptr<const engine::BitmapFont> bitmapFont(const std::string& name) const;
    const std::shared_ptr<engine::TrueTypeFont>& trueTypeFont() const { return komika_; }

private:
    void registerFonts(engine::Renderer& renderer, ThemeFontAtlases& atlases);
    void registerStyles();

    std::map<std::string, std::shared_ptr<const engine::BitmapFont>> bitmapFonts_;
    std::shared_ptr<engine::TrueTypeFont> komika_;
};

} // namespace game
