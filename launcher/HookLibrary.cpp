#include "HookLibrary.h"

#include <memory>
#include <windows.h>
#include "NBHook.h"
#include "ProgramFolder.h"
#include "WinHandles.h"

namespace {

// The loaded library; a null module means that loading failed.
class HookHolder {
public:
    explicit HookHolder(UniqueModule module) : m_module(std::move(module)) {}
    ~HookHolder() { Release(); }
    HookHolder(const HookHolder&) = delete;
    HookHolder& operator=(const HookHolder&) = delete;
    bool Loaded() const { return static_cast<bool>(m_module); }
    void Release() {
        if (!m_module)
            return;
        auto close = reinterpret_cast<CloseHookProc>(
            reinterpret_cast<void*>(GetProcAddress(m_module.get(), "CloseHook")));
        if (close)
            close();
        m_module.reset();
    }

private:
    UniqueModule m_module;
};

// The library while it is loaded or its loading failed; null before the first
// change and once the hook is switched off.
std::unique_ptr<HookHolder> g_hook;

UniqueModule LoadAndOpen() {
    TString path = HookLibraryPath(ModulePath());
    if (path.empty())
        return UniqueModule();
    UniqueModule module(LoadLibraryW(path.c_str()));
    if (!module)
        return module;
    auto open = reinterpret_cast<OpenHookProc>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "OpenHook")));
    if (!open || !open(module.get()))
        return UniqueModule();
    return module;
}

} // namespace

TString HookLibraryPath(const TString& programPath) {
    size_t slash = programPath.find_last_of(L'\\');
    if (slash == TString::npos)
        return TString();
    return programPath.substr(0, slash) + L"\\NB.dll";
}

bool EnableMidClickHook(bool change, bool on) {
    if (!change)
        return g_hook && g_hook->Loaded();
    if (!on) {
        g_hook.reset();
        return false;
    }
    // An older library is closed first: it is the same module, and closing it
    // after opening the new one would remove the new hook as well.
    g_hook.reset();
    g_hook = std::make_unique<HookHolder>(LoadAndOpen());
    return g_hook->Loaded();
}
