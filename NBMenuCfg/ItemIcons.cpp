// The tree's images: the fixed images and the skin's replacements, the icon
// found for an entry's icon text or target, and the chooser of one icon out of
// a file that holds several.
#include "NBMenuCfgDialog.h"

#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/iconloc.h>
#include <wx/log.h>
#include <wx/mimetype.h>
#include <windows.h>
#include <shellapi.h>

#include "EditorSettings.h"
#include "FileStrFnc.h"
#include "IconText.h"
#include "Launch.h"

namespace {

// How often one lookup may expand environment variables again: a variable
// that names itself would otherwise expand forever.
constexpr int kMaxExpansions = 4;

wxIcon LoadIconFile(const TString& path, int width, int height) {
    wxIcon icon;
    if (!path.empty())
        icon.LoadFile(path, wxBITMAP_TYPE_ICO, width, height);
    return icon;
}

TString ExplorerPath() {
    wchar_t folder[MAX_PATH] = {};
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means that folder was not filled.
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"explorer.exe";
    return TString(folder) + L"\\explorer.exe";
}

// The detour through wxImage is needed because only that class can rescale; the result is a new
// icon and the one passed in stays as it is.
wxIcon ScaledIcon(const wxIcon& icon, int width, int height) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    wxIcon scaled;
    scaled.CopyFromBitmap(wxBitmap(image));
    return scaled;
}

// The icon the system's file types give a file: the type's own icon, else the
// icon of the program that opens it.
wxIcon FileTypeIcon(const TString& path, const wxString& extension, int width, int height) {
    // The manager hands over a new object that the caller must delete, hence the unique_ptr; it is
    // null for an extension without a registered type.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    if (!type)
        return wxIcon();
    wxIconLocation location;
    if (type->GetIcon(&location) && location.IsOk()) {
        // A registered location may name a file that gives no icon. That is not the end of the
        // search: the program of the open command is tried next.
        wxIcon icon(location);
        if (icon.IsOk())
            return icon;
    }
    wxString command;
    if (!type->GetOpenCommand(&command, wxFileType::MessageParameters(path)))
        return wxIcon();
    TString program, arguments;
    SplitCommandLine(command.ToStdWstring(), program, arguments);
    return LoadIconFile(program, width, height);
}

} // namespace

void NBMenuCfgDialog::SetupImages() {
    // The images are made at the small icon size of the window's monitor (16
    // pixels at 100 %, 32 at 200 %), so icons are loaded at the size they show.
    const int size = FromDIP(16);
    m_imageList = std::make_unique<wxImageList>(size, size, true, 128);
    SetIcon(wxIcon("IDI_APP_MAIN", wxBITMAP_TYPE_ICO_RESOURCE));
    m_TreeMenu->SetImageList(m_imageList.get());
    m_imgFolder = m_imageList->Add(wxIcon("IDI_FOLDER", wxBITMAP_TYPE_ICO_RESOURCE, size, size));
    m_imgFolderOpen =
        m_imageList->Add(wxIcon("IDI_FOLDER_OPEN", wxBITMAP_TYPE_ICO_RESOURCE, size, size));
    m_imgUnknown = m_imageList->Add(wxIcon("IDI_UNKNOWN", wxBITMAP_TYPE_ICO_RESOURCE, size, size));

    const TString skin = SkinNameFrom(GetSettings());
    if (skin.empty())
        return;
    // Silences the toolkit's log messages until the function returns, so a skin icon that fails to
    // load shows no message.
    wxLogNull quiet;
    const TString folder = L".\\skin\\" + skin + L"\\icons\\";
    // Each file name is paired with the address of the member holding its slot, so the loop below
    // can redirect that member.
    struct SkinIcon {
        const wchar_t* file;
        int* index;
    } skinIcons[] = {{L"close.ico", &m_imgFolder},
                     {L"open.ico", &m_imgFolderOpen},
                     {L"unknown.ico", &m_imgUnknown}};
    for (const SkinIcon& skinIcon : skinIcons) {
        const TString path = folder + skinIcon.file;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // The skin's icon is added as a further image and the index moved to it only when loading
        // worked. A missing or unreadable file therefore leaves the built-in image in use.
        wxIcon icon = LoadIconFile(path, size, size);
        if (icon.IsOk())
            *skinIcon.index = m_imageList->Add(icon);
    }
}

