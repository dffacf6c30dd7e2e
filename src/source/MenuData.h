#pragma once
// The command file model: a tree of entries (CItem) and menus (CMenuData), and
// the reader and writer of the command file format.
#include <array>
#include <cstdio>
#include <vector>
#include "TString.h"

enum { INFO_NAME = 0, INFO_TARGET = 1, INFO_ICON = 2 };

class CMenuData;

class CItem {
public:
    CItem(TString name, TString target, TString icon);
    virtual ~CItem() = default;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Plain entries come from a pool of their size: a file of thousands of
    // entries is read without a heap call for each of them.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    TString& Name() { return m_info[INFO_NAME]; }
    TString& Target() { return m_info[INFO_TARGET]; }
    TString& Icon() { return m_info[INFO_ICON]; }
    const TString& Name() const { return m_info[INFO_NAME]; }
    const TString& Target() const { return m_info[INFO_TARGET]; }
    const TString& Icon() const { return m_info[INFO_ICON]; }

    // Writes this entry's text (no line break). Separators write nothing.
    bool WriteInfo(FILE* file, wchar_t indentChar, int count) const;
    void AppendInfo(TString& out, wchar_t indentChar, int count) const;

    // This entry as a menu; null for a plain entry.
    virtual CMenuData* AsMenu() { return nullptr; }
    virtual const CMenuData* AsMenu() const { return nullptr; }

    std::array<TString, 3> m_info;
};

class CMenuData : public CItem {
public:
    CMenuData(TString name, TString target, TString icon);
    ~CMenuData() override;
    CMenuData* AsMenu() override { return this; }
    const CMenuData* AsMenu() const override { return this; }

    size_t Count() const { return m_items.size(); }
    CItem* Item(size_t pos) const { return pos < m_items.size() ? m_items[pos] : nullptr; }
    bool IsMenu(size_t pos) const { return Menu(pos) != nullptr; }
    CMenuData* Menu(size_t pos) const;

    bool AddItem(size_t pos, const TString& name, const TString& target, const TString& icon);
    bool AddMenu(size_t pos, const TString& name, const TString& target, const TString& icon);
    void Clear();

    // Reads a whole command file; 0 (and nothing changed) when the file cannot be
    // opened or does not start with the byte order mark.
    int Load(const TString& path);
    // Appends the entries of the lines from the file's current position to its
    // end (read in one block).
    int Read(FILE* file);
    // Appends the entries of the lines of `text`; nesting is handled without
    // recursion, so any depth is safe. Returns the number of plain entries made
    // at this level.
    int Parse(const TString& text);

    // Replaces the file with the children of this menu. The old file is only
    // replaced after the new one was written completely.
    bool Save(const TString& path, wchar_t indentChar, int indent, int step) const;
    bool Write(FILE* file, wchar_t indentChar, int indent, int step) const;
    // The text that Write produces.
    TString Serialize(wchar_t indentChar, int indent, int step) const;

    std::vector<CItem*> m_items;

private:
    bool Insert(size_t pos, CItem* item);
    // Adds an entry at the end; the menu owns it from the call on.
    void Append(CItem* item);
};
