/*
 * Draws, measures and labels the items of a popup menu, using texts and icons kept by item key or
 * submenu handle, because an owner-drawn item stores no string of its own. Messages sent to the
 * hidden window reach HiddenWindowProc, which finds the menu through LiveMenus and passes them to
 * its methods. Measuring and drawing share one font, one memory DC and one set of metrics, so
 * SetDpi has to run before the menu is tracked. Item data holds either a tagged key or a pointer
 * to a screen-reader label, and ItemKey turns both back into the key of the kept text.
 */
#include "OwnerDrawMenu.h"

#include <algorithm>
#include <oleacc.h>
#include <vector>

#include "ItemMetrics.h"
#include "MenuMnemonic.h"
#include "MonitorDpi.h"

const wchar_t* const COwnerDrawMenu::kWindowClass = L"Nimbar_Hidden_MenuWindowProcess_Class";

namespace {

// In characters, with the terminating null: MakeOwnerDrawn keeps at most the first 259 characters
// of an item's string.
constexpr int kTextBuffer = 260;
// Text is measured and drawn with the same flags, so both agree on mnemonic
// markers and on the line height.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER;

// Every live menu; the hidden window's handlers look up their menu here.
std::vector<COwnerDrawMenu*>& LiveMenus() {
    // Built on first use, which is inside a menu's constructor at the latest, so the vector
    // outlives even a menu with static storage. The pointers are not owned: the constructor adds
    // them and the destructor takes them out.
    static std::vector<COwnerDrawMenu*> menus;
    return menus;
}

// Gives null for a window whose menu is not listed. That happens while the constructor is still
// creating the window, and again once the destructor has taken the menu off the list, so every
// caller checks for it.
COwnerDrawMenu* FirstMenuOf(HWND wnd) {
    for (COwnerDrawMenu* menu : LiveMenus())
        if (menu->Window() == wnd)
            return menu;
    return nullptr;
}

// For a menu wParam is 0; a control would send its own id there. The answer 1 tells the system
// that the item was drawn.
LRESULT OnDrawItemMessage(HWND wnd, WPARAM wParam, LPARAM lParam) {
    auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (wParam != 0 || !dis || dis->CtlType != ODT_MENU)
        return 0;
    COwnerDrawMenu* menu = FirstMenuOf(wnd);
    if (!menu)
        return 0;
    menu->DrawItem(dis);
    return 1;
}

LRESULT OnMeasureItemMessage(HWND wnd, WPARAM wParam, LPARAM lParam) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (wParam != 0 || !mis || mis->CtlType != ODT_MENU)
        return 0;
    // By index: a menu may be created or destroyed while one measures.
    auto& menus = LiveMenus();
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus[i]->Window() == wnd)
            menus[i]->MeasureItem(mis);
    return 0;
}

LRESULT OnMenuSelectMessage(HWND wnd, WPARAM wParam, LPARAM lParam) {
    // The system announces a closed menu with all flag bits set and no menu handle. Passed on,
    // this would replace the last real selection in m_selected.
    if (HIWORD(wParam) == 0xFFFF && lParam == 0)
        return 0; // the menu closed
    if (COwnerDrawMenu* menu = FirstMenuOf(wnd)) {
        const HMENU container = reinterpret_cast<HMENU>(lParam);
        // The low word is a position when the item opens a submenu and a command id otherwise;
        // OnMenuSelect tells the two apart by MF_POPUP in the flags.
        menu->OnMenuSelect(container, LOWORD(wParam), HIWORD(wParam));
        // The submenu opens next, as the selection left it (filled, perhaps).
        if (HIWORD(wParam) & MF_POPUP)
            menu->LabelForScreenReaders(GetSubMenu(container, LOWORD(wParam)));
    }
    return 0;
}

// The high word tells which kind of menu is active, and only popups are handled, not the window
// menu. The answer 0 lets the system ignore the character and beep.
LRESULT OnMenuCharMessage(HWND wnd, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != MF_POPUP)
        return 0;
    if (COwnerDrawMenu* menu = FirstMenuOf(wnd))
        return menu->OnMenuChar(reinterpret_cast<HMENU>(lParam),
                                static_cast<wchar_t>(LOWORD(wParam)));
    return 0;
}

LRESULT OnWorkDoneMessage(HWND wnd, WPARAM, LPARAM) {
    if (COwnerDrawMenu* menu = FirstMenuOf(wnd))
        menu->OnWorkDone();
    return 0;
}

using MessageHandler = LRESULT (*)(HWND, WPARAM, LPARAM);

// Empty until the first hidden window gets WM_CREATE, then shared by the windows of all menus.
std::map<UINT, MessageHandler>& MessageTable() {
    static std::map<UINT, MessageHandler> table;
    return table;
}

LRESULT CALLBACK HiddenWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& table = MessageTable();
    auto it = table.find(message);
    // Messages that come before the first WM_CREATE, such as WM_NCCREATE, find no handler and go
    // to DefWindowProcW, whose answer lets the creation continue.
    if (it != table.end())
        return it->second(wnd, wParam, lParam);
    if (message == WM_CREATE) {
        // A second menu's window runs this again; emplace leaves entries that are already there as
        // they are.
        table.emplace(WM_DRAWITEM, &OnDrawItemMessage);
        table.emplace(WM_MEASUREITEM, &OnMeasureItemMessage);
        table.emplace(WM_MENUSELECT, &OnMenuSelectMessage);
        table.emplace(WM_MENUCHAR, &OnMenuCharMessage);
        table.emplace(WM_MENU_WORK_DONE, &OnWorkDoneMessage);
        return 0;
    }
    return DefWindowProcW(wnd, message, wParam, lParam);
}

