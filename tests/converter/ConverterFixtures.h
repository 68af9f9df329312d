// Helpers shared by the converter tests.
#pragma once

#include "base/Errors.h"
#include "converter/TAsciiArt.h"
#include "converter/TBitmap.h"

#include <cstdint>
#include <string>

namespace glimtest {

inline void LoadBytes(glim::TBitmap& bitmap, const std::string& bytes)
{
    bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// "Type: message" for the error that call() raises, "ok" when none.
template <class Call>
std::string Outcome(Call&& call)
{
    try {
        call();
        return "ok";
    } catch (const glim::EReadError& e) {
        return "EReadError: " + e.Message();
    } catch (const glim::EInvalidGraphic& e) {
        return "EInvalidGraphic: " + e.Message();
    } catch (const glim::EInvalidGraphicOperation& e) {
        return "EInvalidGraphicOperation: " + e.Message();
    } catch (const glim::EFOpenError& e) {
        return "EFOpenError: " + e.Message();
    } catch (const glim::EOSError& e) {
        return "EOSError: " + e.Message();
    } catch (const glim::EInvalidOperation& e) {
        return "EInvalidOperation: " + e.Message();
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    }
}

inline const std::string kReadError = "EReadError: Stream read error";
inline const std::string kInvalidGraphic = "EInvalidGraphic: Bitmap image is not valid";
inline const std::string kScanLineError = "EInvalidGraphicOperation: Scan line index out of range";

// Text of a conversion of the bytes under the given settings.
inline std::string ConvertBytes(const std::string& bytes, int resolution, bool fixDistortion, bool calcMedian)
{
    glim::TAsciiArt art;
    LoadBytes(art.Bitmap(), bytes);
    art.SetResolution(static_cast<std::uint8_t>(resolution));
    art.SetFixDistortion(fixDistortion);
    art.SetCalcMedian(calcMedian);
    art.Convert();
    return art.Text();
}

// All bytes of the raster's rows (without padding past the pixels),
// top row first.
inline std::string RowBytes(const glim::TBitmap& bitmap, std::size_t bytesPerRow)
{
    std::string out;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        out.append(reinterpret_cast<const char*>(bitmap.ScanLine(y)), bytesPerRow);
    return out;
}

} // namespace glimtest
