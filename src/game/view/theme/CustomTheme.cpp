#include "game/view/theme/CustomTheme.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/AsideWork.h"
#include "engine/text/BitmapTextRenderer.h"
#include "engine/text/TrueTypeTextRenderer.h"
#include "engine/ui/Label.h"
#include "fonts/GameFonts.h"

#include <span>
#include <stdexcept>

namespace game {

namespace {

constexpr std::uint32_t FONT_OWN_COLOURS = 0xffffff;
constexpr std::uint32_t OUTLINE_COLOUR = 0x1d1a2b;
// The TrueType labels sit on bright plates and skies: a thin dark rim keeps the white text readable.
constexpr double TRUE_TYPE_OUTLINE = 1;

// Picks the object to watch: the parent of the given container if it has one, else the container
// itself. The constructor calls this first, so a null container throws before any font is built.
std::shared_ptr<engine::DisplayObject> watchedBy(const std::shared_ptr<engine::DisplayObject>& top) {
    if (!top) {
        throw std::invalid_argument("CustomTheme: no top-level container");
    }
    if (engine::DisplayObjectContainer* parent = top->parent()) {
        // parent() gives a raw pointer, while the caller needs a shared one. If no shared pointer
        // owns the parent, lock() comes back empty and the container itself is used.
        if (auto stage = parent->weak_from_this().lock()) {
            return stage;
        }
    }
    return top;
}

// The spans only refer to the font bytes and do not own them, so the arrays behind them must
// outlive every use.
struct EmbeddedFont {
    const char* name;
    std::span<const std::uint8_t> texture;
    std::span<const std::uint8_t> xml;
};

std::span<const EmbeddedFont> embeddedFonts() {
    // Static, so that the returned span stays valid after the call. A new font needs only a row
    // here: both the decoding and the registering loop walk this list in the same order.
    static const EmbeddedFont FONTS[] = {
        {CustomTheme::GAME_TEXT_FONT, fonts::GameTextFontTexture, fonts::GameTextFontXml},
        {CustomTheme::NORMAL_DMG_FONT, fonts::NormalDmgFontTexture, fonts::NormalDmgFontXml},
        {CustomTheme::CRIT_DMG_FONT, fonts::CritDmgFontTexture, fonts::CritDmgFontXml},
        {CustomTheme::POISON_DMG_FONT, fonts::PoisonDmgFontTexture, fonts::PoisonDmgFontXml},
        {CustomTheme::SEEDS_FONT, fonts::SeedsFontTexture, fonts::SeedsFontXml},
        {CustomTheme::FIREBALL_FONT, fonts::FireballFontTexture, fonts::FireballFontXml},
    };
    return FONTS;
}

} // namespace

// One after the other, on the game thread, the atlases held up the start by nearly a tenth of a second.
ThemeFontAtlases::ThemeFontAtlases() {
    for (const EmbeddedFont& f : embeddedFonts()) {
        decoding_.push_back(std::async(engine::asideWork(),
                                       [png = f.texture] { return engine::BitmapFont::decodePng(png); }));
    }
}

const std::vector<CustomTheme::LabelLook>& CustomTheme::labelLooks() {
    using engine::TextAlign;
    // The font name must be KOMIKA_DISPLAY_FONT or a name from embeddedFonts(), or
    // registerStyles() throws. The colour 0x000000 tints the glyphs of its bitmap font black.
    static const std::vector<LabelLook> LOOKS = {
        {CUSTOM_LABEL_CENTER, GAME_TEXT_FONT, 28, FONT_OWN_COLOURS, TextAlign::Center},
        {CUSTOM_LABEL_LEFT, GAME_TEXT_FONT, 28, FONT_OWN_COLOURS, TextAlign::Left},
        {CUSTOM_LABEL_CENTER_BLACK, GAME_TEXT_FONT, 28, 0x000000, TextAlign::Center},
        {CUSTOM_LABEL_16, KOMIKA_DISPLAY_FONT, 16, 0xffffff, TextAlign::Center},
        {FORGE_LABEL, GAME_TEXT_FONT, 22, FONT_OWN_COLOURS, TextAlign::Left},
        {LABOR_TEXT_LABEL, GAME_TEXT_FONT, 18, FONT_OWN_COLOURS, TextAlign::Left},
        {CRITICAL_DMG_LABEL, CRIT_DMG_FONT, 42, FONT_OWN_COLOURS, TextAlign::Left},
        {NORMAL_DMG_LABEL, NORMAL_DMG_FONT, 28, FONT_OWN_COLOURS, TextAlign::Left},
        {POISON_DMG_LABEL, POISON_DMG_FONT, 44, FONT_OWN_COLOURS, TextAlign::Center},
        {SEEDS_AMOUNT_LABEL, SEEDS_FONT, 28, FONT_OWN_COLOURS, TextAlign::Left},
        {FIREBALL_AMOUNT_LABEL, FIREBALL_FONT, 28, FONT_OWN_COLOURS, TextAlign::Left},
    };
    return LOOKS;
}

CustomTheme::CustomTheme(std::shared_ptr<engine::DisplayObject> topLevelContainer, engine::Renderer& renderer,
                         ThemeFontAtlases atlases) {
    const std::shared_ptr<engine::DisplayObject> watched = watchedBy(topLevelContainer);
    registerFonts(renderer, atlases);
    registerStyles();
    watch(watched);
}

void CustomTheme::registerFonts(engine::Renderer& renderer, ThemeFontAtlases& atlases) {
    const std::span<const EmbeddedFont> fonts = embeddedFonts();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // get() waits until this atlas is decoded and rethrows whatever the decoding threw. It
        // empties the future, so a set of atlases serves one theme only.
        bitmapFonts_[fonts[i].name] =
            engine::BitmapFont::fromAtlas(fonts[i].xml, atlases.decoding_.at(i).get(), renderer);
    }
    komika_ = std::make_shared<engine::TrueTypeFont>(KOMIKA_DISPLAY_FONT, fonts::Komika_display);
}