// The drawing state of an item. Some systems report a disabled (not grayed)
// item without ODS_DISABLED; the menu's own item state settles it.
UINT ItemStateOf(const DRAWITEMSTRUCT* dis) {
    // Bits are only ever added to what the system reported. Each early return below keeps the
    // reported state, for separators (id 0) and for items that cannot be looked up.
    UINT state = dis->itemState;
    HMENU menu = reinterpret_cast<HMENU>(dis->hwndItem);
    if (dis->itemID == 0 || !menu || !IsMenu(menu))
        return state;
    // A local id is unique only within its popup, whose position it names;
    // asked by id, the system would search the submenus before it too.
    const bool local = IsLocalId(dis->itemID);
    // A local id is its position plus kLocalIdBase: kLocalIdBase + 3 asks for the item at position
    // 3. Other ids are looked up by command.
    const UINT at = local ? dis->itemID - kLocalIdBase : dis->itemID;
    // The position counts only if the item there still carries this id. After an insertion or
    // removal it could belong to a neighbour, whose state would then be drawn here.
    if (local && GetMenuItemID(menu, static_cast<int>(at)) != dis->itemID)
        return state;
    UINT menuState = GetMenuState(menu, at, local ? MF_BYPOSITION : MF_BYCOMMAND);
    if (menuState == static_cast<UINT>(-1))
        return state;
    // Grayed is tested first, so an item with both bits set is reported as grayed only.
    if (menuState & MF_GRAYED)
        state |= ODS_GRAYED;
    else if (menuState & MF_DISABLED)
        state |= ODS_DISABLED;
    return state;
}

} // namespace

