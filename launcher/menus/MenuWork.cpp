// The main menu's work for the disk workers: asking, waiting a short budget,
// taking answers in, and showing what came late in the popups already open.
#include "MenuWithIcon.h"

#include <algorithm>

#include "FileStrFnc.h"
#include "TextStore.h"

namespace {

const wchar_t* const kPopupMenuClass = L"#32768";

BOOL CALLBACK CollectPopupWindow(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
        wcscmp(name, kPopupMenuClass) == 0)
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The visible popup menu windows of this thread.
std::vector<HWND> OpenPopupWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectPopupWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

CMenuWithIcon::WaitBudgets g_defaultBudgets;

HMENU PopupOfWindow(HWND window) {
    return reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
}

} // namespace

// --- Asking and waiting ------------------------------------------------------------

void CMenuWithIcon::SetDefaultWaitBudgets(const WaitBudgets& budgets) {
    g_defaultBudgets = budgets;
}

CMenuWithIcon::WaitBudgets CMenuWithIcon::DefaultWaitBudgets() {
    return g_defaultBudgets;
}

bool CMenuWithIcon::PostWork(const TString& path, std::unique_ptr<MenuJob> job, int priority,
                             ULONG_PTR batch) {
    if (m_work && DiskWorkClient::Start())
        return m_work->Post(path, std::move(job), priority, batch);
    // Without workers the work is done here, as it was before there were any.
    job->Run();
    TakeIn(std::move(job));
    return true;
}

bool CMenuWithIcon::WaitForWork(DWORD ms, const std::function<bool()>& ready) {
    if (!m_work)
        return ready();
    const bool done = m_work->WaitFor(
        ms, ready, [this](std::unique_ptr<DiskJob> job) { TakeIn(std::move(job)); });
    if (m_repaintWanted)
        RepaintOpenPopups();
    return done;
}

bool CMenuWithIcon::SettleWork(DWORD ms) {
    return WaitForWork(ms, [this] {
        return OnlySlowIconsLeft() && m_openListings.empty() && m_awaitedListings.empty();
    });
}

bool CMenuWithIcon::OnlySlowIconsLeft() const {
    return std::all_of(m_iconRequests.begin(), m_iconRequests.end(), [this](const auto& request) {
        return m_slowVolumes.count(request.second.volume) > 0;
    });
}

bool CMenuWithIcon::AskForIcon(const TString& path, int index, int size, bool image,
                               bool retryByName, const IconPathKind* kind) {
    TString key = IconRequestKey(path, index, size, image, retryByName);
    if (m_iconRequests.count(key))
        return true;
    auto job = std::make_unique<IconJob>();
    job->path = path;
    job->index = index;
    job->size = size;
    job->image = image;
    job->retryByName = retryByName;
    job->kindKnown = kind != nullptr;
    if (kind)
        job->kind = *kind;
    job->requestKey = key;
    job->typeIcons = m_typeIcons;
    m_iconRequests.emplace(key, IconRequest{VolumeOf(path), m_askBatch});
    if (!PostWork(path, std::move(job), m_askPriority, m_askBatch))
        m_iconRequests.erase(key);
    // Done here already when no worker could take it.
    return m_iconRequests.count(key) > 0;
}

void CMenuWithIcon::AskForDriveLabel(wchar_t letter, HMENU submenu) {
    auto job = std::make_unique<DriveLabelJob>();
    job->letter = letter;
    job->submenu = submenu;
    PostWork(TString(1, letter) + L":\\", std::move(job), 0, kLoadBatch);
}

// --- Taking answers in -------------------------------------------------------------

void CMenuWithIcon::OnWorkDone() {
    if (!m_work)
        return;
    for (auto& job : m_work->TakeDone())
        TakeIn(std::move(job));
    if (m_repaintWanted)
        RepaintOpenPopups();
    if (m_rebuildWanted)
        Rebuild();
}

void CMenuWithIcon::TakeIn(std::unique_ptr<DiskJob> done) {
    auto& job = static_cast<MenuJob&>(*done);
    switch (job.kind) {
    case MenuJob::Kind::Icon:
        TakeInIcon(static_cast<IconJob&>(job));
        break;
    case MenuJob::Kind::Listing: {
        auto& listing = static_cast<ListingJob&>(job);
        if (listing.submenu) {
            FillFromListing(listing);
            break;
        }
        const TString key =
            ListingKey(listing.pattern, listing.filterText, listing.mode, listing.includeHidden);
        if (!m_awaitedListings.erase(key))
            break;
        m_loadListings[key] = std::move(listing.lists);
        m_freshListings.insert(key);
        // A load waiting for it takes it as it builds; a load that went on
        // without it is built again.
        if (!m_loading)
            m_rebuildWanted = true;
        break;
    }
    case MenuJob::Kind::DriveLabel: {
        auto& drive = static_cast<DriveLabelJob&>(job);
        m_driveLabels[drive.letter] = drive.shellName;
        UINT& type = m_driveTypes[drive.letter];
        const bool typeChanged = type != drive.type;
        type = drive.type;
        auto text = m_submenuText.find(drive.submenu);
        if (text != m_submenuText.end() && IsMenu(drive.submenu)) {
            text->second = DriveLabel(drive.shellName, drive.letter);
            m_repaintWanted = true;
        }
        m_repaintWanted |= typeChanged;
        break;
    }
    }
}