wxIcon NBMenuCfgDialog::LoadItemIcon(const TString& text, int depth, int width, int height) {
    // Lives through the whole search, including the calls FindItemIcon makes to itself, since
    // failed attempts are normal there.
    wxLogNull quiet;
    return FindItemIcon(text, depth, width, height, kMaxExpansions);
}

// Remembers the outcome per text, depth and size, failures included: a text without an icon is
// stored as -1 and not searched for again. Depth 1 and "a.exe" at 16 x 16 give the key
// "1|16x16|a.exe".
int NBMenuCfgDialog::ItemIconSlot(const TString& text, int depth, int width, int height) {
    const TString key = std::to_wstring(depth) + L"|" + std::to_wstring(width) + L"x" +
                        std::to_wstring(height) + L"|" + text;
    auto known = m_iconSlots.find(key);
    if (known != m_iconSlots.end())
        return known->second;
    const wxIcon icon = LoadItemIcon(text, depth, width, height);
    const int slot = icon.IsOk() ? m_imageList->Add(icon) : -1;
    m_iconSlots.emplace(key, slot);
    return slot;
}

// Tries the rules in order and returns the first valid icon. Rule 4 calls back with one expansion
// less and rule 6 with one depth less, and neither counter is ever raised, so the recursion ends
// even for a variable that names itself.
wxIcon NBMenuCfgDialog::FindItemIcon(const TString& text, int depth, int width, int height,
                                     int expansions) {
    if (text.empty())
        return wxIcon();
    // 1. An icon file, or the first icon of a program or library.
    wxIcon icon = LoadIconFile(text, width, height);
    if (icon.IsOk())
        return icon;

    // 2. A file with an icon index.
    const size_t comma = FindIndexComma(text);
    int index = 0;
    // Index 0 is left out, so a text such as "app.exe,0" goes on to the later rules.
    if (comma != TString::npos && ParseIconIndex(text, comma, index) && index > 0) {
        // ExtractIconExW offers just the system's small and large forms, not a free size. Only 16
        // x 16 asks for the small one; any other size takes the large one and is scaled below if
        // it differs.
        const bool small = width == 16 && height == 16;
        icon = ExtractIconAt(Trim(text.substr(0, comma)), index, small);
        if (icon.IsOk()) {
            if (width > 0 && height > 0 && (icon.GetWidth() != width || icon.GetHeight() != height))
                icon = ScaledIcon(icon, width, height);
            if (icon.IsOk())
                return icon;
        }
    }

    // 3. An existing folder or file.
    const wxFileName name(text, wxPATH_NATIVE);
    // Windows reads a bare "C:" as the current folder of that drive, so without this test it would
    // pass for an existing folder and get the folder icon.
    const bool onlyDrive = name.GetDirCount() == 0 && name.GetName().empty() &&
                           name.GetExt().empty() && !name.IsAbsolute();
    if (!onlyDrive) {
        const DWORD attributes = GetFileAttributesW(text.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                icon = LoadIconFile(ExplorerPath(), width, height);
            else if (!name.GetExt().empty())
                icon = FileTypeIcon(text, name.GetExt(), width, height);
            if (icon.IsOk())
                return icon;
        }
    }

    // 4. Environment variables.
    if (text.find(L'%') != TString::npos && expansions > 0) {
        TString expanded;
        // A text that expands to itself would only run through the same rules again.
        if (ExpandEnvironment(text, expanded) && !expanded.empty() && expanded != text) {
            icon = FindItemIcon(expanded, depth, width, height, expansions - 1);
            if (icon.IsOk())
                return icon;
        }
    }

    // 5. The program associated with the text.
    TString program;
    if (GetAssociatedExecutable(text, program)) {
        icon = LoadIconFile(program, width, height);
        if (icon.IsOk())
            return icon;
    }

    // 6. A command line: the program's icon.
    if (depth > 0) {
        TString arguments;
        SplitCommandLine(text, program, arguments);
        // A text that is already just a program name comes back unchanged from the split;
        // searching it again would repeat the rules above.
        if (program != text)
            icon = FindItemIcon(program, depth - 1, width, height, expansions);
    }
    // Either the result of rule 6 or an invalid icon, because every valid one found earlier has
    // already been returned.
    return icon;
}

