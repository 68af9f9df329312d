#include "batch/TQualitySetting.h"

#include <string>

namespace glim {

std::optional<int32_t> AcceptedQuality(int32_t proposed) noexcept
{
    if (proposed < kMinQuality || proposed > kMaxQuality)
        return std::nullopt;
    return proposed;
}

TQualitySetting::TQualitySetting(IBatchWindow& window, int32_t quality) noexcept
    : window_(window), quality_(quality)
{
}

void TQualitySetting::ud1ChangingEx(bool& /*allowChange*/, int16_t proposed, TUpDownDirection /*direction*/)
{
    const std::optional<int32_t> quality = AcceptedQuality(proposed);
    if (!quality)
        return;
    // The report comes first, so a status bar that fails leaves Quality as it was.
    window_.SetStatusText(std::string(kQualityStatusPrefix) + std::to_string(*quality));
    quality_ = *quality;
}

} // namespace glim