void CMenuWithIcon::TakeInIcon(IconJob& job) {
    auto request = m_iconRequests.find(job.requestKey);
    if (request == m_iconRequests.end())
        return; // dropped meanwhile: a later request asks again
    m_iconRequests.erase(request);
    if (job.runMs < m_budgets.icons)
        m_slowVolumes.erase(job.volume);
    if (!job.kindKnown)
        m_icons.KeepKind(job.path, job.kind);
    if (job.image) {
        m_icons.StoreImage(job.key, job.imageIndex < 0 ? -1 : job.imageIndex);
    } else if (!job.key.empty()) {
        bool known = false;
        m_icons.Find(job.key, known);
        if (!known)
            m_icons.Store(job.key, job.shared ? job.typeIcons->Copy(job.key) : std::move(job.icon));
    }
    m_repaintWanted = true;
}

// --- What shows --------------------------------------------------------------------

std::vector<HMENU> CMenuWithIcon::OpenPopups() const {
    std::vector<HMENU> popups;
    for (HWND window : OpenPopupWindows())
        if (HMENU popup = PopupOfWindow(window))
            popups.push_back(popup);
    return popups;
}

void CMenuWithIcon::RepaintOpenPopups() {
    m_repaintWanted = false;
    for (HWND window : OpenPopupWindows())
        InvalidateRect(window, nullptr, FALSE);
}

void CMenuWithIcon::ShowFilledPopup(HMENU popup) {
    LabelForScreenReaders(popup);
    for (HWND window : OpenPopupWindows()) {
        if (PopupOfWindow(window) != popup)
            continue;
        // An open popup keeps the size it was shown at: closed and opened
        // again from its item, it is laid out for what it holds now.
        PostMessageW(window, WM_KEYDOWN, VK_LEFT, 0);
        PostMessageW(window, WM_KEYUP, VK_LEFT, 0);
        PostMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
        PostMessageW(window, WM_KEYUP, VK_RIGHT, 0);
        return;
    }
}

void CMenuWithIcon::AddWaitingItem(HMENU menu, const TString& pattern) {
    TString folder = FolderPrefix(pattern);
    if (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    TString text = GetText(STR_Waiting_For);
    const size_t mark = text.find(L"%1");
    if (mark != TString::npos)
        text.replace(mark, 2, DoubleChar(folder, L'&'));
    // Grayed as it goes in: a full popup may have put it into a "More" popup,
    // or a load into one that holds its items back.
    AddCommand(menu, std::move(text), TString(), 1, TString(), TextOrigin::CommandFile, true);
}

// --- Dropping what nothing needs -------------------------------------------------------

void CMenuWithIcon::DropWorkOfClosedPopups(HMENU opening) {
    if (!m_work || m_iconRequests.empty())
        return;
    const std::vector<HMENU> open = OpenPopups();
    std::set<ULONG_PTR> dropped;
    for (ULONG_PTR batch : m_work->PendingBatches()) {
        if (batch == kLoadBatch || batch == kOpenListingBatch || batch == 0)
            continue;
        const HMENU popup = reinterpret_cast<HMENU>(batch);
        if (popup == opening || std::find(open.begin(), open.end(), popup) != open.end())
            continue;
        m_work->Drop(batch);
        dropped.insert(batch);
    }
    for (auto it = m_iconRequests.begin(); it != m_iconRequests.end();)
        it = dropped.count(it->second.batch) ? m_iconRequests.erase(it) : std::next(it);
}

void CMenuWithIcon::DropShowingWork() {
    if (!m_work)
        return;
    for (ULONG_PTR batch : m_work->PendingBatches())
        if (batch != kLoadBatch)
            m_work->Drop(batch);
    m_iconRequests.clear();
    m_openListings.clear();
}

// --- Folder entries listed at load ---------------------------------------------------

void CMenuWithIcon::AskForLoadListings(const std::vector<BuildStep>& steps) {
    for (const BuildStep& step : steps) {
        if (step.kind != BuildStep::Kind::Entry || step.entry != EntryKind::Folder)
            continue;
        WildcardTarget parsed;
        if (!ParseWildcardTarget(step.target, parsed))
            continue;
        if (parsed.pattern == L"\\\\*" && parsed.mode == EXPAND_BROWSE)
            continue; // the drive list
        const TString filterText = step.name.empty() ? TString(L"*") : step.name;
        const TString pattern = ExpandPatternVariables(parsed.pattern);
        TString key = ListingKey(pattern, filterText, parsed.mode, m_showHidden);
        if (m_freshListings.count(key) || m_awaitedListings.count(key))
            continue;
        auto job = std::make_unique<ListingJob>();
        job->pattern = pattern;
        job->filterText = filterText;
        job->filters = SplitFilterList(filterText);
        job->mode = parsed.mode;
        job->includeHidden = m_showHidden;
        m_awaitedListings.insert(key);
        if (!PostWork(pattern, std::move(job), kListingPriority, kLoadBatch))
            m_awaitedListings.erase(key);
    }
    // A local folder is listed well within the budget, and the menu is built
    // with it as it always was; a folder on a drive that does not answer
    // waits for its listing in the menu, not in the load.
    WaitForWork(m_budgets.load, [this] { return m_awaitedListings.empty(); });
}

const FolderLists* CMenuWithIcon::LoadListing(const TString& pattern, const TString& filterText,
                                              ExpandMode mode) {
    auto found = m_loadListings.find(ListingKey(pattern, filterText, mode, m_showHidden));
    // A listing of an earlier load stands in until the new one comes.
    return found == m_loadListings.end() ? nullptr : &found->second;
}

void CMenuWithIcon::Rebuild() {
    if (m_showing) {
        m_rebuildWanted = true; // once the menu has closed
        return;
    }
    m_rebuildWanted = false;
    if (m_keptSteps.empty())
        return;
    std::vector<BuildStep> steps = m_keptSteps;
    BuildFromSteps(std::move(steps), m_firstId, true);
}
