#pragma once
// The command file model: a tree of entries (CItem) and menus (CMenuData), and
// the reader and writer of the command file format.
#include <cstdio>
#include <memory>
#include <vector>
#include "TString.h"

class FileText;

class CMenuData;

// What holds an entry's texts: the whole text of the file it was read from,
// shared by the entries of that file, or a block of the entry's own.
using TextBlock = std::shared_ptr<const void>;

class CItem {
public:
    // An entry with copies of the texts, in a block of its own.
    CItem(TStringView name, TStringView target, TStringView icon);
    // An entry whose texts are parts of `block` (which it keeps).
    CItem(TextBlock block, TStringView name, TStringView target);
    virtual ~CItem() = default;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Plain entries come from a pool of their size: a file of thousands of
    // entries is read without a heap call for each of them.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    // The texts stay valid until one of them is set or the entry is deleted.
    TStringView Name() const { return m_name; }
    TStringView Target() const { return m_target; }
    TStringView Icon() const { return m_icon; }
    void SetName(TStringView name) { SetTexts(name, Target(), Icon()); }
    void SetTarget(TStringView target) { SetTexts(Name(), target, Icon()); }
    void SetIcon(TStringView icon) { SetTexts(Name(), Target(), icon); }

    void AppendInfo(TString& out, wchar_t indentChar, int count) const;

    // This entry as a menu; null for a plain entry.
    virtual CMenuData* AsMenu() { return nullptr; }
    virtual const CMenuData* AsMenu() const { return nullptr; }

private:
    void SetTexts(TStringView name, TStringView target, TStringView icon);

    // Holds the texts: a file's text shared with the other entries read from
    // it, or this entry's own copies one after the other. A file of thousands
    // of entries is read without a text allocation per entry.
    TextBlock m_block;
    TStringView m_name{L"", 0};
    TStringView m_target{L"", 0};
    TStringView m_icon{L"", 0};
};

class CMenuData : public CItem {
public:
    CMenuData(TStringView name, TStringView target, TStringView icon);
    CMenuData(TextBlock block, TStringView name, TStringView target);
    ~CMenuData() override;
    CMenuData* AsMenu() override { return this; }
    const CMenuData* AsMenu() const override { return this; }

    size_t Count() const { return m_items.size(); }
    CItem* Item(size_t pos) const { return pos < m_items.size() ? m_items[pos].get() : nullptr; }
    bool IsMenu(size_t pos) const { return Menu(pos) != nullptr; }
    CMenuData* Menu(size_t pos) const;

    bool AddItem(size_t pos, TStringView name, TStringView target, TStringView icon);
    bool AddMenu(size_t pos, TStringView name, TStringView target, TStringView icon);
    void Clear();

    // Reads a whole command file; 0 (and nothing changed) when the file cannot be
    // opened or does not start with the byte order mark.
    int Load(const TString& path);
    // Replaces the children with the entries of a file's text, already read;
    // the entries refer to parts of it.
    int Load(FileText text);
    // Appends the entries of the lines of `text`; nesting is handled without
    // recursion, so any depth is safe. Returns the number of plain entries made
    // at this level. The entries refer to parts of a copy of the text.
    int Parse(TStringView text);

    // Replaces the file with the children of this menu. The old file is only
    // replaced after the new one was written completely.
    bool Save(const TString& path, wchar_t indentChar, int indent, int step) const;
    // The text that Save writes after the byte order mark.
    TString Serialize(wchar_t indentChar, int indent, int step) const;

    std::vector<std::unique_ptr<CItem>> m_items;

private:
    // Parse for a text that the entries keep and refer to.
    int ParseBlock(const TextBlock& block, TStringView text);
    bool Insert(size_t pos, std::unique_ptr<CItem> item);
    // Adds an entry at the end.
    void Append(std::unique_ptr<CItem> item);
};