// Run by each constructor, but the class is registered once per process. A class that exists
// already counts as success; after a real failure the flag stays false and the next menu tries
// again.
bool COwnerDrawMenu::RegisterWindowClass() {
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &HiddenWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // A system colour given in place of a brush must be raised by one, so that colour index 0 is
    // not taken for "no brush".
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

// The side width is kept unscaled, as MenuMetricsForDpi wants it for each new DPI. The window
// comes first, and the menu joins LiveMenus only once its metrics are set, so no handler can reach
// it half laid out.
COwnerDrawMenu::COwnerDrawMenu(HICON checkIcon, int sideWidth)
    : m_checkIcon(checkIcon), m_colors(DefaultMenuColors()), m_sideWidth(sideWidth) {
    RegisterWindowClass();
    // Style 0 leaves out WS_VISIBLE, so the window never appears. It is an ordinary top-level
    // window, which Show can bring to the foreground when it serves as the menu's owner.
    m_hwnd.reset(CreateWindowExW(0, kWindowClass, nullptr, 0, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    m_hasWindow = static_cast<bool>(m_hwnd);
    m_metrics.dpi = 0; // so that the first SetDpi lays the menu out
    SetDpi(SystemDpi());
    LiveMenus().push_back(this);
    m_hMenu.reset(CreatePopupMenu());
    if (m_hMenu) {
        MENUINFO info = {};
        info.cbSize = sizeof info;
        // Applies to this popup alone: submenus would need MIM_APPLYTOSUBMENUS as well.
        info.fMask = MIM_BACKGROUND;
        // A system colour brush: shared, never deleted.
        info.hbrBack = GetSysColorBrush(COLOR_WINDOW);
        SetMenuInfo(m_hMenu.get(), &info);
    }
}

// The menu leaves the list before anything is released, so a message that arrives during the
// teardown, including those sent while the window is destroyed, no longer finds it.
COwnerDrawMenu::~COwnerDrawMenu() {
    auto& menus = LiveMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    ClearItems();
    SetSkinBitmaps(SkinBitmaps());
    m_memDC.reset();
    m_hwnd.reset();
}

// --- Lookups -----------------------------------------------------------------

const TString* COwnerDrawMenu::KeptText(UINT key) const {
    // Looked up with find, because operator[] would add an empty text for an unknown key, and
    // ItemKey and InsertItem take a kept text as proof that the key is known.
    auto it = m_itemText.find(key);
    return it == m_itemText.end() ? nullptr : &it->second;
}

const TString* COwnerDrawMenu::SubmenuText(HMENU submenu) const {
    auto it = m_submenuText.find(submenu);
    return it == m_submenuText.end() ? nullptr : &it->second;
}

HICON COwnerDrawMenu::ItemIcon(UINT id) const {
    auto it = m_itemIcon.find(id);
    return it == m_itemIcon.end() ? nullptr : it->second.get();
}

HICON COwnerDrawMenu::SubmenuIcon(HMENU submenu) const {
    auto it = m_submenuIcon.find(submenu);
    return it == m_submenuIcon.end() ? nullptr : it->second.get();
}

// The item data points at `info`, and `info` points into `text`, so an object must stay where it
// is while an item refers to it. That is why these are held through unique_ptr and why `text` is
// not changed after labelling.
struct COwnerDrawMenu::AccessibleName {
    MSAAMENUINFO info; // first: readers look for its signature there
    TString text;
    UINT key = 0; // the key the item's data carried before (DataKey), or 0
};

// Item data comes in three forms: a tagged key, a pointer to a label, or 0 for an item that is
// known by its id alone. The tag is tested first, since a tagged key must not be followed as a
// pointer.
UINT COwnerDrawMenu::DataKey(ULONG_PTR data) const {
    if (const UINT key = KeyOfTaggedData(data))
        return key;
    // Other data is a screen-reader label of this menu's (LabelForScreenReaders
    // is the only other writer of item data), which keeps the key it replaced.
    return data ? reinterpret_cast<const AccessibleName*>(data)->key : 0;
}

// Finds the key for the kept text and icon: the one in the item data if there is one, otherwise
// the id itself. The result 0 means that the value is a submenu's handle, and callers then look in
// the submenu maps.
UINT COwnerDrawMenu::ItemKey(UINT id, ULONG_PTR data) const {
    if (const UINT key = DataKey(data))
        return key;
    // Ids travel in 16 bits: a larger one is a submenu's handle.
    if (id > kMaxItemId)
        return 0;
    // A handle that small is told from an id by the texts kept.
    if (!ItemText(id) && m_submenuText.count(MenuFromItemId(id)))
        return 0;
    return id;
}

// Gives 0 for a submenu and for a position that cannot be read, so a caller that also handles
// submenus has to ask GetSubMenu first.
UINT COwnerDrawMenu::KeyAt(HMENU popup, int position) const {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info) || info.hSubMenu)
        return 0;
    return ItemKey(info.wID, info.dwItemData);
}

// --- Tracking ------------------------------------------------------------------

bool COwnerDrawMenu::SetDpi(int dpi) {
    if (dpi <= 0)
        dpi = kBaseDpi;
    // The result tells whether anything changed. With the same DPI the metrics and the font stay,
    // so repeated calls cost nothing.
    if (dpi == m_metrics.dpi)
        return false;
    m_metrics = MenuMetricsForDpi(dpi, m_sideWidth);
    // The old font has the old size; Font makes the new one when it is next needed.
    m_font.reset();
    return true;
}

// Made on first use after a change of DPI. If creation fails nothing is kept, and the next call
// tries again. The menu owns the font, so callers must not delete it.
HFONT COwnerDrawMenu::Font() {
    if (!m_font) {
        const LOGFONTW font = MenuFontForDpi(m_metrics.dpi);
        m_font.reset(CreateFontIndirectW(&font));
    }
    return m_font.get();
}

// One DC serves both text measuring and skin bitmaps. Each user selects its object through a
// SelectGuard, so that nothing stays selected for the next one.
HDC COwnerDrawMenu::MemoryDc() {
    if (!m_memDC)
        m_memDC.reset(CreateCompatibleDC(nullptr));
    return m_memDC.get();
}

// Runs the menu until it closes. The DPI is taken from the monitor at the given point before
// tracking starts, since the system asks for item sizes while it tracks.
int COwnerDrawMenu::Show(int x, int y, HWND owner, UINT flags) {
    SetDpi(MonitorDpiAt(POINT{x, y}));
    // -1 is neither a command id nor a submenu handle, so the first typed character finds no item
    // selected.
    m_selected = -1;
    flags |= TPM_NOANIMATION;
    if (!owner || !IsWindow(owner)) {
        // Without a usable owner the hidden window takes the part, and the chosen id comes back as
        // the result, 0 if the menu was cancelled, instead of being posted as WM_COMMAND. With a
        // real owner and no TPM_RETURNCMD in the flags, the result only tells success or failure.
        flags |= TPM_NONOTIFY | TPM_RETURNCMD;
        owner = m_hwnd.get();
    }
    LabelForScreenReaders(m_hMenu.get());
    // High contrast may have been switched since the last menu.
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof contrast;
    // If the setting cannot be read, high contrast counts as off.
    SetHighContrast(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                    (contrast.dwFlags & HCF_HIGHCONTRASTON));
    AllowSetForegroundWindow(GetCurrentProcessId());
    // A popup whose owner is not in the foreground does not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    int result = TrackPopupMenuEx(m_hMenu.get(), flags, x, y, owner, nullptr);
    // The usual companion of the call to SetForegroundWindow: an empty message makes the owner's
    // thread switch tasks, without which the next menu may close as soon as it opens.
    PostMessageW(owner, WM_NULL, 0, 0);
    return result;
}

// Remembers the selection in the form OnMenuChar compares with: a submenu's handle or a command
// id. A disabled item leaves the earlier selection in place.
void COwnerDrawMenu::OnMenuSelect(HMENU menu, UINT item, UINT flags) {
    if (flags & (MF_GRAYED | MF_DISABLED))
        return;
    if (flags & MF_POPUP)
        m_selected = reinterpret_cast<INT_PTR>(GetSubMenu(menu, static_cast<int>(item)));
    else
        m_selected = static_cast<INT_PTR>(item);
}

// The system finds no mnemonics in owner-drawn items, so the typed character is compared with the
// kept texts. Every match is collected, because several items can share a letter and the choice
// then depends on the current selection and on Shift.
LRESULT COwnerDrawMenu::OnMenuChar(HMENU menu, wchar_t ch) {
    std::vector<MenuCharMatch> matches;
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info))
            continue;
        // A disabled item never takes part, so its letter stays free for the others.
        if (info.fState & (MFS_GRAYED | MFS_DISABLED))
            continue;
        const TString* text;
        INT_PTR key;
        if (info.hSubMenu) {
            key = reinterpret_cast<INT_PTR>(info.hSubMenu);
            text = SubmenuText(info.hSubMenu);
        } else {
            // The raw id, not the result of ItemKey: OnMenuSelect stores what the system sends,
            // and the two must be equal for the current item to be recognised.
            key = static_cast<INT_PTR>(info.wID); // as the selection holds it
            text = ItemText(ItemKey(info.wID, info.dwItemData));
        }
        if (text && MnemonicMatches(*text, ch))
            matches.push_back({pos, key});
    }
    // The sign bit is set while the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    return MenuCharResult(DecideMenuChar(matches, m_selected, shift));
}

