#pragma once
// A grid of texts addressed as (column, row), the way the form's string grids hold their cells. The
// cost model writes its results as text and reads some back (the weapon values are priced as shown).
#include <string>
#include <vector>

namespace costcalc {

class TextGrid {
  public:
    TextGrid(int cols, int rows) : cols_(cols), rows_(rows), cells_(static_cast<size_t>(cols * rows)) {}
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    // Cells outside the grid read as "" and ignore writes.
    const std::string& cell(int col, int row) const {
        static const std::string empty;
        return inside(col, row) ? cells_[index(col, row)] : empty;
    }
    void setCell(int col, int row, std::string text) {
        if (inside(col, row)) cells_[index(col, row)] = std::move(text);
    }
    void clear() {
        for (std::string& s : cells_)
            s.clear();
    }

  private:
    bool inside(int col, int row) const { return col >= 0 && col < cols_ && row >= 0 && row < rows_; }
    size_t index(int col, int row) const { return static_cast<size_t>(row * cols_ + col); }
    int cols_;
    int rows_;
    std::vector<std::string> cells_;
};

} // namespace costcalc
