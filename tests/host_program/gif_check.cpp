// What an animated GIF holds, as stb reads it: its size, its frames and how long it
// plays.
//
//     gif-check FILE
//
// Prints "WIDTH HEIGHT FRAMES CENTISECONDS"; exit status 1 when the file is no GIF
// that decodes to its last frame, 2 without a file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif-check FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int* delays = nullptr;
    int width = 0, height = 0, frames = 0, channels = 0;
    unsigned char* pixels = bytes.empty() ? nullptr
                                          : stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                                      &delays, &width, &height, &frames, &channels, 4);
    if (pixels == nullptr) {
        std::printf("%s: not a GIF that decodes\n", argv[1]);
        return 1;
    }
    long long milliseconds = 0;  // stb gives each frame's delay in milliseconds
    for (int i = 0; i < frames; ++i) milliseconds += delays[i];
    stbi_image_free(pixels);
    std::free(delays);
    std::printf("%d %d %d %lld\n", width, height, frames, milliseconds / 10);
    return 0;
}
