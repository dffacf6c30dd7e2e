#pragma once
// The look-ups of the command resolution on the running system: the main
// menu, the file system, the registry, the environment and the shell's icons.
#include <windows.h>

#include "CommandResolution.h"
#include "WinHandles.h"
#include "Launch.h"
#include "PreviewWorker.h"

class CMenuWithIcon;
class LookupSnapshot;
class MenuAnswers;

class SystemLookups : public ResolveLookups {
public:
    // Without a menu, no name is a menu entry. What `snapshot` (if any) can
    // answer is not asked of the system again.
    explicit SystemLookups(CMenuWithIcon* menu, LookupSnapshot* snapshot = nullptr)
        : m_menu(menu), m_snapshot(snapshot) {}
    // The menu's answers read before, on the menu's thread: for any thread.
    SystemLookups(const MenuAnswers& answers, LookupSnapshot* snapshot)
        : m_answers(&answers), m_snapshot(snapshot) {}

    UINT FindCommand(const TString& name, TString& command) override;
    bool MakeFullPath(TString& path) override;
    bool IsBinary(const TString& path) override;
    bool ReadRegisteredString(const TString& key, const TString& valueName,
                              TString& value) override;
    bool ReadPathVariable(TString& value) override;
    bool AssociatedExecutable(const TString& name, TString& executable) override;
    bool IsDocument(const TString& path) override;
    void ChooseIcon(IconChoice choice) override;
    bool HasLargeIcon(const TString& path) override;

    // The chosen icon's candidates, to be looked up on any thread.
    const IconPaths& IconCandidates() const { return m_icon; }
    // The chosen icon, looked up now; the caller owns it.
    UniqueIcon TakeIcon() const { return FindFirstIcon(m_icon); }

private:
    CMenuWithIcon* m_menu = nullptr;
    const MenuAnswers* m_answers = nullptr;
    LookupSnapshot* m_snapshot;
    IconPaths m_icon;
};