// --- Measuring -------------------------------------------------------------------

ItemSize COwnerDrawMenu::PlainItemSize() const {
    return BaseItemSize(HasPiece(SkinPiece::Background), m_skin.Row(SkinRow::Background).height,
                        m_metrics);
}

// Works out the size in steps, writing the plain item's size before the text is looked at, so that
// each later early return leaves usable numbers in `mis`.
int COwnerDrawMenu::MeasureItem(MEASUREITEMSTRUCT* mis) {
    if (!mis)
        return 1;
    auto apply = [mis](const ItemSize& size) {
        mis->itemWidth = size.width;
        mis->itemHeight = size.height;
        return size.result;
    };
    // Separators are inserted with id 0, which is how they are known here.
    if (mis->itemID == 0)
        return apply(SeparatorSize(m_metrics));
    ItemSize base = PlainItemSize();
    apply(base);

    const UINT key = ItemKey(mis->itemID, mis->itemData);
    const TString* text = key ? ItemText(key) : nullptr;
    // An item that opens a submenu carries the submenu's handle as its id. IsMenu is asked first,
    // so that an ordinary id without a text is not looked up as a handle.
    if (!text && IsMenu(MenuFromItemId(mis->itemID)))
        text = SubmenuText(MenuFromItemId(mis->itemID));
    if (!text || text->empty())
        return 0;
    if (*text == kHiddenOpenItemText)
        return apply(HiddenItemSize(base));

    // Measured in the menu font, the way DrawItem draws it, in the menu's own
    // memory DC (compatible with the screen) rather than one made per item.
    HDC memory = MemoryDc();
    if (!memory)
        return static_cast<int>(base.width);
    SelectGuard font(memory, Font());
    RECT bounds = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only widens `bounds` to fit the text. Starting from an empty
    // rectangle, its right and bottom edges become the text's width and height.
    if (!DrawTextW(memory, text->c_str(), static_cast<int>(text->size()), &bounds,
                   kTextFormat | DT_CALCRECT))
        return static_cast<int>(base.width);
    SIZE extent = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    return apply(TextItemSize(base, extent, m_metrics));
}

// --- Painting --------------------------------------------------------------------

void COwnerDrawMenu::FillColor(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The stock DC brush takes any colour without a brush being created and deleted for each
    // rectangle. The old colour is put back because the DC belongs to the caller.
    const COLORREF old = SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, old);
}

// The standard icon size for the DPI, or the icon's own size when m_useIconSize is set and the
// icon can be read.
SIZE COwnerDrawMenu::IconDrawSize(HICON icon) const {
    SIZE size = {m_metrics.iconSize, m_metrics.iconSize};
    if (!m_useIconSize || !icon)
        return size;
    ICONINFO info = {};
    if (GetIconInfo(icon, &info)) {
        // The call made copies of the icon's bitmaps for the caller.
        const UniqueBitmap mask(info.hbmMask), colour(info.hbmColor);
        // An icon's hotspot is its centre, so twice the hotspot is the size: a 32 x 32 icon
        // reports 16 and 16.
        size.cx = static_cast<LONG>(info.xHotspot * 2);
        size.cy = static_cast<LONG>(info.yHotspot * 2);
    }
    return size;
}

// The colours are read again each time this is called with `on`, so a switch from one contrast
// theme to another is picked up by the next Show.
void COwnerDrawMenu::SetHighContrast(bool on) {
    m_highContrast = on;
    if (on)
        m_systemColors =
            HighContrastMenuColors([](int index) -> COLORREF { return GetSysColor(index); });
}

SkinAvailability COwnerDrawMenu::UsableSkinPieces() const {
    SkinAvailability skin;
    if (m_highContrast)
        return skin; // no bitmap: the system's colours only
    skin.separator = HasPiece(SkinPiece::Separator);
    // A title bitmap without a used width has nothing to stretch, so the title is then painted as
    // if the skin had none.
    skin.title = HasPiece(SkinPiece::Title) && m_skin.titleWidth > 0;
    skin.selection = HasPiece(SkinPiece::Selection);
    skin.background = HasPiece(SkinPiece::Background);
    return skin;
}

