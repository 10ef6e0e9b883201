// Whether PNG files are whole: each decodes to its last pixel and ends with its IEND
// chunk, as a file cut short by a full disk would not.
//
//     png-check FILE...
//
// Prints each file that is not whole; exit status 1 when any is not, 2 without files.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>

namespace {

// The PNG file's last chunk: no data, the type IEND, and its CRC.
const unsigned char kIendChunk[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

bool EndsWithIend(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return bytes.size() >= sizeof kIendChunk &&
           std::memcmp(bytes.data() + bytes.size() - sizeof kIendChunk, kIendChunk, sizeof kIendChunk) == 0;
}

bool Decodes(const char* path)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path, &width, &height, &channels, 4);
    stbi_image_free(pixels);
    return pixels != nullptr && width > 0 && height > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: png-check FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (Decodes(argv[i]) && EndsWithIend(argv[i])) continue;
        std::printf("not a whole PNG: %s\n", argv[i]);
        status = 1;
    }
    return status;
}
