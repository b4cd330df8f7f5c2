// The row widening behind --scale: every pixel of every size repeated
// exactly, each factor and pixel size having a path of its own.

#include "WideRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
struct Case {
    // Bytes per pixel, then how often each pixel is repeated; Case{3, 2} runs as "24bitsTimes2".
    int bytes, times;
};

class WideRows : public ::testing::TestWithParam<Case> {};

TEST_P(WideRows, RepeatsEachPixelExactlyAndWritesNoFurther) {
    const Case c = GetParam();
    // An odd width leaves a remainder for a path that takes pixels in pairs or fours.
    const int width = 7;
    std::vector<unsigned char> in(static_cast<std::size_t>(width * c.bytes));
    // 37 is odd, so the values repeat only after 256 bytes, and the longest row here is 28.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<unsigned char>(i * 37 + 11); // no two pixels alike, nor two bytes
    const std::size_t wide = static_cast<std::size_t>(width * c.times * c.bytes);
    // The 16 extra bytes catch an overrun. 0xAB would first occur in the input pattern at byte 32,
    // so a pixel byte copied too far can't pass for an untouched one.
    std::vector<unsigned char> out(wide + 16, 0xAB);
    widen_row(in.data(), out.data(), width, c.bytes, c.times);
    // Dividing the output column by the factor gives its source pixel: at a factor of 3, columns
    // 18 to 20 all come from pixel 6.
    for (int x = 0; x < width * c.times; ++x)
        EXPECT_EQ(0, std::memcmp(&out[static_cast<std::size_t>(x * c.bytes)],
                                 &in[static_cast<std::size_t>(x / c.times * c.bytes)],
                                 static_cast<std::size_t>(c.bytes)))
            << "pixel " << x;
    for (std::size_t i = wide; i < out.size(); ++i)
        EXPECT_EQ(0xAB, out[i]) << "written past the row at byte " << i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryDepthAndFactor, WideRows, ::testing::Values(
    Case{1, 2}, Case{2, 2}, Case{3, 2}, Case{4, 2},
    Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{4, 3},
    Case{1, 4}, Case{2, 4}, Case{3, 4}, Case{4, 4}),
    [](const ::testing::TestParamInfo<Case>& param) {
        return std::to_string(param.param.bytes * 8) + "bitsTimes" + std::to_string(param.param.times);
    });
// clang-format on
} // namespace

namespace {
// The nearest sampling behind --fullscreen, on the CPU and in the server.
TEST(SampleRow, TakesEachPixelFromItsColumnAndWritesNoFurther) {
    // Indexes into the four input pixels, so each must stay within 0 to 3. They repeat, skip ahead
    // from 1 to 3 and step back to 2, so copying in sequence would fail.
    const int columns[] = {0, 0, 1, 3, 3, 3, 2};
    const int count = 7;
    for (int bytes = 1; bytes <= 4; ++bytes) {
        std::vector<unsigned char> in(static_cast<std::size_t>(4 * bytes));
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<unsigned char>(i * 37 + 11);
        std::vector<unsigned char> out(static_cast<std::size_t>(count * bytes) + 16, 0xAB);
        sample_row(in.data(), out.data(), columns, count, bytes);
        // With 3 bytes a pixel, output pixel 6 is bytes 18 to 20 and must match input bytes 6 to
        // 8, column 2.
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(0, std::memcmp(&out[static_cast<std::size_t>(k * bytes)],
                                     &in[static_cast<std::size_t>(columns[k] * bytes)],
                                     static_cast<std::size_t>(bytes)))
                << bytes << " bytes, pixel " << k;
        for (std::size_t i = static_cast<std::size_t>(count * bytes); i < out.size(); ++i)
            EXPECT_EQ(0xAB, out[i]) << bytes << " bytes: written past the row at byte " << i;
    }
}
} // namespace
