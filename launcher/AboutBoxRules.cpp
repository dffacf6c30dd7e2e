/*
 * Works out the About box's numbers from its arguments alone. No state is kept between calls:
 * RainTick's counter belongs to its caller, and chance comes in as rand() results, so equal input
 * gives equal output. DropInterval yields the kind of limit RainTick counts to, and LogoRect the
 * kind of rectangle PlaceRainDrop takes.
 */
#include "AboutBoxRules.h"

#include "MenuScale.h"

#include <algorithm>

std::vector<GradientBand> AboutGradientBands(int right, int bottom, bool dark) {
    int n = std::min(right, bottom);
    n -= n >> 1;
    // n is half the shorter side, rounded up: 300 by 201 gives 101 bands. Below 2, b would not be
    // positive and could not divide the colour steps.
    if (n < 2)
        return {GradientBand{RECT{0, 0, right, bottom},
                             dark ? kAboutDarkPlainColour : kAboutPlainColour}};
    const int b = n - 1;
    // Red and green change together, blue on its own: from the border's value
    // to the innermost one.
    const int fromRedGreen = dark ? 32 : 255;
    const int toRedGreen = dark ? 40 : 160;
    const int fromBlue = dark ? 32 : 255;
    const int toBlue = dark ? 88 : 240;
    std::vector<GradientBand> bands;
    bands.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int redGreen = ((fromRedGreen * b + (toRedGreen - fromRedGreen) * k) / b) & 0xFF;
        const int blue = ((fromBlue * b + (toBlue - fromBlue) * k) / b) & 0xFF;
        bands.push_back(
            GradientBand{RECT{k, k, right - k, bottom - k}, RGB(redGreen, redGreen, blue)});
    }
    return bands;
}

bool LogoFits(int width, int height) {
    return width > 0 && height > 0 && width <= kLogoMaxWidth && height <= kLogoMaxHeight;
}

RECT LogoRect(int width, int height, int dpi) {
    RECT rect;
    rect.left = (ScaleToDpi(82, dpi) - width) >> 1;
    rect.top = (ScaleToDpi(110, dpi) - height) >> 1;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

int DropInterval(int width, int height) {
    // The + 1 keeps the divisor above zero for an empty logo. 80 by 108 gives 3 and 32 by 32 gives
    // 26, so a smaller logo gets drops less often.
    return 524288 / (19 * width * height + 1);
}

int MouseStrength(int strengthScale, bool leftButtonDown) {
    return strengthScale << (leftButtonDown ? 3 : 1);
}

int RandomUpTo(int m, int randValue) {
    // Truncated, so m itself comes only from 32767: with m = 3, 32766 still gives 2.
    return static_cast<int>(static_cast<long double>(m) * randValue / 32767.0L);
}

RainDrop PlaceRainDrop(const RECT& logo, int strengthScale, const int randValues[4]) {
    RainDrop drop;
    drop.x = logo.left + RandomUpTo(logo.right - logo.left + 1, randValues[0]);
    drop.y = logo.top + RandomUpTo(logo.bottom - logo.top + 1, randValues[1]);
    drop.strength = RandomUpTo(strengthScale * 8, randValues[2]);
    drop.size = RandomUpTo(3, randValues[3]) + 1;
    return drop;
}

bool RainTick(int& counter, int interval) {
    // An interval of 3 gives false three times, then true on the fourth tick.
    if (++counter <= interval)
        return false;
    counter = 0;
    return true;
}

TString WebAddressOfText(const TString& text) {
    const size_t at = text.find(L"http://");
    return at == TString::npos ? TString() : text.substr(at);
}
