// The preview: what the typed text resolves to, shown before anything runs.
#include "DialogText.h"
#include "FileStrFnc.h"
#include "Launch.h"
#include "FolderListing.h"
#include "LookupSnapshot.h"
#include "MenuAnswers.h"
#include "MenuWithIcon.h"
#include "RunDialogState.h"
#include "SystemLookups.h"
#include "resource.h"

namespace {

constexpr DWORD kRegisteredValueUnits = 260;

} // namespace

UINT SystemLookups::FindCommand(const TString& name, TString& command) {
    if (m_answers)
        return m_answers->FindCommand(name, command);
    return m_menu ? m_menu->FindCommand(name, command) : 0;
}

bool SystemLookups::MakeFullPath(TString& path) {
    return ::MakeFullPath(path);
}

bool SystemLookups::IsBinary(const TString& path) {
    if (m_snapshot && !m_snapshot->MayExist(path))
        return false;
    bool binary = false;
    if (m_snapshot && m_snapshot->KnownBinary(path, binary))
        return binary;
    DWORD type = 0;
    binary = GetBinaryTypeW(path.c_str(), &type) != FALSE;
    if (m_snapshot)
        m_snapshot->RememberBinary(path, binary);
    return binary;
}

namespace {

// A string value of a key in one hive: REG_SZ as it stands, REG_EXPAND_SZ
// with its variables expanded (programs under %ProgramFiles% register so).
bool ReadStringValue(HKEY hive, const TString& key, const TString& valueName, TString& value) {
    UniqueKey guard;
    if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, guard.put()) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[kRegisteredValueUnits + 1] = {};
    DWORD type = 0;
    DWORD bytes = kRegisteredValueUnits * sizeof(wchar_t);
    if (RegQueryValueExW(guard.get(), valueName.empty() ? nullptr : valueName.c_str(), nullptr,
                         &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    TString text(buffer, wcsnlen(buffer, bytes / sizeof(wchar_t)));
    if (type == REG_SZ) {
        value = std::move(text);
        return true;
    }
    return ExpandEnvironment(text, value);
}

bool IsAppPathsKey(const TString& key) {
    const size_t length = wcslen(kAppPathsKey);
    return key.size() > length && key.compare(0, length, kAppPathsKey) == 0;
}

} // namespace

bool SystemLookups::ReadRegisteredString(const TString& key, const TString& valueName,
                                         TString& value) {
    if (m_snapshot && !m_snapshot->MayBeRegistered(key))
        return false;
    // A program installed for one user registers its App Paths entry under
    // HKEY_CURRENT_USER, which Windows looks in first.
    if (IsAppPathsKey(key) && ReadStringValue(HKEY_CURRENT_USER, key, valueName, value))
        return true;
    return ReadStringValue(HKEY_LOCAL_MACHINE, key, valueName, value);
}

bool SystemLookups::ReadPathVariable(TString& value) {
    if (m_snapshot)
        return m_snapshot->PathVariable(value);
    DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0)
        return false;
    TString buffer(size, L'\0');
    DWORD length = GetEnvironmentVariableW(L"PATH", &buffer[0], size);
    if (length == 0 || length >= size)
        return false; // gone or grown in between
    buffer.resize(length);
    value = std::move(buffer);
    return true;
}

bool SystemLookups::AssociatedExecutable(const TString& name, TString& executable) {
    bool found = false;
    if (m_snapshot && m_snapshot->KnownAssociation(name, found, executable))
        return found;
    // The system's search for the name is skipped when the folders it searches
    // held no such file when the box opened.
    found = m_snapshot && !m_snapshot->MayBeFoundBySearch(name)
                ? GetExecutableByName(name, executable)
                : GetAssociatedExecutable(name, executable);
    if (m_snapshot)
        m_snapshot->RememberAssociation(name, found, executable);
    return found;
}

bool SystemLookups::IsDocument(const TString& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !IsExecutableFile(path);
}

