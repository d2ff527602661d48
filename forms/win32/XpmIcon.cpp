/*
 * Builds a Windows icon from an XPM image held as an array of strings. The first string gives
 * width, height, palette size and characters per pixel. The palette strings that follow map each
 * pixel key to an ARGB colour, and the rows after them are read key by key. The colours fill a
 * top-down 32-bit DIB section with alpha. Transparent pixels also set bits in a monochrome mask,
 * and both bitmaps go to CreateIconIndirect.
 */
#include "XpmIcon.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace forms::win32 {

namespace {

// 0xAARRGGBB; transparent is 0.
std::uint32_t parseColour(const std::string& entry, int charsPerPixel) {
    // The search starts at charsPerPixel - 1, so a key that itself contains " c " is not mistaken
    // for the colour field. For ". c #FF0000" with one character per pixel, c is 1, and the value
    // "#FF0000" gives 0xffff0000.
    const auto c = entry.find(" c ", static_cast<std::size_t>(charsPerPixel) - 1);
    if (c == std::string::npos)
        return 0xff000000;
    std::string value = entry.substr(c + 3);
    value = value.substr(0, value.find(' '));
    if (value.size() == 7 && value[0] == '#')
        return 0xff000000 | static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
    // "None" is transparent; any other colour name is read as opaque black.
    return value == "None" || value == "none" ? 0 : 0xff000000;
}

} // namespace

HICON CreateIconFromXpm(const char* const* xpm) {
    if (!xpm || !xpm[0])
        return nullptr;
    int width = 0;
    int height = 0;
    int colours = 0;
    int cpp = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &cpp) != 4 || width <= 0 ||
        height <= 0 || cpp <= 0)
        return nullptr;

    std::map<std::string, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string entry = xpm[i];
        palette[entry.substr(0, static_cast<std::size_t>(cpp))] = parseColour(entry, cpp);
    }

    // Top-down 32-bit colour with alpha, and the monochrome mask for systems that ignore alpha.
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint32_t> pixels(count);
    // Mask rows are padded to a multiple of 16 bits. A width of 20 gives (35 / 16) * 2 = 4 bytes
    // per row.
    const int maskStride = ((width + 15) / 16) * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(maskStride) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::string row = xpm[1 + colours + y];
        for (int x = 0; x < width; ++x) {
            const auto key =
                row.substr(static_cast<std::size_t>(x * cpp), static_cast<std::size_t>(cpp));
            const auto found = palette.find(key);
            // A key missing from the palette is drawn transparent.
            const std::uint32_t argb = found == palette.end() ? 0 : found->second;
            pixels[static_cast<std::size_t>(y * width + x)] = argb;
            if (argb == 0)
                mask[static_cast<std::size_t>(y * maskStride + x / 8)] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
        }
    }

    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = width;
    // A negative height makes the DIB top-down, so row 0 of the XPM is the top of the icon.
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00ff0000;
    header.bV5GreenMask = 0x0000ff00;
    header.bV5BlueMask = 0x000000ff;
    header.bV5AlphaMask = 0xff000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    HBITMAP monochrome = CreateBitmap(width, height, 1, 1, mask.data());

    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = monochrome;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect makes its own copies of the bitmaps, so both are deleted here whether or
    // not the icon was made.
    DeleteObject(colour);
    DeleteObject(monochrome);
    return icon;
}

} // namespace forms::win32