// Paints from back to front: side band, background, icons, text. The result tells whether the item
// has an icon of its own; a check mark does not count.
bool COwnerDrawMenu::DrawItem(const DRAWITEMSTRUCT* dis) {
    // An item without height has nothing to paint.
    if (!dis || dis->rcItem.top == dis->rcItem.bottom)
        return false;
    HDC dc = dis->hDC;
    // Text would otherwise be drawn on a box of the DC's background colour, covering the skin or
    // the selection.
    SetBkMode(dc, TRANSPARENT);
    // The font the item was measured with.
    SelectGuard font(dc, Font());

    // Side band, then everything else right of it.
    DrawSideBand(dc, dis->rcItem);
    RECT rect = dis->rcItem;
    rect.left += m_metrics.sideWidth;

    // Background: a skin piece over the item, or the working rectangle filled
    // or covered by the background row; the text colour before the latter, which
    // a monochrome piece is drawn in.
    const PaintedKind kind = ClassifyPaintedItem(dis->itemID, ItemStateOf(dis));
    const ItemPaintStyle style = ChooseItemPaintStyle(kind, UsableSkinPieces());
    DrawItemBackground(dc, rect, style);
    SetTextColor(dc, Color(style.text));
    // Only the Fill style has a working rectangle; with the other sources the skin piece already
    // covers the item.
    if (style.source == BackgroundSource::Fill)
        DrawWorkingRect(dc, rect, style);
    if (kind == PaintedKind::Separator)
        return false;

    const UINT key = ItemKey(dis->itemID, dis->itemData);
    // Without a key, the id is a submenu's handle, and the icon and the text both come from the
    // submenu maps.
    const HMENU submenuHandle = key ? nullptr : MenuFromItemId(dis->itemID);
    HICON icon = key ? ItemIcon(key) : SubmenuIcon(submenuHandle);
    DrawItemIcons(dc, rect, icon, (dis->itemState & ODS_CHECKED) != 0);
    DrawItemText(dc, rect, key ? ItemText(key) : SubmenuText(submenuHandle));
    return icon != nullptr;
}

void COwnerDrawMenu::DrawSideBand(HDC dc, const RECT& item) {
    const MenuMetrics& m = m_metrics;
    if (m.sideWidth <= 0)
        return;
    if (HasPiece(SkinPiece::Side) && !m_highContrast) {
        // The piece's top-left side-width x 22 pixels, scaled.
        StretchPiece(dc, SkinPiece::Side,
                     {item.left, item.top, item.left + m.sideWidth, item.top + m.itemHeight},
                     {m_sideWidth, kItemHeight});
        return;
    }
    // The right half takes the odd pixel: a band 5 wide is split into 2 in the band's colour and 3
    // in the background's.
    const int half = m.sideWidth / 2;
    FillColor(dc, {item.left, item.top, item.left + half, item.bottom}, Color(MenuColor::SideBand));
    FillColor(dc, {item.left + half, item.top, item.left + m.sideWidth, item.bottom},
              Color(MenuColor::Background));
}

// For Fill this paints at most the underlay; the fill itself follows in DrawWorkingRect, after
// DrawItem has set the text colour.
void COwnerDrawMenu::DrawItemBackground(HDC dc, const RECT& rect, const ItemPaintStyle& style) {
    switch (style.source) {
    case BackgroundSource::SeparatorBitmap:
        DrawRow(dc, rect, SkinRow::Separator);
        break;
    case BackgroundSource::TitleBitmap:
        // The used width and 22 rows of the piece, stretched over the item.
        if (m_skin.titleWidth > 0)
            StretchPiece(dc, SkinPiece::Title, rect, {m_skin.titleWidth, kItemHeight});
        break;
    case BackgroundSource::SelectionBitmap:
        DrawRow(dc, rect, SkinRow::Selection);
        break;
    case BackgroundSource::Fill:
        if (style.underlay)
            FillColor(dc, rect, Color(style.underlayColor));
        break;
    }
}

// The rectangle can be smaller than the item, so an underlay painted before may stay visible
// around it.
void COwnerDrawMenu::DrawWorkingRect(HDC dc, const RECT& rect, const ItemPaintStyle& style) {
    const RECT work = WorkingRect(rect, style, m_metrics.line, m_metrics.separatorLineTop);
    if (HasPiece(SkinPiece::Background) && !m_highContrast)
        DrawRow(dc, work, SkinRow::Background);
    else
        FillColor(dc, work, Color(style.fill));
}

void COwnerDrawMenu::DrawItemIcons(HDC dc, const RECT& rect, HICON icon, bool checked) {
    const MenuMetrics& m = m_metrics;
    // Also used without an icon: CheckIconCentre gets this width in either case.
    SIZE iconSize = {m.iconSize, m.iconSize};
    if (icon) {
        iconSize = IconDrawSize(icon);
        POINT at = IconOrigin(rect.left, rect.top, iconSize, m);
        DrawIconEx(dc, at.x, at.y, icon, iconSize.cx, iconSize.cy, 0, nullptr, DI_NORMAL);
    }
    if (checked && m_checkIcon) {
        SIZE checkSize = IconDrawSize(m_checkIcon);
        int centre = CheckIconCentre(rect.left, icon != nullptr, iconSize.cx, m);
        // IconOrigin counts from a left edge, as the call for the item's icon shows with
        // rect.left. The wanted centre is therefore moved left by m.iconCentre first.
        POINT at = IconOrigin(centre - m.iconCentre, rect.top, checkSize, m);
        DrawIconEx(dc, at.x, at.y, m_checkIcon, checkSize.cx, checkSize.cy, 0, nullptr, DI_NORMAL);
    }
}

