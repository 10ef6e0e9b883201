// Frame pictures of arbitrary scenes.
//
// The input is read as raw bytes and 32-bit numbers, so that not-a-number, both
// infinities, subnormals and the largest floats and rotations come up as often as any
// other value, in this order (bytes missing at the end read as zero):
//   canvas width, height        1 byte each: 0 to 254 pixels, 255 one past the largest picture
//   switches                    1 byte: 1 camera, 2 ball, 4 first car, 8 second car
//   camera location, rotation   3 floats, 3 int32, then the field of view, 1 float
//   ball location               3 floats
//   each car                    location and velocity, 6 floats
//   then texts, up to 8:        colour 4 bytes, position 2 int32, x and y scale 2 floats,
//                               1 byte (bit 0 drop shadow, bits 4-7 the text's length),
//                               the text's bytes
// The scene is drawn as a frame picture, and then:
// - the picture has the canvas size, or is empty for a size no picture can have;
// - every pixel is opaque: the scene and the texts are blended over an opaque ground.
// The sanitizers catch any float converted to a pixel or a colour that does not fit.
// Any breach aborts, which libFuzzer reports as a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_reader.h"
#include "pictures/frame_picture.h"
#include "world/world.h"
#include "standin/standin_host.h"

namespace {

constexpr int kMaxTexts = 8;
constexpr std::uint8_t kBeyondLargestPicture = 255;

enum Switch : std::uint8_t { kCamera = 1, kBall = 2, kFirstCar = 4, kSecondCar = 8 };

int CanvasSide(std::uint8_t byte) { return byte == kBeyondLargestPicture ? pictures::kMaxPictureSidePixels + 1 : byte; }

void Require(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

const pictures::Font& TheFont()
{
    static const pictures::Font font = [] {
        pictures::Font loaded;
        Require(loaded.Load(pictures::kDefaultFontPath), "cannot read the font");
        return loaded;
    }();
    return font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in{data, size};
    standin::Host host;
    const int width = CanvasSide(in.Byte()), height = CanvasSide(in.Byte());
    host.SetCanvasSize(width, height);
    const std::uint8_t switches = in.Byte();
    const Vector cameraAt = in.Vec();
    const Rotator rotation{in.Raw<std::int32_t>(), in.Raw<std::int32_t>(), in.Raw<std::int32_t>()};
    const float fov = in.Float();
    if (switches & kCamera) host.SetCamera(cameraAt, rotation, fov);
    const Vector ballAt = in.Vec();
    if (switches & kBall) host.SetBall(ballAt, Vector{});
    for (std::uint8_t car : {kFirstCar, kSecondCar}) {
        const Vector location = in.Vec(), velocity = in.Vec();
        if (switches & car) host.AddCar(location, velocity);
    }

    pictures::FrameScene scene = pictures::SceneOf(host);
    for (int i = 0; i < kMaxTexts && !in.AtEnd(); ++i) {
        standin::CanvasCall colour;
        colour.kind = standin::CanvasCall::Kind::Color;
        colour.red = in.Byte(), colour.green = in.Byte(), colour.blue = in.Byte(), colour.alpha = in.Byte();
        standin::CanvasCall position;
        position.kind = standin::CanvasCall::Kind::Position;
        position.position = Vector2{in.Raw<std::int32_t>(), in.Raw<std::int32_t>()};
        standin::CanvasCall text;
        text.kind = standin::CanvasCall::Kind::Text;
        text.xScale = in.Float();
        text.yScale = in.Float();
        const std::uint8_t flags = in.Byte();
        text.dropShadow = (flags & 1) != 0;
        for (int n = flags >> 4; n > 0; --n) text.text += static_cast<char>(in.Byte());
        scene.calls.push_back(colour);
        scene.calls.push_back(position);
        scene.calls.push_back(text);
    }

    const pictures::Picture picture = pictures::RenderFramePicture(scene, TheFont());
    const bool possible = width > 0 && height > 0 && width <= pictures::kMaxPictureSidePixels &&
                          height <= pictures::kMaxPictureSidePixels;
    if (!possible) {
        Require(picture.Empty(), "a picture was made of a canvas no picture can have");
        return 0;
    }
    Require(picture.Width() == width && picture.Height() == height, "the picture does not have the canvas size");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) Require(picture.At(x, y).a == 255, "a pixel is not opaque");
    }
    return 0;
}
