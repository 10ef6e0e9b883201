#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/types.h"
#include "standin/physics.h"
#include "standin/picture.h"
#include "standin/standin_host.h"

// One overlay frame as a picture: the stand-in world seen through its camera (the
// ground with the field's grid, the ball, the cars, their shadows) and, on top, every
// text the frame's canvas calls drew, in a real font.
namespace standin {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Height in pixels, ascender to descender, of a text drawn at scale 1.0: a banner at
// scale 1.4 stands about 50 pixels tall, as a game's banner does on a 1080-line screen.
constexpr float kTextPixelsAtScale1 = 36.0f;

// A TrueType font, read once and rasterised per glyph.
class Font {
public:
    Font();
    ~Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;

    // Reads the font file; false when it cannot be read or holds no font.
    bool Load(const std::string& path);
    bool Loaded() const;
    // Draws UTF-8 text with the top-left corner of its line at (x, y), the line
    // heightPixels tall and its glyphs widened by widthScale. Nothing happens for a
    // size that is not positive and finite.
    void Draw(Picture& picture, float x, float y, float heightPixels, float widthScale, const std::string& text,
              Rgba colour) const;
    // Width in pixels of the text as Draw would draw it.
    float Measure(const std::string& text, float heightPixels, float widthScale) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

// The camera as the pictures use it; agrees with Host::ProjectF.
struct ViewCamera {
    bool present = false;
    Vector location;
    double forward[3] = {1, 0, 0}, right[3] = {0, 1, 0}, up[3] = {0, 0, 1};
    double focal = 0.0;  // pixels: (width / 2) / tan(fov / 2)
    double centerX = 0.0, centerY = 0.0;
};
ViewCamera ViewOf(const Host& host);
// A camera that can be seen through: present, every number finite, a positive focal
// length (a field of view of 0 or 180 degrees, or not a number, has none).
bool IsValidView(const ViewCamera& view);
// Distance of a point in front of the camera, along its view direction (UU).
double DepthOf(const ViewCamera& view, Vector point);
// The screen point of a world point in front of the camera; false when it is not
// further in front than the near distance.
bool ProjectPoint(const ViewCamera& view, Vector point, Point2& screen);

// What a frame picture shows, taken from the host when the frame is drawn, so that the
// picture can be made later (making it takes far longer than drawing the frame).
struct FrameScene {
    Vector2 canvasSize;
    ViewCamera view;
    bool hasBall = false;
    Vector ball;
    std::vector<CarBox> cars;
    std::vector<CanvasCall> calls;
};
FrameScene SceneOf(const Host& host);

// The world alone, with a plain background when there is no camera or no valid one.
void DrawScene(Picture& picture, const FrameScene& scene);
void DrawScene(Picture& picture, const Host& host);
// The texts of one frame's canvas calls: colour and position carry over from the calls
// before each text, white and (0, 0) until set. A text with a drop shadow gets a dark
// copy a little below and to the right.
void DrawCanvasCalls(Picture& picture, const std::vector<CanvasCall>& calls, const Font& font);
// A frame as a picture of the canvas size: the scene, then the canvas calls. Empty when
// the canvas size is not positive or larger than kMaxPictureSidePixels.
Picture RenderFramePicture(const FrameScene& scene, const Font& font);
// The host's last drawn frame.
Picture RenderFramePicture(const Host& host, const Font& font);

} // namespace standin