// Only the left edge is moved: DT_VCENTER needs the item's full height to centre the line.
void COwnerDrawMenu::DrawItemText(HDC dc, const RECT& rect, const TString* text) {
    if (!text || text->empty())
        return;
    RECT textRect = rect;
    textRect.left = rect.left + m_metrics.textIndent;
    DrawTextW(dc, text->c_str(), static_cast<int>(text->size()), &textRect, kTextFormat);
}

// --- Skin painting ---------------------------------------------------------------

void COwnerDrawMenu::StretchPiece(HDC dc, SkinPiece piece, const RECT& to, SIZE from) {
    // Stretches the top-left `from` pixels of a piece over `to`. A missing bitmap or DC leaves the
    // target as it was.
    HBITMAP bitmap = m_bitmaps[piece].get();
    HDC memory = bitmap ? MemoryDc() : nullptr;
    if (!memory)
        return;
    // GDI allows a bitmap in only one DC at a time and cannot delete it while it is selected, so
    // the guard takes it out again before SetSkinBitmaps may replace it.
    SelectGuard select(memory, bitmap);
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory, 0, 0, from.cx,
               from.cy, SRCCOPY);
}

// Draws a row in three parts: the middle piece stretched between the ends, then the ends at their
// own scaled size. An end that is missing or has no width counts as 0, and the middle reaches to
// that edge.
void COwnerDrawMenu::DrawRow(HDC dc, const RECT& rect, SkinRow row) {
    const SkinRowMetrics& sizes = m_skin.Row(row);
    const SkinPiece middle = RowPiece(row, SkinEnd::Middle);
    const SkinPiece left = RowPiece(row, SkinEnd::Left);
    const SkinPiece right = RowPiece(row, SkinEnd::Right);
    // The middle piece is required: without it the end pieces are not drawn either.
    if (!HasPiece(middle) || sizes.width <= 0 || sizes.height <= 0)
        return;
    const int dpi = m_metrics.dpi;
    const int leftShown =
        sizes.leftWidth > 0 && HasPiece(left) ? ScaleToDpi(sizes.leftWidth, dpi) : 0;
    const int rightShown =
        sizes.rightWidth > 0 && HasPiece(right) ? ScaleToDpi(sizes.rightWidth, dpi) : 0;
    StretchPiece(dc, middle,
                 {rect.left + leftShown, rect.top, rect.right - rightShown, rect.bottom},
                 {sizes.width, sizes.height});
    // End pieces keep their own size, scaled to the DPI: no more rows than the
    // piece has, and never below the item.
    auto copyEnd = [&](SkinPiece piece, int pieceWidth, int x, int shownWidth) {
        const int rows = PieceSizeOf(m_bitmaps[piece].get()).height;
        // At one and a half times kBaseDpi, a piece of 30 rows would show 45. An item 33 high cuts
        // that to 33, which stand for 33 / 1.5 = 22 rows of the piece, so the end is cut off at
        // the bottom and not squeezed.
        const int shownRows = std::min<int>(ScaleToDpi(rows, dpi), rect.bottom - rect.top);
        if (shownRows <= 0)
            return;
        // The rows of the piece that the shown rows stand for.
        const int sourceRows = std::min(rows, MulDiv(shownRows, kBaseDpi, dpi));
        StretchPiece(dc, piece, {x, rect.top, x + shownWidth, rect.top + shownRows},
                     {pieceWidth, sourceRows});
    };
    if (leftShown > 0)
        copyEnd(left, sizes.leftWidth, rect.left, leftShown);
    if (rightShown > 0)
        copyEnd(right, sizes.rightWidth, rect.right - rightShown, rightShown);
}

// Takes over the bitmaps and releases the ones held before. The metrics are derived again right
// away, because the drawing code uses them as source sizes for these very bitmaps. An empty set
// removes the skin.
void COwnerDrawMenu::SetSkinBitmaps(SkinBitmaps skin) {
    m_bitmaps = std::move(skin);
    SkinPieceSizes sizes;
    for (size_t i = 0; i < kSkinPieceCount; ++i)
        sizes[i] = PieceSizeOf(m_bitmaps[i].get());
    m_skin = DeriveSkinMetrics(sizes);
}

// --- Item registry ---------------------------------------------------------------

