#include "MenuData.h"

#include <memory>

#include "AtomicFile.h"
#include "FileStrFnc.h"

namespace {
const wchar_t kByteOrderMark = 0xFEFF;
const wchar_t* const kCrLf = L"\r\n";
} // namespace

CItem::CItem(const TString& name, const TString& target, const TString& icon) : m_info(3) {
    m_info[INFO_NAME] = name;
    m_info[INFO_TARGET] = target;
    m_info[INFO_ICON] = icon;
}

void CItem::AppendInfo(TString& out, wchar_t indentChar, int count) const {
    if (Name().empty() && Target().empty())
        return;
    out.append(static_cast<size_t>(count > 0 ? count : 0), indentChar);
    out += Name();
    out += L" = ";
    out += Target();
    if (!Icon().empty()) {
        out += L"|||";
        out += Icon();
    }
}

bool CItem::WriteInfo(FILE* file, wchar_t indentChar, int count) const {
    if (!file)
        return false;
    TString text;
    AppendInfo(text, indentChar, count);
    if (!text.empty())
        fwrite(text.data(), sizeof(wchar_t), text.size(), file);
    return true;
}

CMenuData::CMenuData(const TString& name, const TString& target, const TString& icon)
    : CItem(name, target, icon) {}

CMenuData::~CMenuData() {
    Clear();
}

CMenuData* CMenuData::Menu(size_t pos) const {
    return dynamic_cast<CMenuData*>(Item(pos));
}

bool CMenuData::Insert(size_t pos, CItem* item) {
    std::unique_ptr<CItem> owned(item);
    if (pos > m_items.size())
        return false;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(pos), owned.release());
    return true;
}

bool CMenuData::AddItem(size_t pos, const TString& name, const TString& target,
                        const TString& icon) {
    if (pos > m_items.size())
        return false;
    return Insert(pos, new CItem(name, target, icon));
}

bool CMenuData::AddMenu(size_t pos, const TString& name, const TString& target,
                        const TString& icon) {
    if (pos > m_items.size())
        return false;
    return Insert(pos, new CMenuData(name, target, icon));
}

void CMenuData::Clear() {
    // Deep trees are taken apart level by level so that deleting them needs no
    // recursion.
    std::vector<CItem*> pending;
    pending.swap(m_items);
    while (!pending.empty()) {
        CItem* item = pending.back();
        pending.pop_back();
        if (auto* menu = dynamic_cast<CMenuData*>(item)) {
            pending.insert(pending.end(), menu->m_items.begin(), menu->m_items.end());
            menu->m_items.clear();
        }
        delete item;
    }
}

int CMenuData::Load(const TString& path) {
    TString text;
    if (!ReadTextFile(path, text))
        return 0;
    Clear();
    return Parse(text);
}

int CMenuData::Read(FILE* file) {
    TString text;
    if (!file || !ReadRemainingUnits(file, text))
        return 0;
    return Parse(text);
}

int CMenuData::Parse(const TString& text) {
    struct Level {
        CMenuData* menu;
        int count;
    };
    std::vector<Level> levels{{this, 0}};
    TString raw;
    size_t pos = 0;
    for (;;) {
        bool more = ReadLine(text, pos, raw);
        TString line = Trim(raw);
        Level& level = levels.back();
        if (line.empty() && more) {
            level.menu->AddItem(level.menu->Count(), L"", L"", L"");
            continue;
        }
        size_t comment = line.find(L';');
        if (comment != TString::npos)
            line = Trim(line.substr(0, comment));
        if (!line.empty()) {
            size_t eq = line.find(L'=');
            TString name = Trim(line.substr(0, eq));
            TString target = eq == TString::npos ? TString() : Trim(line.substr(eq + 1));
            wchar_t first = line[0];
            if (first == L'<' || first == L'}') {
                if (levels.size() == 1)
                    return level.count;
                levels.pop_back();
            } else if (first == L'>' || first == L'{') {
                name = Trim(name.substr(1));
                level.menu->AddMenu(level.menu->Count(), name, target, L"");
                levels.push_back({level.menu->Menu(level.menu->Count() - 1), 0});
            } else {
                level.menu->AddItem(level.menu->Count(), name, target, L"");
                ++level.count;
            }
        }
        if (!more)
            return levels.front().count;
    }
}

TString CMenuData::Serialize(wchar_t indentChar, int indent, int step) const {
    struct Frame {
        const CMenuData* menu;
        size_t next;
        int indent;
        int step;
    };
    TString out;
    std::vector<Frame> stack{{this, 0, indent, step}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.menu->Count()) {
            stack.pop_back();
            if (!stack.empty()) {
                out.append(static_cast<size_t>(stack.back().indent > 0 ? stack.back().indent : 0),
                           indentChar);
                out += L"<";
                out += kCrLf;
            }
            continue;
        }
        const CItem* item = frame.menu->Item(frame.next++);
        if (auto* sub = dynamic_cast<const CMenuData*>(item)) {
            out.append(static_cast<size_t>(frame.indent > 0 ? frame.indent : 0), indentChar);
            out += L">";
            sub->AppendInfo(out, L'\t', 1);
            out += kCrLf;
            stack.push_back({sub, 0, frame.indent + frame.step, 1});
        } else {
            item->AppendInfo(out, indentChar, frame.indent);
            out += kCrLf;
        }
    }
    return out;
}

bool CMenuData::Write(FILE* file, wchar_t indentChar, int indent, int step) const {
    if (!file)
        return false;
    TString text = Serialize(indentChar, indent, step);
    if (!text.empty())
        fwrite(text.data(), sizeof(wchar_t), text.size(), file);
    return true;
}

bool CMenuData::Save(const TString& path, wchar_t indentChar, int indent, int step) const {
    TString text(1, kByteOrderMark);
    text += Serialize(indentChar, indent, step);
    return WriteTextFileAtomically(path, text);
}
