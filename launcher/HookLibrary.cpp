#include "HookLibrary.h"

#include <memory>
#include <windows.h>
#include "NBHook.h"
#include "ProgramFolder.h"

namespace {

// The loaded library; a null module means that loading failed.
class HookHolder {
public:
    explicit HookHolder(HMODULE module) : m_module(module) {}
    ~HookHolder() { Release(); }
    HookHolder(const HookHolder&) = delete;
    HookHolder& operator=(const HookHolder&) = delete;
    bool Loaded() const { return m_module != nullptr; }
    void Release() {
        if (!m_module)
            return;
        auto close = reinterpret_cast<CloseHookProc>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "CloseHook")));
        if (close)
            close();
        FreeLibrary(m_module);
        m_module = nullptr;
    }

private:
    HMODULE m_module;
};

std::unique_ptr<HookHolder>& Holder() {
    static std::unique_ptr<HookHolder> holder;
    return holder;
}

HMODULE LoadAndOpen() {
    TString path = HookLibraryPath(ModulePath());
    if (path.empty())
        return nullptr;
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return nullptr;
    auto open =
        reinterpret_cast<OpenHookProc>(reinterpret_cast<void*>(GetProcAddress(module, "OpenHook")));
    if (!open || !open(module)) {
        FreeLibrary(module);
        return nullptr;
    }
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
    std::unique_ptr<HookHolder>& holder = Holder();
    if (!change)
        return holder && holder->Loaded();
    if (!on) {
        holder.reset();
        return false;
    }
    // An older library is closed first: it is the same module, and closing it
    // after opening the new one would remove the new hook as well.
    holder.reset();
    holder = std::make_unique<HookHolder>(LoadAndOpen());
    return holder->Loaded();
}
