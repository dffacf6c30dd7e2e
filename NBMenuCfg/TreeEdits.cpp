#include "TreeEdits.h"

#include "TreeWalk.h"
#include "WxTree.h"

namespace {

// Freezes the tree unless it already is, and thaws it again if it froze it.
class FreezeOnce {
public:
    explicit FreezeOnce(wxWindow* window) : m_window(window), m_froze(!window->IsFrozen()) {
        if (m_froze)
            m_window->Freeze();
    }
    ~FreezeOnce() {
        if (m_froze)
            m_window->Thaw();
    }
    FreezeOnce(const FreezeOnce&) = delete;
    FreezeOnce& operator=(const FreezeOnce&) = delete;

private:
    wxWindow* m_window;
    bool m_froze;
};

// Subtrees deeper than this are taken apart from the bottom (see DeleteItem).
constexpr int kDeepSubtree = 64;

} // namespace

void DeleteItem(wxTreeCtrl& tree, const wxTreeItemId& item) {
    TakeApartDeepSubtree(tree, item);
    tree.Delete(item);
}

void TakeApartDeepSubtree(wxTreeCtrl& tree, const wxTreeItemId& item) {
    const SubmenusBelow<wxTreeItemId> submenus = FindSubmenusBelow(WxTree{tree}, item);
    if (submenus.depth > kDeepSubtree) {
        FreezeOnce freeze(&tree);
        for (const wxTreeItemId& submenu : submenus.bottomUp)
            tree.Delete(submenu);
    }
}
