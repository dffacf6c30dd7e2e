/*
 * Steers a delaying drive and reads its log through plain files whose paths come from environment
 * variables. A setting goes out as one line in the control file and counts as taken once the same
 * line comes back in the .ack file beside it. Test files are made in the backing folder and so
 * bypass the drive. The log is read by position: Mark gives its size, and CallsSince parses what
 * was added beyond that, which Touched then searches.
 */
#include "SlowDrive.h"

#include <cstdio>
#include <cstdlib>

#include "TestSupport.h"

namespace nbtest {

namespace {

// Empty when the variable is unset, empty or too long. On success the API returns the length
// without the terminator; for a value that does not fit it returns the size needed, which is at
// least the 520 units passed in.
TString Variable(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return n > 0 && n < MAX_PATH * 2 ? TString(value, n) : TString();
}

std::string Utf8(const TString& text) {
    if (text.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                        nullptr);
    return out;
}

TString Parent(const TString& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == TString::npos ? TString() : path.substr(0, slash);
}

} // namespace

SlowDrive::SlowDrive() {
    struct {
        const wchar_t* name;
        TString* value;
    } const variables[] = {{L"NB_SLOW_DRIVE", &m_drive},
                           {L"NB_SLOW_FOLDER", &m_folder},
                           {L"NB_SLOW_BACKING", &m_backing},
                           {L"NB_SLOW_CONTROL", &m_control},
                           {L"NB_SLOW_LOG", &m_log}};
    // Goes through all five even after a miss, so that the message names each missing one, joined
    // with commas. m_problem is also the flag behind Ready(), so it must stay empty when nothing
    // is missing.
    for (const auto& v : variables) {
        *v.value = Variable(v.name);
        if (v.value->empty())
            m_problem += (m_problem.empty() ? "" : ", ") + Narrow(v.name);
    }
    if (!m_problem.empty())
        m_problem = "no slow drive: " + m_problem +
                    " not set (run this program through scripts/with-slowdrive.sh)";
}

SlowDrive::~SlowDrive() {
    if (Ready())
        SetDelay(0);
}

bool SlowDrive::SetDelay(DWORD ms, const char* only) {
    return Apply(ms, only, false);
}

bool SlowDrive::SetDelayQuickRoot(DWORD ms) {
    return Apply(ms, nullptr, true);
}

bool SlowDrive::Apply(DWORD ms, const char* only, bool quickRoot) {
    if (!Ready())
        return false;
    // A tag of our own makes each setting new to the drive, so the
    // acknowledgement cannot be an older one.
    char text[64];
    // The third setting of process 1234 reads "250 1234.3" for every call, "250 1234.3 readdir"
    // with `only`, and "250 1234.3 * quickroot" for the quick root.
    snprintf(text, sizeof text, "%lu %lu.%u%s%s%s\n", static_cast<unsigned long>(ms),
             static_cast<unsigned long>(GetCurrentProcessId()), ++m_sets,
             only || quickRoot ? " " : "",
             only        ? only
             : quickRoot ? "*"
                         : "",
             quickRoot ? " quickroot" : "");
    // Written under another name and then moved into place, so that the control file's name never
    // stands for a half-written line.
    const TString temporary = m_control + L".new";
    if (!WriteBytes(temporary, std::string(text)) ||
        !MoveFileExW(temporary.c_str(), m_control.c_str(), MOVEFILE_REPLACE_EXISTING))
        return false;
    const TString ack = m_control + L".ack";
    // A missing or partly written acknowledgement just compares unequal and is read again a
    // millisecond later.
    for (ULONGLONG end = GetTickCount64() + 5000; GetTickCount64() < end; Sleep(1)) {
        std::vector<unsigned char> got = ReadBytes(ack);
        if (std::string(got.begin(), got.end()) == text)
            return true;
    }
    return false;
}

bool SlowDrive::MakeFile(const TString& relative, const std::string& bytes) {
    const TString path = Backing(relative);
    return Ready() && MakeDirs(Parent(path)) && WriteBytes(path, bytes);
}

bool SlowDrive::MakeFolder(const TString& relative) {
    return Ready() && MakeDirs(Backing(relative));
}

size_t SlowDrive::Mark() const {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(m_log.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // Two shifts by 16, because a single shift by 32 is undefined where size_t has 32 bits.
    return static_cast<size_t>(data.nFileSizeLow) |
           (static_cast<size_t>(data.nFileSizeHigh) << 16 << 16);
}

std::vector<SlowCall> SlowDrive::CallsSince(size_t mark) const {
    std::vector<SlowCall> calls;
    std::vector<unsigned char> bytes = ReadBytes(m_log);
    // A log that is now shorter than the mark, or cannot be read, gives no calls.
    if (mark > bytes.size())
        return calls;
    std::string text(bytes.begin() + mark, bytes.end());
    // "<ms> <op> <path>\n"; a line still being written has no newline yet.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        // Only the first two blanks split the line, so a path keeps its own: "12 open /a b.txt"
        // gives the path "/a b.txt".
        std::string line = text.substr(start, end - start);
        size_t space1 = line.find(' ');
        size_t space2 = space1 == std::string::npos ? space1 : line.find(' ', space1 + 1);
        if (space2 == std::string::npos)
            continue;
        SlowCall call;
        call.ms = std::atoll(line.c_str());
        call.op = line.substr(space1 + 1, space2 - space1 - 1);
        call.path = line.substr(space2 + 1);
        calls.push_back(call);
    }
    return calls;
}

// Compares whole paths, case included. A rename is logged as "/from -> /to" and so matches neither
// of its two names.
bool SlowDrive::Touched(size_t mark, const TString& relative, const char* op) const {
    const std::string path = FsPath(relative);
    for (const SlowCall& call : CallsSince(mark))
        if (call.path == path && (!op || call.op == op))
            return true;
    return false;
}

std::string SlowDrive::FsPath(const TString& relative) {
    std::string path = "/" + Utf8(relative);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // L"a\\b\\" becomes "/a/b"; the size check keeps the root's single slash.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace nbtest
