#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>

// The pictures of a GIF file as stb reads them (each frame composed over the ones
// before it), with each frame's delay in milliseconds; no frames when it cannot be read.
struct ReadBack {
    int width = 0, height = 0, frames = 0;
    std::vector<unsigned char> rgba;
    std::vector<int> delays;
};

inline ReadBack ReadGif(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ReadBack back;
    int* delays = nullptr;
    int channels = 0;
    unsigned char* pixels = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays,
                                                      &back.width, &back.height, &back.frames, &channels, 4);
    if (pixels == nullptr) return ReadBack{};
    back.rgba.assign(pixels, pixels + static_cast<std::size_t>(back.width) * back.height * 4 * back.frames);
    back.delays.assign(delays, delays + back.frames);
    stbi_image_free(pixels);
    std::free(delays);
    return back;
}
