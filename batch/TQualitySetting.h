// The quality setting: the block size, in pixels, with which the batch run
// converts its pictures. The spin control beside the quality box announces
// each step before it happens; only proposals inside the range are taken.
#pragma once

#include "batch/IBatchWindow.h"
#include "batch/UpDownDirection.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace glim {

inline constexpr int32_t kMinQuality = 1;     // the finest: one character per pixel
inline constexpr int32_t kMaxQuality = 6;     // the coarsest
inline constexpr int32_t kDefaultQuality = 3; // the window's start value
// The status text after an accepted step: this, then the new value.
inline constexpr std::string_view kQualityStatusPrefix = "Quality = ";

// The value a proposal sets, or nothing when it lies outside kMinQuality..kMaxQuality.
std::optional<int32_t> AcceptedQuality(int32_t proposed) noexcept;

class TQualitySetting {
public:
    explicit TQualitySetting(IBatchWindow& window, int32_t quality = kDefaultQuality) noexcept;

    // The block size the batch run converts with: kMinQuality..kMaxQuality.
    int32_t Quality() const noexcept { return quality_; }

    // The spin control's notice. proposed is its position after the step (0
    // or 7 when it stands at an end); allowChange is left as it came, so the
    // control always takes its step within its own limits.
    void ud1ChangingEx(bool& allowChange, int16_t proposed, TUpDownDirection direction);

private:
    IBatchWindow& window_;
    int32_t quality_;
};

} // namespace glim
