// What each cell of the last picture was given, by what it was given it
// for (its part colours, or the tones the glyph search was asked about).
// Frames of a video are mostly the same picture: a cell whose input is the
// same as last time gets the same choice again, found by comparing the
// input rather than by the search and fit, which take many times longer.
// A cell's choice depends on that input alone (under the key), so what
// comes back is exactly what the search would find.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace glim {

// What a cell's choice depends on besides its input: the layout's grid and
// how the choice is made (which set, face, mode, or the ramp's text).
struct CellMemoKey {
    std::int64_t lines = 0;
    std::int64_t characters = 0;
    int choice = 0;
    const void* table = nullptr;

    friend bool operator==(const CellMemoKey&, const CellMemoKey&) = default;
};

// The most cells a memo remembers: a picture this large is no video frame
// played or converted in a row, and a memo stays within tens of MiB.
inline constexpr std::int64_t kMemoMostCells = std::int64_t{1} << 18;

// Input: what a cell's choice is made from, compared byte for byte (so of
// no padding); Choice: what was chosen.
template <typename Input, typename Choice>
class CellMemo {
    static_assert(std::has_unique_object_representations_v<Input>, "inputs are compared byte for byte");

public:
    // The bytes the memo takes for a grid of this many cells: 0 when it
    // keeps nothing for it.
    static std::uint64_t BytesFor(std::int64_t cells) noexcept
    {
        return cells > 0 && cells <= kMemoMostCells ? static_cast<std::uint64_t>(cells) * sizeof(Entry) : 0;
    }

    // Starts a picture: what was kept counts only for the same key, and
    // nothing is kept for a grid of more than kMemoMostCells, nor when not
    // `allowed` (its bytes would pass the picture's heap budget).
    void Start(const CellMemoKey& key, bool allowed)
    {
        const std::int64_t cells = key.lines * key.characters;
        on_ = allowed && key.lines > 0 && key.characters > 0 && cells <= kMemoMostCells;
        if (!on_) {
            entries_.clear();
            entries_.shrink_to_fit();
            return;
        }
        if (!(key == key_) || entries_.size() != static_cast<std::size_t>(cells))
            entries_.assign(static_cast<std::size_t>(cells), Entry{});
        key_ = key;
    }

    // The cell's choice when its input is the one it was last kept for;
    // nullptr otherwise.
    const Choice* Recall(std::int64_t cell, const Input& input) const
    {
        if (!on_)
            return nullptr;
        const Entry& entry = entries_[static_cast<std::size_t>(cell)];
        if (!entry.kept || std::memcmp(&entry.input, &input, sizeof input) != 0)
            return nullptr;
        return &entry.choice;
    }

    void Keep(std::int64_t cell, const Input& input, const Choice& choice)
    {
        if (!on_)
            return;
        Entry& entry = entries_[static_cast<std::size_t>(cell)];
        entry.input = input;
        entry.choice = choice;
        entry.kept = true;
    }

private:
    struct Entry {
        Input input{};
        Choice choice{};
        bool kept = false;
    };

    CellMemoKey key_;
    bool on_ = false;
    std::vector<Entry> entries_;
};

} // namespace glim
