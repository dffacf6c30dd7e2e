#pragma once
// COwnerDrawMenu: a popup menu whose items are all owner-drawn. The menu keeps
// the text and icon of every item, owns a hidden window that receives the
// menu's drawing, measuring, selection and keyboard messages, and paints each
// item itself: side band, background (colours or skin bitmaps), icon, check
// icon and text.
#include <map>
#include <memory>
#include <vector>
#include <windows.h>

#include "ItemColors.h"
#include "ItemIds.h"
#include "ItemMetrics.h"
#include "MenuScale.h"
#include "Skin.h"
#include "SkinMetrics.h"
#include "TString.h"
#include "WinHandles.h"

// The submenu handle a submenu item's 32-bit id stands for; user handles are
// sign-extended.
inline HMENU MenuFromItemId(UINT id) {
    return reinterpret_cast<HMENU>(static_cast<LONG_PTR>(static_cast<LONG>(id)));
}

// Posted to a menu's hidden window when work it asked of the disk workers has
// finished (see OnWorkDone).
constexpr UINT WM_MENU_WORK_DONE = WM_APP + 40;

class COwnerDrawMenu {
public:
    // Class of the hidden message window of every menu.
    static const wchar_t* const kWindowClass;
    // Registers the hidden window class; later calls do nothing. The constructor
    // calls it, so calling it at program start is optional.
    static bool RegisterWindowClass();

    // `checkIcon` is drawn for checked items and is not owned; `sideWidth` is the
    // width of the band at the left of every item at 96 DPI. The menu starts at
    // the system DPI.
    COwnerDrawMenu(HICON checkIcon, int sideWidth);
    virtual ~COwnerDrawMenu();
    COwnerDrawMenu(const COwnerDrawMenu&) = delete;
    COwnerDrawMenu& operator=(const COwnerDrawMenu&) = delete;

    // Tracks the popup at screen point (x, y), laid out for the DPI of the
    // monitor there. Without an owner window the menu runs modally and returns
    // the chosen command id (0 when cancelled).
    virtual int Show(int x, int y, HWND owner, UINT flags);
    // Paints one item; true when an icon from the menu's icon maps was drawn.
    virtual bool DrawItem(const DRAWITEMSTRUCT* dis);
    // Sets the item's size; returns the width set (see ItemMetrics.h).
    virtual int MeasureItem(MEASUREITEMSTRUCT* mis);
    // WM_MENUCHAR: picks the item whose mnemonic matches the typed character.
    virtual LRESULT OnMenuChar(HMENU menu, wchar_t ch);
    // WM_MENUSELECT: remembers the selected item.
    virtual void OnMenuSelect(HMENU menu, UINT item, UINT flags);
    // WM_MENU_WORK_DONE: takes in what the disk workers finished.
    virtual void OnWorkDone() {}

    // --- Item registry (texts keep their mnemonic markers) -------------------
    // Position -1 appends. A given icon is owned by the menu from now on.
    void InsertItem(UINT id, const TString& text, int position = -1, HICON icon = nullptr);
    void InsertSubmenu(HMENU submenu, const TString& text, int position = -1, HICON icon = nullptr);
    // `menu` none means the popup itself.
    void InsertSeparator(int position = -1, HMENU menu = nullptr);
    bool SetItemText(UINT id, const TString& text);
    bool SetSubmenuText(HMENU submenu, const TString& text);
    bool SetTextAt(int position, const TString& text);
    bool SetItemIcon(UINT id, HICON icon);
    bool SetSubmenuIcon(HMENU submenu, HICON icon);
    bool SetIconAt(int position, HICON icon);
    // The icon drawn for checked items; not owned, may be none.
    void SetCheckIcon(HICON icon) { m_checkIcon = icon; }
    // Takes over the texts of an ordinary menu and makes all its items owner-drawn.
    void MakeOwnerDrawn(HMENU menu);
    // Rebuilds the popup with the same items, all owner-drawn, keeping only the
    // checked state; the submenus move over to the new popup.
    bool RecreateOwnerDrawn();
    // The skin's pieces; an empty one is drawn in the built-in look, and an
    // empty set gives the menu the built-in look. The menu takes a share of each
    // bitmap: shared with other menus, it is deleted when the last one lets go.
    void SetSkinBitmaps(SkinBitmaps skin);
    // Lays the items out for `dpi` (sizes, icon size, menu font); true when that
    // changed anything. Show calls it with the DPI of the monitor it opens on.
    bool SetDpi(int dpi);
    // Gives every item of `popup` its text, as drawn (mnemonic marker
    // included), where screen readers look for the name of an owner-drawn
    // item: an MSAAMENUINFO at the start of the item's data. Show does it for
    // the popup it opens, and a selected submenu item for its submenu, after
    // the selection handler has filled it.
    void LabelForScreenReaders(HMENU popup);
    // Forgets every text and icon and destroys the popup with its submenus.
    void ClearItems();
    // ClearItems, then a new empty popup.
    void ResetItems();

