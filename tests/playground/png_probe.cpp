// Counts the pixels of a kind inside a rectangle of a PNG picture, for the playground's
// screenshot checks:
//
//     png-probe FILE X0 Y0 X1 Y1 KIND     (KIND: banner-green or credit-grey)
//
// Prints the count. Exit status 2 when the picture cannot be read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <stb_image.h>

namespace {

// The banner's opaque green (0, 220, 60), give or take its anti-aliased rim.
bool BannerGreen(const unsigned char* p) { return p[1] > 170 && p[0] < 60 && p[2] < 110; }

// The credit line's light grey (200, 200, 200 at alpha 200): grey whatever lies behind it,
// unlike the sky (blue) or the turf (green) of the scene, and brighter than the empty canvas.
bool CreditGrey(const unsigned char* p)
{
    return p[0] > 150 && std::abs(p[0] - p[1]) < 16 && std::abs(p[0] - p[2]) < 16 && std::abs(p[1] - p[2]) < 16;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: png-probe FILE X0 Y0 X1 Y1 banner-green|credit-grey\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
    bool (*kind)(const unsigned char*) = std::strcmp(argv[6], "banner-green") == 0 ? BannerGreen : CreditGrey;
    long count = 0;
    for (int y = y0; y < y1 && y < height; ++y)
        for (int x = x0; x < x1 && x < width; ++x)
            if (x >= 0 && y >= 0 && kind(pixels + (static_cast<std::size_t>(y) * width + x) * 3)) ++count;
    stbi_image_free(pixels);
    std::printf("%ld\n", count);
    return 0;
}