void COwnerDrawMenu::InsertItem(UINT id, const TString& text, int position, HICON icon) {
    // The icon belongs to the menu from here on, for a new item and for a known one alike. A null
    // icon leaves the one already kept.
    if (icon)
        SetItemIcon(id, icon);
    auto it = m_itemText.find(id);
    if (it != m_itemText.end()) {
        // A known id is updated where it stands: `position` is not used, and no second item is
        // made.
        it->second = text;
        UINT state = GetMenuState(m_hMenu.get(), id, MF_BYCOMMAND);
        // The low byte holds the item's flags, such as checked and grayed, which ModifyMenuW would
        // otherwise reset. If the item is not found, no flags are kept.
        UINT keep = state == static_cast<UINT>(-1) ? 0 : (state & 0xFF);
        ModifyMenuW(m_hMenu.get(), id, MF_BYCOMMAND | keep | MF_OWNERDRAW, id, nullptr);
        return;
    }
    // The text is kept before the item goes into the menu. A position of -1 becomes the largest
    // UINT, which InsertMenuW takes as "at the end".
    m_itemText[id] = text;
    InsertMenuW(m_hMenu.get(), static_cast<UINT>(position), MF_BYPOSITION | MF_OWNERDRAW, id,
                nullptr);
}

void COwnerDrawMenu::InsertSubmenu(HMENU submenu, const TString& text, int position, HICON icon) {
    // A submenu can be inserted only once. A second call changes neither its text nor its place;
    // SetSubmenuText does the former.
    if (m_submenuText.count(submenu)) {
        // The icon was handed over to the menu; it is not needed.
        UniqueIcon unneeded(icon);
        return;
    }
    if (icon)
        SetSubmenuIcon(submenu, icon);
    m_submenuText[submenu] = text;
    // Items that the submenu already holds as plain strings are taken over too, with everything
    // below them.
    MakeOwnerDrawn(submenu);
    InsertMenuW(m_hMenu.get(), static_cast<UINT>(position), MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP,
                reinterpret_cast<UINT_PTR>(submenu), nullptr);
}

// Without `menu` the separator goes into this object's own popup. Its id is 0, by which
// MeasureItem knows it.
void COwnerDrawMenu::InsertSeparator(int position, HMENU menu) {
    InsertMenuW(menu ? menu : m_hMenu.get(), static_cast<UINT>(position),
                MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW, 0, nullptr);
}

bool COwnerDrawMenu::SetItemText(UINT id, const TString& text) {
    // The text is this menu's own, wherever it is kept.
    auto* kept = const_cast<TString*>(KeptText(id));
    if (!kept)
        return false;
    *kept = text;
    return true;
}

bool COwnerDrawMenu::SetSubmenuText(HMENU submenu, const TString& text) {
    auto it = m_submenuText.find(submenu);
    // An unknown submenu is refused, not added: only InsertSubmenu and MakeOwnerDrawn make
    // entries.
    if (it == m_submenuText.end())
        return false;
    it->second = text;
    return true;
}

bool COwnerDrawMenu::SetTextAt(int position, const TString& text) {
    HMENU menu = m_hMenu.get();
    if (position < 0 || position >= GetMenuItemCount(menu))
        return false;
    // Submenus are asked for first, since their texts are kept by handle and KeyAt gives 0 for
    // them.
    if (HMENU submenu = GetSubMenu(menu, position))
        return SetSubmenuText(submenu, text);
    return SetItemText(KeyAt(menu, position), text);
}

// Takes over the icon and releases the one kept before. A null icon just removes it, and the
// result is then false.
bool COwnerDrawMenu::SetItemIcon(UINT id, HICON icon) {
    m_itemIcon.erase(id);
    if (!icon)
        return false;
    m_itemIcon[id].reset(icon);
    return true;
}

bool COwnerDrawMenu::SetSubmenuIcon(HMENU submenu, HICON icon) {
    m_submenuIcon.erase(submenu);
    if (!icon)
        return false;
    m_submenuIcon[submenu].reset(icon);
    return true;
}

bool COwnerDrawMenu::SetIconAt(int position, HICON icon) {
    HMENU menu = m_hMenu.get();
    if (position < 0 || position >= GetMenuItemCount(menu))
        return false;
    if (HMENU submenu = GetSubMenu(menu, position))
        return SetSubmenuIcon(submenu, icon);
    const UINT key = KeyAt(menu, position);
    // Key 0 stands for a separator or an item that could not be read, and -1 is no id either. An
    // icon kept under one of them would belong to no item.
    if (key == 0 || key == static_cast<UINT>(-1))
        return false;
    return SetItemIcon(key, icon);
}

// Takes over a menu made of plain strings, with its submenus at every depth. Each string is read
// before ModifyMenuW runs, because an owner-drawn item no longer has one. An id that occurs more
// than once keeps the text read last.
void COwnerDrawMenu::MakeOwnerDrawn(HMENU menu) {
    int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        wchar_t buffer[kTextBuffer] = {};
        GetMenuStringW(menu, static_cast<UINT>(pos), buffer, kTextBuffer, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
        if (state == static_cast<UINT>(-1))
            continue;
        if (HMENU submenu = GetSubMenu(menu, pos)) {
            m_submenuText[submenu] = buffer;
            MakeOwnerDrawn(submenu);
            // For a submenu the high byte of the state is its number of items and must not be
            // taken for flags: a disabled submenu of five items gives 0x0512, of which 0x12 is
            // kept.
            ModifyMenuW(menu, static_cast<UINT>(pos),
                        MF_BYPOSITION | (state & 0xFF) | MF_OWNERDRAW | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(submenu), nullptr);
        } else if (state & MF_SEPARATOR) {
            // Stays a separator, so it can never be chosen.
            ModifyMenuW(menu, static_cast<UINT>(pos), MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW,
                        0, nullptr);
        } else {
            UINT id = GetMenuItemID(menu, pos);
            m_itemText[id] = buffer;
            ModifyMenuW(menu, static_cast<UINT>(pos), MF_BYPOSITION | (state & 0xFF) | MF_OWNERDRAW,
                        id, nullptr);
        }
    }
}