    // --- Read access -----------------------------------------------------------
    HMENU Handle() const { return m_hMenu.get(); }
    HWND Window() const { return m_hwnd.get(); }
    bool HasWindow() const { return m_hasWindow; }
    INT_PTR Selected() const { return m_selected; }
    // The side band's width at 96 DPI; Metrics().sideWidth is the one drawn.
    int SideWidth() const { return m_sideWidth; }
    const MenuMetrics& Metrics() const { return m_metrics; }
    // The menu font at the current DPI, made when first needed; items are
    // measured and drawn with it.
    HFONT Font();
    COLORREF Color(MenuColor role) const {
        return ColorOf(m_highContrast ? m_systemColors : m_colors, role);
    }
    // Under Windows' high contrast the menu draws in the system's colours,
    // without skin bitmaps or the side band's colour. Show asks Windows each
    // time; tests hand the choice in.
    void SetHighContrast(bool on);
    // The colours of the look without high contrast (DefaultMenuColors, DarkMenuColors).
    void SetColors(const MenuColorTable& colors) { m_colors = colors; }
    bool HighContrast() const { return m_highContrast; }
    const SkinMetrics& Skin() const { return m_skin; }
    // Texts and icons of items are kept by key: a command item's own key from
    // its item data (see ItemIds.h), else its id.
    const TString* ItemText(UINT key) const { return KeptText(key); }
    const TString* SubmenuText(HMENU submenu) const;
    // The key of the command item at `position` of `popup`; 0 for a submenu's
    // item or none.
    UINT KeyAt(HMENU popup, int position) const;
    // The icon drawn for a command or a submenu item.
    virtual HICON ItemIcon(UINT id) const;
    virtual HICON SubmenuIcon(HMENU submenu) const;

    // Draw icons at their own size instead of the menu's icon size.
    bool m_useIconSize = false;

protected:
    // The text kept for an item's key, or null; a derived menu may keep the
    // texts of some keys itself.
    virtual const TString* KeptText(UINT key) const;
    // The key of the item with id `id` and item data `data`: the key the data
    // carries, else the id; 0 for a submenu's item, whose "id" is its handle.
    UINT ItemKey(UINT id, ULONG_PTR data) const;
    // The key item data carries, whether tagged or in a screen-reader label
    // that took its place; 0 for none.
    UINT DataKey(ULONG_PTR data) const;
    // Size an icon is drawn at: the menu's icon size, or its own size with
    // m_useIconSize.
    SIZE IconDrawSize(HICON icon) const;
    // One solid fill with the DC's own brush, so no brush object is made.
    void FillColor(HDC dc, const RECT& rect, COLORREF color);
    // The memory DC that measures texts and holds skin pieces, made when first
    // needed (as is the font), so a menu never shown holds neither.
    HDC MemoryDc();

    // --- Item painting ----------------------------------------------------------
    // The band at the left of the item: the side piece, or two colours.
    void DrawSideBand(HDC dc, const RECT& item);
    // The background of the item right of the side band, as the style says:
    // a skin piece over it, or the colour under the working rectangle.
    void DrawItemBackground(HDC dc, const RECT& rect, const ItemPaintStyle& style);
    // A filled item's working rectangle: the background row or the fill colour.
    void DrawWorkingRect(HDC dc, const RECT& rect, const ItemPaintStyle& style);
    // The item's icon, if any, and the check icon when the item is checked.
    void DrawItemIcons(HDC dc, const RECT& rect, HICON icon, bool checked);
    void DrawItemText(HDC dc, const RECT& rect, const TString* text);

    // --- Skin painting ----------------------------------------------------------
    // The piece's top-left `from` pixels stretched over `to`.
    void StretchPiece(HDC dc, SkinPiece piece, const RECT& to, SIZE from);
    // A row's middle piece stretched between its two end pieces, which keep
    // their size but for the DPI scaling.
    void DrawRow(HDC dc, const RECT& rect, SkinRow row);
    // The pieces usable for this paint: none under high contrast.
    SkinAvailability UsableSkinPieces() const;
    bool HasPiece(SkinPiece piece) const { return static_cast<bool>(m_bitmaps[piece]); }
    // An item's size before its text is measured: the smallest an item with a
    // text is drawn.
    ItemSize PlainItemSize() const;

    UniqueWindow m_hwnd;
    bool m_hasWindow = false;
    UniqueMenu m_hMenu;
    HICON m_checkIcon = nullptr;
    std::map<UINT, TString> m_itemText;
    std::map<HMENU, TString> m_submenuText;
    // What screen readers are handed, per popup; the items point into it.
    struct AccessibleName;
    std::map<HMENU, std::vector<std::unique_ptr<AccessibleName>>> m_accessibleNames;
    // A command id, a submenu handle, or -1.
    INT_PTR m_selected = -1;
    MenuColorTable m_colors;
    bool m_highContrast = false;
    MenuColorTable m_systemColors{}; // read when high contrast is set
    std::map<UINT, UniqueIcon> m_itemIcon;
    std::map<HMENU, UniqueIcon> m_submenuIcon;
    UniqueMemoryDc m_memDC;
    SkinBitmaps m_bitmaps;
    SkinMetrics m_skin;
    int m_sideWidth = 0;
    MenuMetrics m_metrics;
    UniqueFont m_font;
};
