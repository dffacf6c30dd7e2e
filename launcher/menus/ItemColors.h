#pragma once
// Colours of owner-drawn menu items and the choice of colours for each kind of
// item when no skin bitmap covers it.
#include <array>
#include <vector>
#include <windows.h>

#include "TString.h"

enum class MenuColor {
    Background,
    GrayedBackground,
    TitleBackground,
    Text,
    GrayedText,
    TitleText,
    SelectedBackground,
    SelectionFrame,
    SideBand,
    SeparatorLine,
    SelectedText,
    Count
};

using MenuColorTable = std::array<COLORREF, static_cast<size_t>(MenuColor::Count)>;

// The built-in look.
MenuColorTable DefaultMenuColors();
// The built-in look when Windows (or the "theme" setting) asks for dark apps.
MenuColorTable DarkMenuColors();
// The look under Windows' high contrast: the system's menu, menu text,
// highlight, highlight text and grey text colours (`systemColor` is
// GetSysColor, or a stand-in), one colour for the side band and the menu.
MenuColorTable HighContrastMenuColors(COLORREF (*systemColor)(int index));
COLORREF ColorOf(const MenuColorTable& table, MenuColor role);

// `base` with the colours a skin names: each key a role in lower case without
// spaces ("text", "selectedtext", "background", ...; any case), each value
// "#rrggbb". Unknown keys and other values are left out.
MenuColorTable WithNamedColors(MenuColorTable base, const std::vector<TString>& keys,
                               const std::vector<TString>& values);

// How the painter sees an item.
enum class PaintedKind { Separator, Grayed, Title, Selected, Normal };

// Separators have id 0; a title is disabled without being grayed.
PaintedKind ClassifyPaintedItem(UINT itemId, UINT itemState);

// Which skin pieces are usable for this paint.
struct SkinAvailability {
    bool separator = false; // a separator middle piece
    bool title = false;     // a title bitmap with a used width
    bool selection = false; // a selection middle piece
    bool background = false;
};

// Where the background of an item comes from.
enum class BackgroundSource {
    SeparatorBitmap, // separator pieces over the item
    TitleBitmap,     // the title bitmap stretched over the item
    SelectionBitmap, // selection pieces over the item
    Fill             // working rectangle filled (or covered by the background pieces)
};

struct ItemPaintStyle {
    BackgroundSource source = BackgroundSource::Fill;
    // Painted over the whole item before the working rectangle, when set.
    bool underlay = false;
    MenuColor underlayColor = MenuColor::Background;
    // The working rectangle relative to the item rectangle (after the side band).
    RECT inset = {0, 0, 0, 0}; // left, top, right, bottom shrink in pixels
    bool lineOnly = false;     // the working rectangle is the separator line only
    MenuColor fill = MenuColor::Background;
    MenuColor text = MenuColor::Text;
};

ItemPaintStyle ChooseItemPaintStyle(PaintedKind kind, const SkinAvailability& skin);

// Applies the style's working-rectangle rule to an item rectangle. `line` is
// the thickness of one inset step and of the separator line, `lineTop` the
// line's offset from the item top (1 and 2 at 96 DPI; MenuScale.h scales them).
RECT WorkingRect(const RECT& item, const ItemPaintStyle& style, int line = 1, int lineTop = 2);
