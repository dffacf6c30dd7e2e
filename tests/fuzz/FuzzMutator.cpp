#include "FuzzMutator.h"

#include <algorithm>
#include <cstdio>

namespace nbfuzz {

namespace {

// Past this size mutations that make the file larger are left out, so that
// one input stays quick to read and write.
const size_t kMaxUnits = 400000;

const wchar_t kMark = 0xFEFF;

// Units that mean something to a reader, to the runtime or to UTF-16.
const wchar_t kInteresting[] = {
    L'\r',  L'\n',  L'>',   L'<',   L'{',   L'}',   L'[',   L']',   L'=',   L';',   L'|',   L'*',
    L'\\',  L'"',   L':',   L' ',   L'\t',  L'\v',  L'\f',  L'&',   L'%',   0,      0xFFFF, 0xFFFE,
    0xFEFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x0085, 0x00A0, 0x2028, 0x2029, 0x3000, 0x001A, 0x007F,
};

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

wchar_t AnyUnit(Random& random) {
    switch (random.Below(4)) {
    case 0:
        return kInteresting[random.Below(sizeof kInteresting / sizeof kInteresting[0])];
    case 1:
        return static_cast<wchar_t>(0x20 + random.Below(0x5F)); // printable ASCII
    case 2:
        return static_cast<wchar_t>(0xD800 + random.Below(0x800)); // a lone surrogate
    default:
        return static_cast<wchar_t>(random.Below(0x10000));
    }
}

// Positions just after each line break (and 0): where a line may be put.
std::vector<size_t> LineStarts(const TString& text) {
    std::vector<size_t> starts{text.empty() || text[0] != kMark ? 0u : 1u};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' ||
            (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n')))
            starts.push_back(i + 1);
    }
    return starts;
}

// The line (with its line break) that starts at `start`.
TString LineAt(const TString& text, size_t start) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == TString::npos)
        return text.substr(start) + L"\r\n";
    if (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n')
        ++end;
    return text.substr(start, end + 1 - start);
}

size_t AnyLineStart(const TString& text, Random& random) {
    std::vector<size_t> starts = LineStarts(text);
    return starts[random.Below(starts.size())];
}

TString RepeatLines(const TString& line, size_t count) {
    TString out;
    out.reserve(line.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += line;
    return out;
}

// 1..max: half of the time up to 8, else up to a sixteenth of max or up to max.
size_t Length(Random& random, size_t max) {
    size_t limit = random.OneIn(2) ? 8 : random.OneIn(2) ? max / 16 : max;
    return 1 + random.Below(std::max<size_t>(1, std::min(limit, max)));
}

// One mutation of the units (the byte order mark is unit 0, when present).
void MutateUnits(TString& text, const Corpus& corpus, Random& random) {
    const bool mayGrow = text.size() < kMaxUnits;
    const size_t at = random.Below(text.size() + 1);
    switch (random.Below(16)) {
    case 0: { // inserted units
        if (!mayGrow)
            break;
        size_t n = Length(random, 16);
        TString units;
        for (size_t i = 0; i < n; ++i)
            units += AnyUnit(random);
        text.insert(at, units);
        break;
    }
    case 1: // deleted units
        if (at < text.size())
            text.erase(at, Length(random, 64));
        break;
    case 2: // overwritten units
        for (size_t i = Length(random, 8); i > 0 && !text.empty(); --i)
            text[random.Below(text.size())] = AnyUnit(random);
        break;
    case 3: { // a word of the reader
        if (!mayGrow || corpus.tokens.empty())
            break;
        text.insert(at, corpus.tokens[random.Below(corpus.tokens.size())]);
        break;
    }
    case 4: { // a line spliced in from any seed
        if (!mayGrow || corpus.seeds.empty())
            break;
        TString other = ToUnits(corpus.seeds[random.Below(corpus.seeds.size())]);
        TString line = LineAt(other, AnyLineStart(other, random));
        text.insert(AnyLineStart(text, random), line);
        break;
    }
    case 5: { // a line doubled, or repeated many times
        if (!mayGrow)
            break;
        TString line = LineAt(text, AnyLineStart(text, random));
        size_t times = std::min(Length(random, 200), kMaxUnits / (line.size() + 1) + 1);
        text.insert(AnyLineStart(text, random), RepeatLines(line, times));
        break;
    }
    case 6: { // a line dropped
        size_t start = AnyLineStart(text, random);
        text.erase(start, LineAt(text, start).size());
        break;
    }
    case 7: { // two lines swapped
        size_t a = AnyLineStart(text, random), b = AnyLineStart(text, random);
        if (a > b)
            std::swap(a, b);
        TString la = LineAt(text, a), lb = LineAt(text, b);
        if (a + la.size() > b || b + lb.size() > text.size())
            break;
        text.replace(b, lb.size(), la);
        text.replace(a, la.size(), lb);
        break;
    }
    case 8: { // a line break changed
        size_t pos = text.find_first_of(L"\r\n", at);
        if (pos == TString::npos)
            break;
        size_t len = text[pos] == L'\r' && pos + 1 < text.size() && text[pos + 1] == L'\n' ? 2 : 1;
        static const wchar_t* const breaks[] = {L"", L"\n", L"\r", L"\r\n", L"\n\r", L"\r\r\n"};
        text.replace(pos, len, breaks[random.Below(6)]);
        break;
    }
    case 9: { // a run of opening or closing lines, or of marks inside a line
        if (!mayGrow)
            break;
        static const wchar_t* const marks[] = {L">", L"<", L"{", L"}", L"[", L"]"};
        const wchar_t* mark = marks[random.Below(6)];
        size_t n = Length(random, 2000);
        if (random.OneIn(2))
            text.insert(AnyLineStart(text, random), RepeatLines(TString(mark) + L"\r\n", n));
        else
            text.insert(at, TString(n, mark[0]));
        break;
    }
    case 10: { // a very long line
        if (!mayGrow)
            break;
        size_t n = Length(random, 100000);
        TString line(n, static_cast<wchar_t>(L'a' + random.Below(26)));
        for (size_t i = random.Below(8); i > 0; --i)
            line[random.Below(n)] = AnyUnit(random);
        text.insert(AnyLineStart(text, random), line + L"\r\n");
        break;
    }
    case 11: // U+FFFF, the old end-of-file value
        text.insert(at, 1, static_cast<wchar_t>(0xFFFF));
        break;
    case 12: // lone surrogates
        text.insert(at, 1,
                    static_cast<wchar_t>(random.OneIn(2) ? 0xD800 + random.Below(0x400)
                                                         : 0xDC00 + random.Below(0x400)));
        break;
    case 13: // the byte order mark missing, doubled, or in the middle
        if (!text.empty() && text[0] == kMark && random.OneIn(2))
            text.erase(0, 1);
        else
            text.insert(random.OneIn(2) ? 0 : at, 1, kMark);
        break;
    case 14: // cut off
        text.erase(at);
        break;
    default: { // white space of every kind around the pieces
        static const wchar_t spaces[] = {L' ', L'\t', L'\v', L'\f', 0x00A0, 0x0085, 0x3000, 0x2028};
        text.insert(at, Length(random, 6), spaces[random.Below(8)]);
        break;
    }
    }
}

// Mutations that only bytes can express.
void MutateBytes(Bytes& bytes, Random& random) {
    switch (random.Below(5)) {
    case 0: // a flipped bit
        if (!bytes.empty())
            bytes[random.Below(bytes.size())] ^= static_cast<char>(1 << random.Below(8));
        break;
    case 1: // an odd byte count
        if (!bytes.empty() && random.OneIn(2))
            bytes.pop_back();
        else
            bytes.push_back(static_cast<char>(random.Below(256)));
        break;
    case 2: // a big-endian mark
        if (bytes.size() >= 2)
            bytes.replace(0, 2, "\xFE\xFF");
        break;
    case 3: { // the text in UTF-8 (ASCII kept, everything else as one '?')
        Bytes utf8 = random.OneIn(2) ? "\xEF\xBB\xBF" : "";
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            utf8 += bytes[i + 1] == 0 ? bytes[i] : '?';
        bytes = utf8;
        break;
    }
    default: // an inserted raw byte, shifting every unit after it
        bytes.insert(random.Below(bytes.size() + 1), 1, static_cast<char>(random.Below(256)));
        break;
    }
}

} // namespace

uint64_t Random::Next() {
    m_state += 0x9E3779B97F4A7C15ull;
    return Mix(m_state);
}

size_t Random::Below(size_t n) {
    return n == 0 ? 0 : static_cast<size_t>(Next() % n);
}

Random InputRandom(uint64_t seed, uint64_t index) {
    return Random(Mix(seed * 0x100000001B3ull ^ Mix(index + 1)));
}

Bytes ToBytes(const TString& units) {
    Bytes bytes(units.size() * 2, '\0');
    for (size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((units[i] >> 8) & 0xFF);
    }
    return bytes;
}

TString ToUnits(const Bytes& bytes) {
    TString units(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

Bytes Mutate(const Corpus& corpus, Random& random) {
    Bytes bytes = corpus.seeds.empty() ? Bytes() : corpus.seeds[random.Below(corpus.seeds.size())];
    size_t count = 1 + random.Below(random.OneIn(4) ? 8 : 3);
    for (size_t i = 0; i < count; ++i) {
        if (random.OneIn(8)) {
            MutateBytes(bytes, random);
            continue;
        }
        // Units are changed on the whole units; an odd last byte stays at the end.
        TString text = ToUnits(bytes);
        Bytes odd = bytes.size() % 2 ? bytes.substr(bytes.size() - 1) : Bytes();
        MutateUnits(text, corpus, random);
        bytes = ToBytes(text) + odd;
    }
    return bytes;
}

std::string Describe(const Bytes& bytes, size_t maxUnits) {
    TString units = ToUnits(bytes);
    std::string out = "L\"";
    for (size_t i = 0; i < units.size() && i < maxUnits; ++i) {
        wchar_t c = units[i];
        if (c == L'\r')
            out += "\\r";
        else if (c == L'\n')
            out += "\\n";
        else if (c == L'\t')
            out += "\\t";
        else if (c == L'"' || c == L'\\')
            out += std::string("\\") + static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            char hex[16];
            snprintf(hex, sizeof hex, "\\x%04X\" L\"", static_cast<unsigned>(c));
            out += hex;
        }
    }
    out += "\"";
    if (units.size() > maxUnits)
        out += " ... (" + std::to_string(units.size()) + " units)";
    if (bytes.size() % 2)
        out += " + odd byte";
    return out;
}

} // namespace nbfuzz