wxIcon NBMenuCfgDialog::ExtractIconAt(const TString& file, int index, bool small) {
    HICON handle = nullptr;
    // Only one of the two forms is requested, so there is no second handle that would have to be
    // destroyed.
    ExtractIconExW(file.c_str(), index, small ? nullptr : &handle, small ? &handle : nullptr, 1);
    wxIcon icon;
    if (handle)
        icon.CreateFromHICON(handle); // takes the handle and its size
    return icon;
}

// Brings the icon chooser in line with the icon field. The list is rebuilt only when the path part
// changes: going from "a.dll,2" to "a.dll,3" merely moves the selection.
void NBMenuCfgDialog::FillIconChoices() {
    m_cmbIcon->Freeze();
    const TString text = NormaliseIconField(m_txtIcon->GetValue().ToStdWstring());
    const TString path = IconPathOf(text);
    if (path != m_lastIconFile) {
        m_lastIconFile = path;
        m_cmbIcon->Clear();
        // Index -1 with no output arrays makes the call return the number of icons in the file.
        const UINT count = path.empty() ? 0 : ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0);
        std::vector<wxIcon> icons;
        for (UINT i = 0; i < count; ++i) {
            wxIcon icon = ExtractIconAt(path, static_cast<int>(i), true);
            // Stops instead of skipping, because an entry's position in the chooser is used as its
            // icon index; a gap would shift all entries after it.
            if (!icon.IsOk())
                break;
            icons.push_back(icon);
        }
        // A single icon leaves nothing to choose, so the list stays empty and the chooser is
        // disabled below.
        if (icons.size() > 1) {
            for (const wxIcon& icon : icons) {
                wxBitmap bitmap;
                bitmap.CopyFromIcon(icon);
                m_cmbIcon->Append(wxEmptyString, bitmap);
            }
        }
    }
    const int count = static_cast<int>(m_cmbIcon->GetCount());
    if (count < 2) {
        m_cmbIcon->Disable();
    } else {
        m_cmbIcon->Enable();
        const ChooserState state = ChooserSelection(text, count);
        m_cmbIcon->SetSelection(state.selection);
        // ChangeValue sends no text event, unlike SetValue, so rewriting the field here does not
        // set off its change handling. A selection of 0 or -1 leaves the typed text alone.
        if (state.selection > 0 && state.field != m_txtIcon->GetValue().ToStdWstring())
            m_txtIcon->ChangeValue(state.field);
    }
    m_cmbIcon->Thaw();
}

void NBMenuCfgDialog::OnIconChoice(wxCommandEvent&) {
    const int choice = m_cmbIcon->GetSelection();
    if (choice < 0)
        return;
    const TString field = m_txtIcon->GetValue().ToStdWstring();
    // With the field "a.dll,2", choice 5 gives "a.dll,5" and choice 0 gives "a.dll".
    const TString result = IconChoiceText(field, choice);
    if (result != field) {
        m_txtIcon->ChangeValue(result);
        // Called by hand because ChangeValue raises no event; choosing the entry already named
        // changes nothing and marks nothing.
        MarkFieldChanged(m_txtIcon);
    }
}
