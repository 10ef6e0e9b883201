// Counts the pixels of a kind inside a rectangle of a PNG picture, for the playground's
// screenshot checks:
//
//     png-probe FILE X0 Y0 X1 Y1 KIND     (KIND: banner-green or credit-grey)
//     png-probe FILE X Y landmark OTHER
//
// The first form counts the pixels of the kind, and prints the count. The second
// compares a landmark of two pictures of the same scene drawn by different back ends:
// the 5 x 5 pixels' average colour round (X, Y) in each, and prints the largest
// difference of a channel between the two averages, in levels (0..255), then both
// averages. Exit status 2 when a picture cannot be read.
#include <algorithm>
#include <cmath>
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

struct Rgb {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ~Rgb() { stbi_image_free(pixels); }
    bool Load(const char* path)
    {
        int channels = 0;
        pixels = stbi_load(path, &width, &height, &channels, 3);
        if (pixels == nullptr) std::fprintf(stderr, "cannot read %s\n", path);
        return pixels != nullptr;
    }
    const unsigned char* At(int x, int y) const { return pixels + (static_cast<std::size_t>(y) * width + x) * 3; }
};

} // namespace

// The average colour of the 5 x 5 pixels round (x, y) (those inside the picture).
void Average(const Rgb& picture, int x, int y, double average[3])
{
    int count = 0;
    average[0] = average[1] = average[2] = 0.0;
    for (int row = std::max(y - 2, 0); row <= y + 2 && row < picture.height; ++row) {
        for (int column = std::max(x - 2, 0); column <= x + 2 && column < picture.width; ++column) {
            for (int c = 0; c < 3; ++c) average[c] += picture.At(column, row)[c];
            ++count;
        }
    }
    for (int c = 0; c < 3; ++c) average[c] /= std::max(count, 1);
}

int Landmark(const Rgb& picture, const Rgb& other, int x, int y)
{
    double a[3], b[3];
    Average(picture, x, y, a);
    Average(other, x, y, b);
    double largest = 0.0;
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::fabs(a[c] - b[c]));
    std::printf("%.0f %.0f,%.0f,%.0f %.0f,%.0f,%.0f\n", std::ceil(largest), a[0], a[1], a[2], b[0], b[1], b[2]);
    return 0;
}

int main(int argc, char** argv)
{
    const bool landmark = argc == 6 && std::strcmp(argv[4], "landmark") == 0;
    const bool differs = argc == 8 && std::strcmp(argv[6], "differs") == 0;
    if (argc != 7 && !differs && !landmark) {
        std::fprintf(stderr, "usage: png-probe FILE X0 Y0 X1 Y1 banner-green|credit-grey\n"
                             "       png-probe FILE X0 Y0 X1 Y1 differs OTHER\n"
                             "       png-probe FILE X Y landmark OTHER\n");
        return 2;
    }
    Rgb picture, other;
    if (!picture.Load(argv[1]) || ((differs || landmark) && !other.Load(argv[differs ? 7 : 5]))) return 2;
    if (landmark) return Landmark(picture, other, std::atoi(argv[2]), std::atoi(argv[3]));
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
    bool (*kind)(const unsigned char*) = std::strcmp(argv[6], "banner-green") == 0 ? BannerGreen : CreditGrey;
    long count = 0;
    for (int y = std::max(y0, 0); y < y1 && y < picture.height; ++y) {
        for (int x = std::max(x0, 0); x < x1 && x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            if (!differs) {
                count += kind(p) ? 1 : 0;
            } else if (x >= other.width || y >= other.height) {
                ++count;
            } else {
                const unsigned char* q = other.At(x, y);
                count += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
            }
        }
    }
    std::printf("%ld\n", count);
    return 0;
}
