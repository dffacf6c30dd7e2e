#pragma once
// The look-ups of the command resolution on the running system: the main
// menu, the file system, the registry, the environment and the shell's icons.
#include <memory>
#include <windows.h>

#include "CommandResolution.h"
#include "WinHandles.h"
#include "Launch.h"

class CMenuWithIcon;

class SystemLookups : public ResolveLookups {
public:
    // Without a menu, no name is a menu entry and the shell's icons are used.
    explicit SystemLookups(CMenuWithIcon* menu) : m_menu(menu) {}

    UINT FindCommand(const TString& name, TString& command) override;
    bool MakeFullPath(TString& path) override;
    bool IsBinary(const TString& path) override;
    bool ReadRegisteredString(const TString& key, const TString& valueName,
                              TString& value) override;
    bool ReadPathVariable(TString& value) override;
    bool AssociatedExecutable(const TString& name, TString& executable) override;
    bool IsDocument(const TString& path) override;
    bool UseEntryIcon(UINT id) override;
    bool UseLargeIcon(const TString& path) override;
    bool UsePathIcon(const TString& path) override;

    // The icon found last; the caller takes it over.
    UniqueIcon TakeIcon() { return std::move(m_icon); }

private:
    bool Use(HICON icon);

    CMenuWithIcon* m_menu;
    UniqueIcon m_icon;
    std::unique_ptr<TString> m_missedLargeIcon;
};
