// Pictures for the glyph tests, made as 24-bit BMP files in memory.
#pragma once

#include "converter/TBitmap.h"
#include "support/BmpWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glimtest {

// A picture whose pixel (x, y) has the colour `colour` gives.
inline std::string PictureOf(int width, int height, const std::function<Bgr(int x, int y)>& colour)
{
    std::vector<std::vector<Bgr>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[static_cast<std::size_t>(y)].push_back(colour(x, y));
    return MakeBmp24(rows);
}

inline Bgr GreyPixel(int value)
{
    const auto v = static_cast<std::uint8_t>(value);
    return {v, v, v};
}

inline void Load(glim::TBitmap& bitmap, const std::string& file)
{
    bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

} // namespace glimtest
