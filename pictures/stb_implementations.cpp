// stb's implementations for the Windows build of the picture writer and of its tests:
// Debian's libstb-dev ships them compiled for Linux only, so they are compiled here
// from the same headers.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
