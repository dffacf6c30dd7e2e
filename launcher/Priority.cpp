/*
 * Turns the text of the "priority" setting into a Windows priority class and applies it to the
 * running process; text that matches no row of the table leaves the process as it is.
 */
#include "Priority.h"

#include "FileStrFnc.h"
#include "Settings.h"

bool PriorityClassFromName(TString name, DWORD& priorityClass) {
    static const struct {
        const wchar_t* name;
        DWORD priorityClass;
    } kClasses[] = {
        {L"idle", IDLE_PRIORITY_CLASS},     {L"below_normal", BELOW_NORMAL_PRIORITY_CLASS},
        {L"normal", NORMAL_PRIORITY_CLASS}, {L"above_normal", ABOVE_NORMAL_PRIORITY_CLASS},
        {L"high", HIGH_PRIORITY_CLASS},
    };
    // `name` is a by-value copy, so lowering it lets "High" match the table without touching the
    // caller's text.
    ToLower(name);
    for (const auto& entry : kClasses) {
        if (name == entry.name) {
            priorityClass = entry.priorityClass;
            return true;
        }
    }
    return false;
}

void ApplyPriority() {
    TString value;
    if (!GetSettings().Get(kGeneralSection, L"priority", value) || value.empty())
        return;
    DWORD priorityClass = 0;
    if (PriorityClassFromName(value, priorityClass))
        SetPriorityClass(GetCurrentProcess(), priorityClass);
}