// Moves the items into a new popup in the same order. The texts and icons stay in their maps,
// since keys and submenu handles do not change, but the popup's own handle does. If no new popup
// can be made, the old one stays untouched.
bool COwnerDrawMenu::RecreateOwnerDrawn() {
    HMENU old = m_hMenu.get();
    if (!old)
        return false;
    UniqueMenu fresh(CreatePopupMenu());
    if (!fresh)
        return false;
    struct Entry {
        bool separator;
        bool checked;
        UINT id;
        HMENU submenu;
        ULONG_PTR data; // the item's key, tagged, or 0
    };
    // All items are read before the old popup is changed, because removing the submenus shifts the
    // positions.
    std::vector<Entry> entries;
    int count = GetMenuItemCount(old);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoW(old, static_cast<UINT>(pos), TRUE, &info))
            continue;
        // A label's pointer is turned back into its key here. The labels belong to the old popup
        // and are released after it is gone, so the new items must not point at them.
        entries.push_back({(info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_CHECKED) != 0,
                           info.wID, info.hSubMenu, ItemDataOfKey(DataKey(info.dwItemData))});
    }
    // Detach the submenus first so that destroying the old popup leaves them alone.
    for (int pos = count - 1; pos >= 0; --pos)
        if (GetSubMenu(old, pos))
            RemoveMenu(old, static_cast<UINT>(pos), MF_BYPOSITION);
    for (const Entry& e : entries) {
        UINT flags = MF_BYPOSITION | MF_OWNERDRAW | (e.checked ? MF_CHECKED : 0);
        if (e.separator)
            InsertMenuW(fresh.get(), static_cast<UINT>(-1), flags | MF_SEPARATOR, 0, nullptr);
        else if (e.submenu)
            InsertMenuW(fresh.get(), static_cast<UINT>(-1), flags | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(e.submenu), nullptr);
        else
            InsertMenuW(fresh.get(), static_cast<UINT>(-1), flags, e.id,
                        reinterpret_cast<const wchar_t*>(e.data));
    }
    // Only now is the old popup destroyed, and its handle is no longer valid for anyone who kept
    // it.
    m_hMenu = std::move(fresh);
    return true;
}

// Gives each item with a kept text an MSAA label, since a screen reader finds no string in an
// owner-drawn item. Run again each time a popup is about to open, so that changed texts and new
// items are included.
void COwnerDrawMenu::LabelForScreenReaders(HMENU popup) {
    if (!popup || !IsMenu(popup))
        return;
    // The new labels are gathered apart from the old ones, which must live until the items stop
    // pointing at them and until their keys have been read.
    std::vector<std::unique_ptr<AccessibleName>> names;
    const int count = GetMenuItemCount(popup);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &info) ||
            (info.fType & MFT_SEPARATOR))
            continue;
        const TString* text = info.hSubMenu ? SubmenuText(info.hSubMenu)
                                            : ItemText(ItemKey(info.wID, info.dwItemData));
        if (!text)
            continue;
        auto name = std::make_unique<AccessibleName>();
        name->text = *text;
        // Carried from label to label, so an item keeps its key however often its popup is opened.
        name->key = DataKey(info.dwItemData);
        name->info.dwMSAASignature = static_cast<DWORD>(MSAA_MENU_SIG);
        // The length is without the terminating null.
        name->info.cchWText = static_cast<DWORD>(name->text.size());
        name->info.pszWText = &name->text[0];
        MENUITEMINFOW data = {};
        data.cbSize = sizeof data;
        data.fMask = MIIM_DATA;
        // `info` is the first member, so this address is also that of the whole AccessibleName,
        // which DataKey relies on when it casts back.
        data.dwItemData = reinterpret_cast<ULONG_PTR>(&name->info);
        if (SetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &data))
            names.push_back(std::move(name));
    }
    // The items point at the new names now; the old ones can go, and so can
    // those of popups destroyed since (a recreated popup, discarded folder
    // submenus), which would otherwise pile up for as long as the menu lives.
    m_accessibleNames[popup] = std::move(names);
    // erase returns the next entry, so the loop moves on only when the current one stays.
    for (auto it = m_accessibleNames.begin(); it != m_accessibleNames.end();)
        it = IsMenu(it->first) ? std::next(it) : m_accessibleNames.erase(it);
}

// Leaves the object without a menu until ResetItems makes one. Destroying the popup also destroys
// the submenus attached to it.
void COwnerDrawMenu::ClearItems() {
    m_itemText.clear();
    m_submenuText.clear();
    m_itemIcon.clear();
    m_submenuIcon.clear();
    m_hMenu.reset();
    // Last, because the items of the menu point at these labels for as long as it exists.
    m_accessibleNames.clear();
}

// Starts over with an empty popup under a new handle. Skin, font and metrics are kept.
void COwnerDrawMenu::ResetItems() {
    ClearItems();
    m_hMenu.reset(CreatePopupMenu());
}
