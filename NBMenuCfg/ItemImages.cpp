/*
 * Turns the texts of tree entries into slots of one image list. ImageOf asks IconSlot, which
 * answers from the slots already known, posts a lookup to a disk worker or, failing that, searches
 * at once. While a lookup runs its key stands in m_asked and the entry shows a fallback; TakeFound
 * later adds the icon on the editor's thread and moves the key to m_slots. Setup must come first,
 * as it makes the list that the slots refer to. FillIconChooser stands apart and works on the
 * control it is given.
 */
#include "ItemImages.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>
#include <windows.h>
#include <shellapi.h>

#include "FileStrFnc.h"
#include "IconText.h"
#include "ItemIconLookup.h"
#include "Launch.h"

namespace {

wxIcon LoadIconFile(const TString& path, int width, int height) {
    wxIcon icon;
    if (!path.empty())
        icon.LoadFile(path, wxBITMAP_TYPE_ICO, width, height);
    return icon;
}

wxIcon ScaledIcon(const wxIcon& icon, int width, int height) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    wxIcon scaled;
    scaled.CopyFromBitmap(wxBitmap(image));
    return scaled;
}

// The toolkit's icon of a handle found by the rules, at the size asked; it
// takes the handle over. Made on the editor's thread only.
wxIcon ToolkitIcon(UniqueIcon handle, int width, int height) {
    wxIcon icon;
    if (handle)
        icon.CreateFromHICON(handle.release());
    // The rules may deliver the system's small or large form instead of the size asked, and the
    // image list needs images of its own size.
    if (icon.IsOk() && width > 0 && height > 0 &&
        (icon.GetWidth() != width || icon.GetHeight() != height))
        icon = ScaledIcon(icon, width, height);
    return icon;
}

} // namespace

// Constructor and destructor are defined here because the header only declares DiskWorkClient, and
// the unique_ptr needs the complete type to delete it.
ItemImages::ItemImages() = default;
ItemImages::~ItemImages() = default;

void ItemImages::Setup(int size, const TString& skin, WXHWND notify) {
    constexpr bool kWithMask = true;
    constexpr int kFirstCapacity = 128;
    m_list = std::make_unique<wxImageList>(size, size, kWithMask, kFirstCapacity);
    // Slots are positions in the list just replaced, so none of them may outlive it.
    m_slots.clear();
    m_asked.clear();
    // Without a window to notify there is no client, and IconSlot then does each lookup itself.
    m_work.reset(notify ? new DiskWorkClient(static_cast<HWND>(notify), kItemIconsFound) : nullptr);
    m_folder = m_list->Add(wxIcon("IDI_FOLDER", wxBITMAP_TYPE_ICO_RESOURCE, size, size));
    m_folderOpen = m_list->Add(wxIcon("IDI_FOLDER_OPEN", wxBITMAP_TYPE_ICO_RESOURCE, size, size));
    m_unknown = m_list->Add(wxIcon("IDI_UNKNOWN", wxBITMAP_TYPE_ICO_RESOURCE, size, size));
    if (skin.empty())
        return;
    wxLogNull quiet;
    const TString folder = L".\\skin\\" + skin + L"\\icons\\";
    struct SkinIcon {
        const wchar_t* file;
        int* index;
    } skinIcons[] = {
        {L"close.ico", &m_folder}, {L"open.ico", &m_folderOpen}, {L"unknown.ico", &m_unknown}};
    for (const SkinIcon& skinIcon : skinIcons) {
        const TString path = folder + skinIcon.file;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // A skin icon that fails to load leaves the index on the built-in image added above.
        wxIcon icon = LoadIconFile(path, size, size);
        if (icon.IsOk())
            *skinIcon.index = m_list->Add(icon);
    }
}

int ItemImages::ImageOf(const ItemTexts& texts, bool hasChildren) {
    if (!m_list)
        return -1;
    // Decided before any lookup, so a wildcard target shows no image even when the entry names an
    // icon.
    if (IsWildcardTarget(texts.target))
        return kNoImage;
    int width = 16, height = 16;
    if (!m_list->GetSize(0, width, height))
        width = height = 16;
    // Taking the smaller side for both keeps the request square, which IconSlot requires for
    // handing it to a worker.
    const int size = std::min(width, height);
    const bool ownIcon = !texts.icon.empty();
    // Entries that name the same icon text share its slot, so editing an entry
    // never changes another one's image and the list grows only with new texts.
    const int slot = IconSlot(ownIcon ? texts.icon : texts.target, ownIcon ? 0 : 1, size, size);
    if (slot != -1)
        return slot;
    switch (FallbackImageOf(hasChildren, texts)) {
    case FallbackImage::Folder:
        return m_folder;
    case FallbackImage::Unknown:
        return m_unknown;
    case FallbackImage::Separator:
    case FallbackImage::Title:
        return kNoImage;
    }
    return m_unknown;
}

