/*
 * Supplies colour tables for menu items and works out how a single item is painted, without
 * drawing anything itself. A table comes from one of three builders, and WithNamedColors can then
 * replace single entries. For an item, ClassifyPaintedItem reduces its id and state to a kind,
 * ChooseItemPaintStyle turns that kind and the usable skin pieces into a style, and WorkingRect
 * applies the style to the item's rectangle. Styles hold colour roles instead of colours, so the
 * same style works with whichever table is in use.
 */
#include "ItemColors.h"

#include "FileStrFnc.h"

MenuColorTable DefaultMenuColors() {
    // The braces zero the table, so a role added to the enum without a line here comes out black.
    MenuColorTable t{};
    t[static_cast<size_t>(MenuColor::Background)] = RGB(255, 255, 255);
    t[static_cast<size_t>(MenuColor::GrayedBackground)] = RGB(200, 200, 200);
    t[static_cast<size_t>(MenuColor::TitleBackground)] = RGB(128, 128, 128);
    t[static_cast<size_t>(MenuColor::Text)] = RGB(0, 0, 0);
    t[static_cast<size_t>(MenuColor::GrayedText)] = RGB(150, 150, 150);
    t[static_cast<size_t>(MenuColor::TitleText)] = RGB(255, 255, 255);
    t[static_cast<size_t>(MenuColor::SelectedBackground)] = RGB(235, 235, 255);
    t[static_cast<size_t>(MenuColor::SelectionFrame)] = RGB(0, 0, 255);
    t[static_cast<size_t>(MenuColor::SideBand)] = RGB(55, 109, 184);
    t[static_cast<size_t>(MenuColor::SeparatorLine)] = RGB(166, 166, 166);
    t[static_cast<size_t>(MenuColor::SelectedText)] = RGB(0, 0, 0);
    return t;
}

MenuColorTable DarkMenuColors() {
    MenuColorTable t{};
    t[static_cast<size_t>(MenuColor::Background)] = RGB(43, 43, 43);
    t[static_cast<size_t>(MenuColor::GrayedBackground)] = RGB(58, 58, 58);
    t[static_cast<size_t>(MenuColor::TitleBackground)] = RGB(90, 90, 90);
    t[static_cast<size_t>(MenuColor::Text)] = RGB(242, 242, 242);
    t[static_cast<size_t>(MenuColor::GrayedText)] = RGB(150, 150, 150);
    t[static_cast<size_t>(MenuColor::TitleText)] = RGB(255, 255, 255);
    t[static_cast<size_t>(MenuColor::SelectedBackground)] = RGB(65, 65, 80);
    t[static_cast<size_t>(MenuColor::SelectionFrame)] = RGB(96, 160, 255);
    t[static_cast<size_t>(MenuColor::SideBand)] = RGB(55, 109, 184);
    t[static_cast<size_t>(MenuColor::SeparatorLine)] = RGB(90, 90, 90);
    t[static_cast<size_t>(MenuColor::SelectedText)] = RGB(255, 255, 255);
    return t;
}

MenuColorTable HighContrastMenuColors(COLORREF (*systemColor)(int index)) {
    const COLORREF menu = systemColor(COLOR_MENU), text = systemColor(COLOR_MENUTEXT),
                   highlight = systemColor(COLOR_HIGHLIGHT), grey = systemColor(COLOR_GRAYTEXT);
    MenuColorTable t{};
    // These backgrounds share the menu colour, so menu text and grey text stay on the background
    // the system pairs them with.
    for (MenuColor role : {MenuColor::Background, MenuColor::GrayedBackground,
                           MenuColor::TitleBackground, MenuColor::SideBand})
        t[static_cast<size_t>(role)] = menu;
    t[static_cast<size_t>(MenuColor::Text)] = text;
    t[static_cast<size_t>(MenuColor::TitleText)] = text;
    t[static_cast<size_t>(MenuColor::GrayedText)] = grey;
    t[static_cast<size_t>(MenuColor::SeparatorLine)] = text;
    // Frame and fill are equal here, so a selected item without a skin piece shows as one solid
    // block.
    t[static_cast<size_t>(MenuColor::SelectedBackground)] = highlight;
    t[static_cast<size_t>(MenuColor::SelectionFrame)] = highlight;
    t[static_cast<size_t>(MenuColor::SelectedText)] = systemColor(COLOR_HIGHLIGHTTEXT);
    return t;
}

COLORREF ColorOf(const MenuColorTable& table, MenuColor role) {
    size_t index = static_cast<size_t>(role);
    // Count, or a number cast to the enum from outside its range, gives black instead of a read
    // past the table.
    return index < table.size() ? table[index] : RGB(0, 0, 0);
}

