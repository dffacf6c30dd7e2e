// The water under the About box's logo, without a window: disturbances at the
// borders, the wave step and the refraction worked out by hand, and the
// surface coming to rest.
#include <cstdint>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "Ripple.h"

namespace {

// A 3 by 3 logo placed at (10, 20) of the client area.
RippleSurface SmallSurface() {
    return MakeRippleSurface(3, 3, 10, 20);
}

// The interior cells (rows and columns 1..height, 1..width) of a field.
std::vector<int> Interior(const RippleSurface& s, const std::vector<int>& field) {
    std::vector<int> cells;
    for (int row = 1; row <= s.height; ++row)
        for (int column = 1; column <= s.width; ++column)
            cells.push_back(field[RippleCell(s, row, column)]);
    return cells;
}

bool BorderIsZero(const RippleSurface& s, const std::vector<int>& field) {
    for (int row = 0; row < s.height + 2; ++row)
        for (int column = 0; column < s.width + 2; ++column) {
            bool border = row == 0 || column == 0 || row == s.height + 1 || column == s.width + 1;
            if (border && field[RippleCell(s, row, column)] != 0)
                return false;
        }
    return true;
}

} // namespace

TEST(Ripple, DisturbSetsTheCellsOfItsSquareThatLieOnTheLogo) {
    struct Case {
        int x, y, size;
        std::vector<int> interior; // row-major, 3 by 3
    };
    const int s = -40; // strength 40 pushes the surface down
    const Case cases[] = {
        // Size 1 on the logo's first pixel.
        {10, 20, 1, {s, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Size 2 covers the point and the pixels left of and above it: at the
        // logo's top left corner only the corner itself lies on the logo.
        {10, 20, 2, {s, 0, 0, 0, 0, 0, 0, 0, 0}},
        // ... and one pixel beyond the bottom right corner reaches just it.
        {13, 23, 2, {0, 0, 0, 0, 0, 0, 0, 0, s}},
        // Size 3 is centred: at the bottom right corner four cells remain.
        {12, 22, 3, {0, 0, 0, 0, s, s, 0, s, s}},
        // Centred one pixel outside the top left corner: only the corner.
        {9, 19, 3, {s, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Fully outside the logo: nothing.
        {8, 20, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {14, 21, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " size " << c.size);
        RippleSurface surface = SmallSurface();
        RippleDisturb(surface, c.x, c.y, 40, c.size);
        EXPECT_EQ(Interior(surface, surface.current), c.interior);
        EXPECT_TRUE(BorderIsZero(surface, surface.current));
        bool touched = false;
        for (int cell : c.interior)
            touched = touched || cell != 0;
        EXPECT_EQ(surface.still, !touched);
    }
}

TEST(Ripple, ZeroStrengthLeavesTheSurfaceStill) {
    RippleSurface surface = SmallSurface();
    RippleDisturb(surface, 11, 21, 0, 2);
    EXPECT_TRUE(surface.still);
    EXPECT_EQ(Interior(surface, surface.current), std::vector<int>(9, 0));
}

TEST(Ripple, OneDisturbedCellAfterOneAndTwoSteps) {
    RippleSurface surface = SmallSurface();
    RippleDisturb(surface, 11, 21, 64, 1); // the centre cell := -64

    // Step 1: the centre's neighbours see only it.
    //   side:   (13 * -64) >> 5 = -26, damped: -26 - (-26 >> 5) = -25
    //   corner: ( 3 * -64) >> 5 = -6,  damped: -6 - (-1) = -5
    //   centre: 0 (all neighbours 0, previous 0)
    RippleStep(surface);
    EXPECT_EQ(Interior(surface, surface.current),
              (std::vector<int>{-5, -25, -5, -25, 0, -25, -5, -25, -5}));
    EXPECT_EQ(Interior(surface, surface.previous), (std::vector<int>{0, 0, 0, 0, -64, 0, 0, 0, 0}));

    // Step 2:
    //   centre: (4 * -5 * 3 + 4 * -25 * 13) >> 5 = -1360 >> 5 = -43;
    //           -43 - (-64) = 21; 21 - (21 >> 5) = 21
    //   side (top): straight -5 - 5 = -10, diagonal -25 - 25 = -50:
    //           (-150 - 130) >> 5 = -9; -9 - 0 = -9; -9 - (-1) = -8
    //   corner (top left): straight -25 - 25 = -50, diagonal 0:
    //           -650 >> 5 = -21; -21 - (-1) = -20
    RippleStep(surface);
    EXPECT_EQ(Interior(surface, surface.current),
              (std::vector<int>{-20, -8, -20, -8, 21, -8, -20, -8, -20}));
    EXPECT_TRUE(BorderIsZero(surface, surface.current));
    EXPECT_TRUE(BorderIsZero(surface, surface.previous));
}

TEST(Ripple, PixelsFollowTheSlopeAndDarkenWhereTheirSourceFallsOutside) {
    // A 4 by 2 logo; source pixel k is 0x102030 + k, the output starts white.
    const int width = 4, height = 2;
    std::vector<std::uint32_t> source;
    for (std::uint32_t k = 0; k < 8; ++k)
        source.push_back(0x102030 + k);
    const std::uint32_t white = 0xFFFFFF, dark = 0xE0E0E0; // white darkened once
    auto s = [&](int k) { return source[k]; };
    struct Case {
        int row, column, value; // one cell of the current field
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        // A bump of 8 under pixel (0, 1): its left neighbour looks one to the
        // right (dx = 8 >> 3), its right neighbour one to the left
        // (dx = -8 >> 3), the pixel below it one up (dy = -1): all see pixel 1.
        {1, 2, 8, {s(1), s(1), s(1), s(3), s(4), s(1), s(6), s(7)}},
        // A dip of -16 under pixel (1, 2) pushes its neighbours' sources two
        // pixels away, off the logo for the left, right and upper neighbour.
        {2, 3, -16, {s(0), s(1), dark, s(3), s(4), dark, s(6), dark}},
        // Shifts round down (arithmetic shift): a slope of -1 moves pixel 0's
        // source off the logo; of +7 the slope moves nothing, of -7 it moves
        // pixels 2 and 5 back to pixel 1.
        {1, 2, -1, {dark, s(1), s(2), s(3), s(4), s(5), s(6), s(7)}},
        {1, 2, 7, {s(0), s(1), s(1), s(3), s(4), s(1), s(6), s(7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
        RippleSurface surface = MakeRippleSurface(width, height, 0, 0);
        surface.current[RippleCell(surface, c.row, c.column)] = c.value;
        std::vector<std::uint32_t> output(8, white);
        RipplePixels(surface, source.data(), output.data());
        EXPECT_EQ(output, c.expected);
    }
}

TEST(Ripple, DarkeningTakesAnEighthOfEachChannel) {
    EXPECT_EQ(DarkenPixel(0xFFFFFF), 0xE0E0E0u);
    EXPECT_EQ(DarkenPixel(0x102030), 0x0E1C2Au);
    EXPECT_EQ(DarkenPixel(0x070707), 0x070707u); // below 8 nothing is taken
    EXPECT_EQ(DarkenPixel(0x0), 0x0u);
}

TEST(Ripple, RenderStepsFirstThenRefracts) {
    RippleSurface surface = MakeRippleSurface(4, 2, 0, 0);
    RippleDisturb(surface, 1, 0, 64, 1);
    RippleSurface stepped = surface;
    RippleStep(stepped);

    std::vector<std::uint32_t> source = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint32_t> rendered(8, 0xFFFFFF), expected(8, 0xFFFFFF);
    RippleRender(surface, source.data(), rendered.data());
    RipplePixels(stepped, source.data(), expected.data());
    EXPECT_EQ(surface.current, stepped.current);
    EXPECT_EQ(rendered, expected);
    EXPECT_NE(rendered, source) << "one step of a strong drop moves some pixels";
}

TEST(Ripple, TheSurfaceComesToRest) {
    RippleSurface surface = MakeRippleSurface(20, 12, 0, 0);
    EXPECT_TRUE(RippleIsStill(surface));
    RippleDisturb(surface, 5, 5, 128, 3);
    RippleDisturb(surface, 15, 8, 96, 2);
    EXPECT_FALSE(RippleIsStill(surface));
    int steps = 0;
    while (!RippleIsStill(surface) && steps < 20000) {
        RippleStep(surface);
        ++steps;
    }
    EXPECT_TRUE(surface.still);
    EXPECT_GT(steps, 10);
    EXPECT_LT(steps, 20000) << "the waves die down";
    EXPECT_EQ(Interior(surface, surface.current), std::vector<int>(20 * 12, 0));
    // The flag stays until the next disturbance.
    RippleDisturb(surface, 0, 0, 8, 1);
    EXPECT_FALSE(RippleIsStill(surface));
}