wxIcon ItemImages::LoadItemIcon(const TString& text, int depth, int width, int height) {
    return ToolkitIcon(FindItemIconHandle(text, depth, width, height), width, height);
}

int ItemImages::IconSlot(const TString& text, int depth, int width, int height) {
    const TString key = std::to_wstring(depth) + L"|" + std::to_wstring(width) + L"x" +
                        std::to_wstring(height) + L"|" + text;
    auto known = m_slots.find(key);
    // A stored -1 is an answer too: that text was searched without result and is not searched
    // again.
    if (known != m_slots.end())
        return known->second;
    if (m_asked.count(key))
        return -1; // the fallback until the answer comes
    // The lookup looks at the disk: a worker does it, and the entry shows its
    // fallback image until then. Without workers it happens here.
    if (m_work && width == height &&
        m_work->Post(text, std::make_unique<ItemIconJob>(key, text, depth, width))) {
        // Noted only once the job has been accepted. A key noted without a job would wait for an
        // answer that never comes and keep the fallback for good.
        m_asked.insert(key);
        return -1;
    }
    const wxIcon icon = LoadItemIcon(text, depth, width, height);
    const int slot = icon.IsOk() ? m_list->Add(icon) : -1;
    m_slots.emplace(key, slot);
    return slot;
}

bool ItemImages::TakeFound() {
    if (!m_work)
        return false;
    bool added = false;
    for (std::unique_ptr<DiskJob>& done : m_work->TakeDone()) {
        // The cast holds because IconSlot is the only place that posts to this client, and it
        // posts nothing but ItemIconJob.
        auto& job = static_cast<ItemIconJob&>(*done);
        // A key no longer in m_asked was dropped by DropLookups in the meantime, so its late
        // answer is passed over.
        if (!m_asked.erase(job.key))
            continue;
        const wxIcon icon = ToolkitIcon(std::move(job.icon), job.size, job.size);
        const int slot = icon.IsOk() ? m_list->Add(icon) : -1;
        // Failures are stored as well, but do not count as added: those entries already show their
        // fallback.
        m_slots.emplace(job.key, slot);
        added = added || slot != -1;
    }
    return added;
}

void ItemImages::DropLookups() {
    if (m_work)
        m_work->DropAll();
    // Forgetting the keys also lets the same texts be asked again; slots already found stay valid.
    m_asked.clear();
}

wxIcon ItemImages::ExtractIconAt(const TString& file, int index, bool small) {
    HICON handle = nullptr;
    // The caller picks one form and the other pointer stays null, so exactly one handle at most
    // has to be taken over.
    ExtractIconExW(file.c_str(), index, small ? nullptr : &handle, small ? &handle : nullptr, 1);
    wxIcon icon;
    if (handle)
        icon.CreateFromHICON(handle); // takes the handle and its size
    return icon;
}

ChooserState FillIconChooser(wxBitmapComboBox& chooser, TString& lastFile,
                             const TString& iconField) {
    chooser.Freeze();
    const TString text = NormaliseIconField(iconField);
    const TString path = IconPathOf(text);
    // The file's icons are extracted again only for another path; a change of index alone just
    // moves the selection.
    if (path != lastFile) {
        lastFile = path;
        chooser.Clear();
        const UINT count = path.empty() ? 0 : ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0);
        std::vector<wxIcon> icons;
        for (UINT i = 0; i < count; ++i) {
            wxIcon icon = ItemImages::ExtractIconAt(path, static_cast<int>(i), true);
            // Entry numbers double as icon indexes, so the first failure ends the list rather than
            // leaving a gap.
            if (!icon.IsOk())
                break;
            icons.push_back(icon);
        }
        if (icons.size() > 1) {
            for (const wxIcon& icon : icons) {
                wxBitmap bitmap;
                bitmap.CopyFromIcon(icon);
                chooser.Append(wxEmptyString, bitmap);
            }
        }
    }
    // Stays at selection -1 with an empty field when the chooser has fewer than two entries.
    ChooserState state;
    const int count = static_cast<int>(chooser.GetCount());
    if (count < 2) {
        chooser.Disable();
    } else {
        chooser.Enable();
        state = ChooserSelection(text, count);
        chooser.SetSelection(state.selection);
    }
    chooser.Thaw();
    return state;
}