namespace {

// "#rrggbb" as a colour; false for anything else.
bool ParseHexColor(const TString& text, COLORREF& color) {
    // The exact length is what lets the loop below read positions 1 to 6 unchecked.
    if (text.size() != 7 || text[0] != L'#')
        return false;
    int channels[3] = {};
    for (size_t i = 1; i < 7; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        // Positions 1-2, 3-4 and 5-6 fall into channels 0, 1 and 2. For "#376db8" the first
        // channel becomes 3, then 3 * 16 + 7 = 55; the others end as 109 and 184.
        channels[(i - 1) / 2] = channels[(i - 1) / 2] * 16 + digit;
    }
    color = RGB(channels[0], channels[1], channels[2]);
    return true;
}

} // namespace

MenuColorTable WithNamedColors(MenuColorTable base, const std::vector<TString>& keys,
                               const std::vector<TString>& values) {
    struct Named {
        const wchar_t* name;
        MenuColor role;
    };
    static const Named kNames[] = {
        {L"background", MenuColor::Background},
        {L"grayedbackground", MenuColor::GrayedBackground},
        {L"titlebackground", MenuColor::TitleBackground},
        {L"text", MenuColor::Text},
        {L"grayedtext", MenuColor::GrayedText},
        {L"titletext", MenuColor::TitleText},
        {L"selectedbackground", MenuColor::SelectedBackground},
        {L"selectionframe", MenuColor::SelectionFrame},
        {L"sideband", MenuColor::SideBand},
        {L"separatorline", MenuColor::SeparatorLine},
        {L"selectedtext", MenuColor::SelectedText},
    };
    // Keys and values pair up by position; entries beyond the shorter list are ignored. When a key
    // occurs twice, its last valid colour wins.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        TString key = keys[i];
        ToLower(key);
        COLORREF color = 0;
        if (!ParseHexColor(Trim(values[i]), color))
            continue;
        for (const Named& named : kNames)
            if (key == named.name)
                base[static_cast<size_t>(named.role)] = color;
    }
    return base;
}

PaintedKind ClassifyPaintedItem(UINT itemId, UINT itemState) {
    if (itemId == 0)
        return PaintedKind::Separator;
    // The order of the tests matters: an item both grayed and disabled is Grayed, not a title, and
    // a grayed or title item under the selection keeps its own look.
    if (itemState & ODS_GRAYED)
        return PaintedKind::Grayed;
    if (itemState & ODS_DISABLED)
        return PaintedKind::Title;
    if (itemState & ODS_SELECTED)
        return PaintedKind::Selected;
    return PaintedKind::Normal;
}

ItemPaintStyle ChooseItemPaintStyle(PaintedKind kind, const SkinAvailability& skin) {
    // The defaults are a plain fill with the Text role; each case sets only what differs.
    ItemPaintStyle style;
    switch (kind) {
    case PaintedKind::Separator:
        if (skin.separator) {
            style.source = BackgroundSource::SeparatorBitmap;
        } else {
            // The line covers only a thin strip, so the rest of the item needs the underlay to be
            // painted.
            style.underlay = true;
            style.underlayColor = MenuColor::Background;
            style.lineOnly = true;
            style.fill = MenuColor::SeparatorLine;
        }
        break;
    case PaintedKind::Grayed:
        style.fill = MenuColor::GrayedBackground;
        style.text = MenuColor::GrayedText;
        break;
    case PaintedKind::Title:
        if (skin.title) {
            style.source = BackgroundSource::TitleBitmap;
        } else {
            style.underlay = true;
            style.underlayColor = MenuColor::Background;
            // Leaves one step of menu background above and below the title, across its full width.
            style.inset = {0, 1, 0, 1};
            style.fill = MenuColor::TitleBackground;
            style.text = MenuColor::TitleText;
        }
        break;
    case PaintedKind::Selected:
        // Set before the branch, so it holds for bitmap and fill alike; a title takes TitleText
        // only with the fill.
        style.text = MenuColor::SelectedText;
        if (skin.selection) {
            style.source = BackgroundSource::SelectionBitmap;
        } else {
            style.underlay = true;
            // The frame is not drawn as lines: the whole item gets the frame colour, and the inset
            // fill leaves one step of it showing on each side.
            style.underlayColor = MenuColor::SelectionFrame;
            style.inset = {1, 1, 1, 1};
            style.fill = MenuColor::SelectedBackground;
        }
        break;
    case PaintedKind::Normal:
        style.fill = MenuColor::Background;
        break;
    }
    return style;
}

RECT WorkingRect(const RECT& item, const ItemPaintStyle& style, int line, int lineTop) {
    RECT r = item;
    if (style.lineOnly) {
        r.top = item.top + lineTop;
        r.bottom = r.top + line;
        return r;
    }
    r.left += style.inset.left * line;
    r.top += style.inset.top * line;
    r.right -= style.inset.right * line;
    r.bottom -= style.inset.bottom * line;
    return r;
}
