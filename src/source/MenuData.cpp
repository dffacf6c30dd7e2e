/*
 * Turns the text of a command file into a tree of entries and menus, and a tree back into text.
 * Load and Parse both put the text into a shared block and hand it to ParseBlock, which appends
 * entries that view parts of that block; Load empties the menu first, Parse adds to it. Serialize
 * walks the tree in the same line format. Reading, writing and clearing each use an explicit list
 * or stack instead of recursion.
 */
#include "MenuData.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "AtomicFile.h"
#include "BlockPool.h"
#include "FileStrFnc.h"
#include "FileText.h"

namespace {
const wchar_t* const kCrLf = L"\r\n";
// Lines are indented by at most this many units: the reader ignores the
// indentation, and a file nested thousands of levels deep stays small.
const int kMaxIndent = 64;

// Negative indents become 0 and large ones stop at the limit, so 100 gives 64 units.
size_t IndentUnits(int indent) {
    return static_cast<size_t>(indent < 0 ? 0 : indent > kMaxIndent ? kMaxIndent : indent);
}

BlockPool& ItemPool() {
    // Never destroyed: a static menu may free its entries after the pool
    // would have gone.
    static BlockPool* pool = new BlockPool(sizeof(CItem));
    return *pool;
}
} // namespace

void* CItem::operator new(size_t size) {
    // CMenuData inherits these operators but is larger than a pool block, so it goes to the heap.
    // The destructor is virtual, so delete passes the size of the real type and each block returns
    // to where it came from.
    return size == sizeof(CItem) ? ItemPool().Allocate() : ::operator new(size);
}

void CItem::operator delete(void* block, size_t size) {
    if (size == sizeof(CItem))
        ItemPool().Free(block);
    else
        ::operator delete(block);
}

CItem::CItem(TStringView name, TStringView target, TStringView icon) {
    SetTexts(name, target, icon);
}

// The views must lie inside the block. The icon stays empty here: a "|||" part read from a file
// remains in the target and is written back with it.
CItem::CItem(TextBlock block, TStringView name, TStringView target)
    : m_block(std::move(block)), m_name(name), m_target(target) {}

void CItem::SetTexts(TStringView name, TStringView target, TStringView icon) {
    if (name.empty() && target.empty() && icon.empty()) {
        m_name = m_target = m_icon = TStringView(L"", 0);
        m_block.reset();
        return;
    }
    // The new texts may be parts of the old block: it is replaced only once
    // they are copied.
    auto texts = std::make_shared<TString>();
    // The three texts share one string: "Edit", "a.exe" and no icon become "Edita.exe", with the
    // target at offset 4 and an empty icon at 9. The address is taken after the last append, since
    // growing the string could move it.
    texts->reserve(name.size() + target.size() + icon.size());
    texts->append(name).append(target).append(icon);
    const wchar_t* at = texts->c_str();
    m_name = TStringView(at, name.size());
    m_target = TStringView(at + name.size(), target.size());
    m_icon = TStringView(at + name.size() + target.size(), icon.size());
    m_block = std::move(texts);
}

void CItem::AppendInfo(TString& out, wchar_t indentChar, int count) const {
    // Nothing is written here for a blank entry, so Serialize leaves an empty line, which reads
    // back as a blank entry.
    if (Name().empty() && Target().empty())
        return;
    out.append(IndentUnits(count), indentChar);
    out += Name();
    out += L" = ";
    out += Target();
    if (!Icon().empty()) {
        out += L"|||";
        out += Icon();
    }
}

CMenuData::CMenuData(TStringView name, TStringView target, TStringView icon)
    : CItem(name, target, icon) {}

CMenuData::CMenuData(TextBlock block, TStringView name, TStringView target)
    : CItem(std::move(block), name, target) {}

CMenuData::~CMenuData() {
    Clear();
}

CMenuData* CMenuData::Menu(size_t pos) const {
    CItem* item = Item(pos);
    return item ? item->AsMenu() : nullptr;
}

bool CMenuData::Insert(size_t pos, std::unique_ptr<CItem> item) {
    if (pos > m_items.size())
        return false;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    return true;
}

void CMenuData::Append(std::unique_ptr<CItem> item) {
    m_items.push_back(std::move(item));
}

bool CMenuData::AddItem(size_t pos, TStringView name, TStringView target, TStringView icon) {
    if (pos > m_items.size())
        return false;
    return Insert(pos, std::make_unique<CItem>(name, target, icon));
}

bool CMenuData::AddMenu(size_t pos, TStringView name, TStringView target, TStringView icon) {
    if (pos > m_items.size())
        return false;
    return Insert(pos, std::make_unique<CMenuData>(name, target, icon));
}

void CMenuData::Clear() {
    // Deep trees are taken apart level by level so that deleting them needs no
    // recursion.
    std::vector<std::unique_ptr<CItem>> pending;
    pending.swap(m_items);
    while (!pending.empty()) {
        std::unique_ptr<CItem> item = std::move(pending.back());
        pending.pop_back();
        if (CMenuData* menu = item->AsMenu()) {
            // The children move out before the menu is deleted at the end of this pass, so its own
            // destructor finds an empty list and goes no deeper.
            std::move(menu->m_items.begin(), menu->m_items.end(), std::back_inserter(pending));
            menu->m_items.clear();
        }
    }
}

