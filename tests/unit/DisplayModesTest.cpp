// The host's display modes: the depths a display shows are those its primary planes scan out,
// never those of the cursor and overlay planes that lie over the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DisplayModes.h"

namespace {

using platform::GraphicsMode;
using platform::host::Plane;
using platform::host::PlaneKind;

// DRM's fourcc codes, written out here rather than taken from libdrm, so that a wrong format
// in the platform shows.
constexpr std::uint32_t Fourcc(const char (&code)[5]) {
    return static_cast<std::uint32_t>(code[0]) | static_cast<std::uint32_t>(code[1]) << 8 |
           static_cast<std::uint32_t>(code[2]) << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}
const std::uint32_t kXrgb8888 = Fourcc("XR24");
const std::uint32_t kArgb8888 = Fourcc("AR24");
const std::uint32_t kXbgr8888 = Fourcc("XB24");
const std::uint32_t kRgb565 = Fourcc("RG16");
const std::uint32_t kRgb888 = Fourcc("RG24");
const std::uint32_t kNv12 = Fourcc("NV12");
const std::uint32_t kYuyv = Fourcc("YUYV");

struct PlaneCase {
    std::string name;
    std::vector<Plane> planes;
    std::string depths;  // the bits of the modes of one resolution, in order
};

void PrintTo(const PlaneCase& c, std::ostream* out) {
    *out << c.name;
}

class DisplayDepths : public testing::TestWithParam<PlaneCase> {};

TEST_P(DisplayDepths, AreThoseOfThePrimaryPlanes) {
    const auto modes = platform::host::ModesOf({{640, 480, 60}},
                                               platform::host::DepthsOfPlanes(GetParam().planes));
    std::string depths;
    for (const GraphicsMode& mode : modes) {
        EXPECT_EQ(mode.width, 640u);
        EXPECT_EQ(mode.height, 480u);
        depths += (depths.empty() ? "" : " ") + std::to_string(mode.bitCount);
    }
    EXPECT_EQ(depths, GetParam().depths);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, DisplayDepths,
    testing::Values(
        // A desktop card's shape: one primary plane for each display engine, a cursor plane
        // and an overlay plane that takes video formats and 24-bit RGB besides.
        PlaneCase{"PrimaryOf32And16BitsBesideACursorAndAnOverlay",
                  {{PlaneKind::Primary, {kXrgb8888, kArgb8888, kXbgr8888, kRgb565}},
                   {PlaneKind::Cursor, {kArgb8888}},
                   {PlaneKind::Overlay, {kXrgb8888, kRgb565, kRgb888, kNv12, kYuyv}},
                   {PlaneKind::Primary, {kXrgb8888, kArgb8888, kXbgr8888, kRgb565}},
                   {PlaneKind::Cursor, {kArgb8888}}},
                  "16 32"},
        // A virtual card: its primary plane scans out 32 bits only, so 16-bit modes that the
        // overlay plane could take are not the display's.
        PlaneCase{"PrimaryOf32BitsOnlyWithA16BitOverlay",
                  {{PlaneKind::Primary, {kXrgb8888}},
                   {PlaneKind::Cursor, {kArgb8888}},
                   {PlaneKind::Overlay, {kRgb565, kRgb888}}},
                  "32"},
        PlaneCase{"CursorOnlyFormatsCountForNothing",
                  {{PlaneKind::Primary, {kRgb565}}, {PlaneKind::Cursor, {kArgb8888}}},
                  "16"},
        // A primary plane of video formats alone shows none of the program's depths.
        PlaneCase{"PrimaryOfVideoFormatsOnly", {{PlaneKind::Primary, {kNv12, kYuyv}}}, ""},
        // A kernel that lists overlay planes alone: the primary plane every mode-setting
        // driver has scans out XRGB8888.
        PlaneCase{"NoPrimaryListed", {{PlaneKind::Overlay, {kRgb565, kRgb888}}}, "32"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
