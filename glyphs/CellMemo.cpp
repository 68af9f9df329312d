/*
 * Remembers, for each cell of the last picture, the glyph and colours chosen for its part colours,
 * so a cell whose parts match byte for byte gets them back without a new choice. Start must run
 * for each picture before Recall or Keep; when the memo is off, both do nothing and Recall reports
 * no match.
 */
#include "glyphs/CellMemo.h"

#include <cstring>

namespace glim {

std::uint64_t CellMemo::BytesFor(std::int64_t cells) noexcept
{
    return cells > 0 && cells <= kMostCells ? static_cast<std::uint64_t>(cells) * sizeof(Entry) : 0;
}

void CellMemo::Start(const CellMemoKey& key, bool allowed)
{
    const std::int64_t cells = key.lines * key.characters;
    // The memo is off unless it is allowed and the grid is non-empty with at most kMostCells
    // cells; off also frees its storage.
    on_ = allowed && key.lines > 0 && key.characters > 0 && cells <= kMostCells;
    if (!on_) {
        entries_.clear();
        entries_.shrink_to_fit();
        return;
    }
    // A new key or grid size wipes every entry, so nothing kept for another layout or choice is
    // recalled.
    if (!(key == key_) || entries_.size() != static_cast<std::size_t>(cells))
        entries_.assign(static_cast<std::size_t>(cells), Entry{});
    key_ = key;
}

bool CellMemo::Recall(std::int64_t cell, const PartColours& parts, unsigned char& glyph, CellColours& colours) const
{
    if (!on_)
        return false;
    const Entry& entry = entries_[static_cast<std::size_t>(cell)];
    // An entry counts only once Keep has filled it and its parts equal the given ones exactly.
    if (!entry.kept || std::memcmp(entry.parts.data(), parts.data(), sizeof parts) != 0)
        return false;
    glyph = entry.glyph;
    colours = entry.colours;
    return true;
}

void CellMemo::Keep(std::int64_t cell, const PartColours& parts, unsigned char glyph, const CellColours& colours)
{
    if (!on_)
        return;
    Entry& entry = entries_[static_cast<std::size_t>(cell)];
    entry.parts = parts;
    entry.glyph = glyph;
    entry.colours = colours;
    entry.kept = true;
}

} // namespace glim