void CustomTheme::registerStyles() {
    for (const LabelLook& look : labelLooks()) {
        if (look.fontName == KOMIKA_DISPLAY_FONT) {
            engine::TrueTypeTextRenderer::Style style;
            style.size = look.size;
            style.color = look.color;
            style.align = look.align;
            style.outline = TRUE_TYPE_OUTLINE;
            style.outlineColor = OUTLINE_COLOUR;
            style.html = true;
            // The style function captures this copy of the shared pointer instead of the theme, so
            // the font lives as long as the function does.
            auto font = komika_;
            setLabelStyle(look.styleName, [font, style](engine::Label& label) {
                label.setTextRenderer(std::make_unique<engine::TrueTypeTextRenderer>(font, style));
            });
        } else {
            auto font = bitmapFont(look.fontName);
            // An unknown font name stops the start here; otherwise the null font would surface
            // only when a label with this style is made.
            if (!font) {
                throw std::runtime_error("CustomTheme: no font " + look.fontName);
            }
            setLabelStyle(look.styleName, [font, look](engine::Label& label) {
                // Each label gets a renderer of its own, as the unique pointer hands it over; the
                // font behind it is shared.
                label.setTextRenderer(
                    std::make_unique<engine::BitmapTextRenderer>(font, look.size, look.color, look.align));
            });
        }
    }
    // A label that lists no style name: the plain game text.
    const auto plain = bitmapFont(GAME_TEXT_FONT);
    setDefaultLabelStyle([plain](engine::Label& label) {
        label.setTextRenderer(std::make_unique<engine::BitmapTextRenderer>(plain, 28.0));
    });
    // The custom button style leaves the button as it is.
    setButtonStyle(CUSTOM_BUTTON, [](engine::Button&) {});
}

std::shared_ptr<const engine::BitmapFont> CustomTheme::bitmapFont(const std::string& name) const {
    // find() instead of operator[], which would insert an empty entry for an unknown name and
    // cannot be used in a const method.
    const auto it = bitmapFonts_.find(name);
    return it == bitmapFonts_.end() ? nullptr : it->second;
}

} // namespace game
