// UTF-8 text as editors save it, decoded to UTF-16 code units; anything that
// is not well-formed UTF-8 text is refused whole.
#include <string>
#include <gtest/gtest.h>

#include "Utf8Text.h"

namespace {

struct Decoded {
    bool ok;
    TString units;
};

// The output starts as "kept", which lets the tests tell appending from overwriting on success and
// see that a refusal leaves the string untouched.
Decoded Decode(const std::string& bytes) {
    TString units = L"kept";
    const bool ok =
        DecodeUtf8Text(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), units);
    return {ok, units};
}

} // namespace

TEST(Utf8Text, WellFormedTextIsDecodedAfterWhatWasThere) {
    struct Case {
        const char* name;
        std::string bytes;
        TString units;
    };
    // F0 9F 98 80 is U+1F600. Taking off 10000 leaves F600, whose upper ten bits 3D and lower ten
    // bits 200 give the pair D83D DE00. The last case joins U+0080, U+0800 and U+10000, the lowest
    // code points that need two, three and four bytes.
    const Case cases[] = {
        {"nothing", "", L""},
        {"only the mark", "\xEF\xBB\xBF", L""},
        {"ASCII", "A = b\r\n", L"A = b\r\n"},
        {"mark, then text", "\xEF\xBB\xBFx", L"x"},
        {"a mark later on is text", "x\xEF\xBB\xBF", L"x\uFEFF"},
        {"two bytes", "\xC3\xA9", L"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", L"\u20AC"},
        {"four bytes: a surrogate pair", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {"the last code point", "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},
        {"the smallest of each length", std::string("\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80"),
         L"\u0080\u0800\xD800\xDC00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.bytes);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.units, L"kept" + c.units);
    }
}

TEST(Utf8Text, AnythingElseIsRefusedWhole) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Strings with a NUL byte are given an explicit length, since the constructor would otherwise
    // end at the first NUL. Overlong forms spell a character in more bytes than it needs: C0 AF
    // would be a slash. F4 90 80 80 would be U+110000, one past the last code point.
    const Case cases[] = {
        {"Windows-1252", "Caf\xE9"},
        {"UTF-16 without its mark", std::string("A\0=\0", 4)},
        {"a NUL byte", std::string("a\0b", 3)},
        {"a lone continuation byte", "a\x80"},
        {"cut short at the end", "a\xE2\x82"},
        {"cut short by the next character", "\xE2\x82x"},
        {"overlong two bytes", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"overlong four bytes", "\xF0\x80\x80\xAF"},
        {"a surrogate written out", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"bytes that start nothing", "\xF5\x80\x80\x80"},
        {"FF", "\xFF"},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0a", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.units, L"kept") << "nothing appended";
    }
}
