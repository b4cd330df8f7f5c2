// Where the fullscreen picture goes and which game pixel each screen pixel
// shows. The server's own sampling is checked against this in a real window
// (e2e.window_fullscreen_*); here, the properties a player sees.

#include "FrameFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Area {
    int w, h;
    FrameFit want;
};

class FitFrame : public ::testing::TestWithParam<Area> {};

TEST_P(FitFrame, KeepsTheAspectAndCentresOnBars) {
    const Area a = GetParam();
    const FrameFit got = fit_frame(800, 600, a.w, a.h);
    EXPECT_EQ(got.x, a.want.x);
    EXPECT_EQ(got.y, a.want.y);
    EXPECT_EQ(got.w, a.want.w);
    EXPECT_EQ(got.h, a.want.h);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Screens, FitFrame, ::testing::Values(
    Area{1920, 1080, {240, 0, 1440, 1080}},
    Area{3840, 2160, {480, 0, 2880, 2160}},
    Area{1366, 768, {171, 0, 1024, 768}},
    Area{1600, 1200, {0, 0, 1600, 1200}},   // an exact 4:3
    Area{1000, 1000, {0, 125, 1000, 750}},  // taller than wide: bars above and below
    Area{933, 700, {0, 0, 933, 699}}));     // a resized window: the odd pixel left over
// clang-format on

// Every game pixel shows, in order, and a whole factor gives whole blocks.
TEST(FramePixel, ShowsEveryPixelInOrderInBlocksOfTheFactor) {
    for (const int scaled : {1024, 1440, 1600, 2880, 933, 1415}) {
        std::vector<int> seen(800, 0);
        int last = -1;
        for (int i = 0; i < scaled; ++i) {
            const int p = frame_pixel(i, 0, scaled, 800);
            ASSERT_TRUE(p == last || p == last + 1) << scaled << " columns: " << p << " at " << i;
            ++seen[static_cast<std::size_t>(p)];
            last = p;
        }
        EXPECT_EQ(last, 799) << scaled;
        const int low = scaled / 800, high = (scaled + 799) / 800;
        for (int p = 0; p < 800; ++p)
            EXPECT_TRUE(seen[static_cast<std::size_t>(p)] == low ||
                        seen[static_cast<std::size_t>(p)] == high)
                << scaled << " columns: pixel " << p << " is " << seen[static_cast<std::size_t>(p)]
                << " wide";
    }
}

TEST(FramePixel, IsOutsideTheFrameOnTheBars) {
    const FrameFit fit = fit_frame(800, 600, 1920, 1080);
    EXPECT_EQ(frame_pixel(239, fit.x, fit.w, 800), -1);
    EXPECT_EQ(frame_pixel(240, fit.x, fit.w, 800), 0);
    EXPECT_EQ(frame_pixel(1679, fit.x, fit.w, 800), 799);
    EXPECT_EQ(frame_pixel(1680, fit.x, fit.w, 800), -1);
}
} // namespace