int CMenuData::Load(const TString& path) {
    FileText text;
    if (!text.Read(path))
        return 0;
    return Load(std::move(text));
}

int CMenuData::Load(FileText text) {
    Clear();
    // The text reaches its final place in the shared block before any view of it is taken; views
    // taken earlier could point into the moved object.
    auto block = std::make_shared<const FileText>(std::move(text));
    return ParseBlock(block, block->Text());
}

int CMenuData::Parse(TStringView text) {
    FileText copy;
    if (!copy.Assign(text))
        return 0;
    auto block = std::make_shared<const FileText>(std::move(copy));
    return ParseBlock(block, block->Text());
}

namespace {

// A part of the text, without the white space at both ends.
struct Span {
    // Offsets into the text, with end one past the last unit.
    size_t begin;
    size_t end;
    bool Empty() const { return begin == end; }
};

Span Trimmed(const wchar_t* text, Span span) {
    while (span.begin < span.end && IsWhiteSpace(text[span.begin]))
        ++span.begin;
    while (span.end > span.begin && IsWhiteSpace(text[span.end - 1]))
        --span.end;
    return span;
}

// Gives the end of the span when the character is absent, so callers can use the result as the end
// of a part either way.
size_t Find(const wchar_t* text, Span span, wchar_t c) {
    for (size_t i = span.begin; i < span.end; ++i) {
        if (text[i] == c)
            return i;
    }
    return span.end;
}

TStringView Text(const wchar_t* text, Span span) {
    return TStringView(text + span.begin, span.end - span.begin);
}

} // namespace

int CMenuData::ParseBlock(const TextBlock& block, TStringView text) {
    // Lines are taken as parts of the text, and so are the entries' texts.
    struct Level {
        CMenuData* menu;
        int count;
    };
    // The last level is the menu now being filled. The first is this menu and is never popped, so
    // there is always a level to append to, and its count is the result.
    std::vector<Level> levels{{this, 0}};
    const wchar_t* const data = text.data();
    size_t pos = 0;
    for (;;) {
        Span line{0, 0};
        bool more = NextLine(text, pos, line.begin, line.end);
        line = Trimmed(data, line);
        Level& level = levels.back();
        // Tested before comments are cut: a blank line becomes a blank entry, while a line holding
        // only a comment adds nothing. An empty last piece adds nothing either.
        if (line.Empty() && more) {
            level.menu->Append(
                std::make_unique<CItem>(TStringView(), TStringView(), TStringView()));
            continue;
        }
        // The first semicolon ends the line wherever it stands, even inside a target.
        size_t comment = Find(data, line, L';');
        if (comment != line.end)
            line = Trimmed(data, Span{line.begin, comment});
        if (!line.Empty()) {
            // Only the first equals sign divides: "Run = x --k=v" gives the name "Run" and the
            // target "x --k=v". Without one, the whole line is the name and the target is empty.
            size_t eq = Find(data, line, L'=');
            Span name = Trimmed(data, Span{line.begin, eq});
            Span target = eq == line.end ? Span{eq, eq} : Trimmed(data, Span{eq + 1, line.end});
            wchar_t first = data[line.begin];
            if (first == L'<' || first == L'}') {
                // A close too many (a slip when editing by hand) closes
                // nothing: the entries after it are read as usual.
                if (levels.size() > 1)
                    levels.pop_back();
            } else if (first == L'>' || first == L'{') {
                // The name starts with the mark, which is not white space.
                name = Trimmed(data, Span{name.begin + 1, name.end});
                auto menu =
                    std::make_unique<CMenuData>(block, Text(data, name), Text(data, target));
                // The parent takes ownership, but the menu's address stays the same. Pushing the
                // new level may move the levels, so `level` must not be used after it.
                CMenuData* opened = menu.get();
                level.menu->Append(std::move(menu));
                levels.push_back({opened, 0});
            } else {
                level.menu->Append(
                    std::make_unique<CItem>(block, Text(data, name), Text(data, target)));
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
                // The closing mark takes the indent of the parent's frame, the same as its opening
                // line. The outermost menu gets no mark.
                out.append(IndentUnits(stack.back().indent), indentChar);
                out += L"<";
                out += kCrLf;
            }
            continue;
        }
        // Advanced before a submenu is pushed, because the push can move the stack and leave
        // `frame` dangling.
        const CItem* item = frame.menu->Item(frame.next++);
        if (const CMenuData* sub = item->AsMenu()) {
            out.append(IndentUnits(frame.indent), indentChar);
            out += L">";
            sub->AppendInfo(out, L'\t', 1);
            out += kCrLf;
            // The caller's step applies only to the first nesting; deeper menus add 1. With indent
            // 0 and step 2, the levels stand at 0, 2, 3 and 4.
            stack.push_back({sub, 0, frame.indent + frame.step, 1});
        } else {
            item->AppendInfo(out, indentChar, frame.indent);
            out += kCrLf;
        }
    }
    return out;
}

bool CMenuData::Save(const TString& path, wchar_t indentChar, int indent, int step) const {
    // Load refuses a file without this mark.
    TString text(1, kByteOrderMark);
    text += Serialize(indentChar, indent, step);
    return WriteTextFileAtomically(path, text);
}
