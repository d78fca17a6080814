// The drawing of the content tools: a JSON list of filled shapes (rectangles, circles and
// polygons, each with an RGBA colour, later ones over earlier ones) drawn into an RGBA canvas.
// Coordinates are pixels from the top left, multiplied by the scale; a pixel is inside a
// shape when its middle is.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class ShapeRaster {
public:
    ShapeRaster(uint32_t width, uint32_t height, uint32_t background);

    // Draws every shape of the list; false with the reason in *pError for a shape it does not
    // know or a value of the wrong kind.
    bool Fill(const nlohmann::json& shapes, uint32_t scale, std::string* pError);

    uint32_t GetWidth() const { return m_uWidth; }
    uint32_t GetHeight() const { return m_uHeight; }
    // Packed colours, red in the low byte, row after row.
    const std::vector<uint32_t>& GetPixels() const { return m_Pixels; }
    // The pixels as RGBA bytes.
    std::vector<uint8_t> GetRgba() const;

    // The colour over the pixel at its alpha times coverage / 255 (non-premultiplied "over");
    // nothing outside the canvas.
    void Blend(int64_t column, int64_t row, uint32_t colour, uint8_t coverage);

    // Coordinates, after scaling, lie within a million pixels of the origin (so that they
    // convert to whole pixels); false with the reason otherwise.
    static constexpr double kMaxCoordinate = 1e6;
    static bool InRange(double coordinate, std::string* pError);

    // The string under the key; empty when the object lacks it or it is no string.
    static std::string ReadString(const nlohmann::json& object, const char* key);

    // A colour [r, g, b, a] (a defaults to 255) packed, red in the low byte; false when it is
    // no such list.
    static bool ReadColour(const nlohmann::json& value, uint32_t* pColour);

private:
    void Plot(int64_t column, int64_t row, uint32_t colour);

    uint32_t m_uWidth, m_uHeight;
    std::vector<uint32_t> m_Pixels;
};
