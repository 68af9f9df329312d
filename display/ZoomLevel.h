// How large the display shows a frame: a whole number of screen pixels per
// face pixel (1 to kMaxFactor), or fitted whole into the visible area.
#pragma once

namespace glim {

class ZoomLevel {
public:
    static constexpr int kMaxFactor = 4;

    static constexpr ZoomLevel Actual() noexcept { return ZoomLevel(1); }
    static constexpr ZoomLevel Fit() noexcept { return ZoomLevel(kFit); }

    constexpr bool IsFit() const noexcept { return factor_ == kFit; }
    // Pixels per face pixel; 1 for the fitted view, which scales on its own.
    constexpr int Factor() const noexcept { return IsFit() ? 1 : factor_; }
    // One step larger: from the fitted view to 1, then up to kMaxFactor, where it stays.
    ZoomLevel In() const noexcept;
    // One step smaller: down to 1, then the fitted view, where it stays.
    ZoomLevel Out() const noexcept;

    constexpr bool operator==(const ZoomLevel&) const = default;

private:
    static constexpr int kFit = 0;
    explicit constexpr ZoomLevel(int factor) noexcept : factor_(factor) {}

    int factor_;
};

} // namespace glim
