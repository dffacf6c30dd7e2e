/*
 * Decodes UTF-8 into UTF-16 in one pass: a lead byte gives the sequence length and its first bits,
 * each continuation byte adds six more, and the finished code point is checked before it is
 * appended. A failure cuts `units` back to its length at entry.
 */
#include "Utf8Text.h"

namespace {

// The length of the sequence a lead byte starts, and the bits it carries; 0
// for a byte that cannot start one.
int SequenceLength(unsigned char lead, char32_t& value) {
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    // C0 and C1 could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        value = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        value = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        value = lead & 0x07;
        return 4;
    }
    return 0;
}

// The smallest code point each length may carry: anything below is an
// overlong form.
constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};

} // namespace

bool DecodeUtf8Text(const unsigned char* bytes, size_t size, TString& units) {
    size_t pos = 0;
    if (size >= 3 && bytes[0] == kUtf8Mark[0] && bytes[1] == kUtf8Mark[1] &&
        bytes[2] == kUtf8Mark[2])
        pos = 3;
    const size_t kept = units.size();
    // Enough for the whole text: no sequence gives more units than it has bytes.
    units.reserve(kept + (size - pos));
    while (pos < size) {
        char32_t value = 0;
        const int length = SequenceLength(bytes[pos], value);
        // The length check must precede the loop below, which reads the continuation bytes
        // unchecked.
        if (length == 0 || (length == 1 && value == 0) ||
            size - pos < static_cast<size_t>(length)) {
            units.resize(kept);
            return false;
        }
        for (int i = 1; i < length; ++i) {
            const unsigned char next = bytes[pos + static_cast<size_t>(i)];
            if ((next & 0xC0) != 0x80) {
                units.resize(kept);
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            units.resize(kept);
            return false;
        }
        if (value < 0x10000) {
            units += static_cast<wchar_t>(value);
        } else {
            // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00.
            value -= 0x10000;
            units += static_cast<wchar_t>(0xD800 + (value >> 10));
            units += static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
        }
        pos += static_cast<size_t>(length);
    }
    return true;
}