void SystemLookups::ChooseIcon(IconChoice choice) {
    m_icon.clear();
    for (const IconSource& source : choice) {
        IconPath candidate;
        if (source.kind != IconSource::Kind::Entry)
            candidate.path = source.path;
        else if (m_answers
                     ? !m_answers->IconSource(source.id, candidate.path, candidate.listingItem)
                     : !m_menu || !m_menu->CommandIconSource(source.id, candidate.path,
                                                             candidate.listingItem))
            continue;
        m_icon.push_back(std::move(candidate));
    }
}

bool SystemLookups::HasLargeIcon(const TString& path) {
    return static_cast<bool>(FindFirstIcon({IconPath{path, false}}));
}

void SetPreviewIcon(HWND dialog, HICON icon) {
    HWND picture = GetDlgItem(dialog, IDC_RUN_ICON);
    if (reinterpret_cast<HICON>(SendMessageW(picture, STM_GETICON, 0, 0)) != icon)
        SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void ShowPreviewIcon(HWND dialog, UniqueIcon icon) {
    RunDialogState& state = RunState();
    // The new icon is shown before the old one goes.
    SetPreviewIcon(dialog, icon ? icon.get() : RunDefaultIcon());
    state.m_previewIcon = std::move(icon);
}

namespace {

void ShowCommand(HWND dialog, unsigned request, const TString& command) {
    RunDialogState& state = RunState();
    SetDlgItemTextW(dialog, IDC_RUN_PREVIEW, command.c_str());
    state.m_previewShown = request;
    // Enter pressed before the text was resolved runs it now.
    const PendingAction action = state.m_pendingAction;
    state.m_pendingAction = PendingAction{};
    // Typed on since: what it waited for is no longer in the box.
    if (action.kind == PendingAction::None || ItemText(dialog, IDC_RUN_COMBO) != action.typed)
        return;
    if (action.kind == PendingAction::Execute)
        ExecuteWith(dialog, action.keys);
    else if (action.kind == PendingAction::Properties)
        ShowProperties(dialog);
}

} // namespace

void ResolveCommand(HWND dialog) {
    RunDialogState& state = RunState();
    const TString typed = ItemText(dialog, IDC_RUN_COMBO);
    // An answer to an earlier request that arrives late is dropped.
    const unsigned request = ++state.m_previewRequest;
    if (typed.empty()) {
        ShowCommand(dialog, request, TString());
        ShowPreviewIcon(dialog, UniqueIcon());
        return;
    }
    if (state.m_iconsOnThisThread) {
        // The thread could not start: everything happens here, as it must.
        CriticalErrorModeScope quietDrives;
        SystemLookups lookups(state.m_host.mainMenu());
        ShowCommand(dialog, request, ResolveTypedCommand(typed, lookups));
        ShowPreviewIcon(dialog, lookups.TakeIcon());
        return;
    }
    // The menu is read here, on its own thread; files are looked at on the
    // preview's thread. The preview keeps what it shows until the answer comes.
    if (state.m_worker.Serving())
        state.m_worker.RequestPreview(request, typed,
                                      MenuAnswers::Take(state.m_host.mainMenu(), typed));
    // else the dialog is still opening and asks again when it is open
}

bool PreviewIsCurrent() {
    const RunDialogState& state = RunState();
    return !state.m_previewPending && state.m_previewShown == state.m_previewRequest;
}

void OnPreviewTextFound(HWND dialog) {
    RunDialogState& state = RunState();
    unsigned request = 0;
    TString command;
    if (state.m_worker.TakeCommand(request, command) && request == state.m_previewRequest)
        ShowCommand(dialog, request, command);
}

void OnPreviewIconFound(HWND dialog) {
    RunDialogState& state = RunState();
    unsigned request = 0;
    UniqueIcon icon;
    if (state.m_worker.TakeIcon(request, icon) && request == state.m_previewRequest)
        ShowPreviewIcon(dialog, std::move(icon));
}
