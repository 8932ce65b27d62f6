#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/GlyphPreparation.h"
#include "UI/CellHeight.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"

// The cells of a list's rows: how one is made for a row and how tall a row is.
// Both get the row, so that what a cell shows for its row (a button numbered
// by it) is what the row is measured with.
//
// A row's height is its cell's own rule: the cell class ends its height with
// setupAutoHeight below its last view, and ui::cellHeight (UI/CellHeight.h)
// lays a sizing cell out at the screen's width to read it. A list whose rows
// are not sized by a cell's layout gives its own `measure`.
template <typename Model>
struct ListCells {
    using Make = std::function<std::shared_ptr<ui::TableViewCell>(ui::TableView&, long row,
                                                                  const std::shared_ptr<Model>&)>;
    using Measure = std::function<double(ui::TableView&, long row, const std::shared_ptr<Model>&)>;
    Make make {};
    Measure measure {};
    // What a row's cell shows, by font, when the list is to draw the first
    // rows' glyphs as it reads a page (PagedListCore::setShownTexts).
    std::function<std::vector<gfx::TextsInFont>(const Model&)> shownTexts {};

    // Cells of class Cell, known by its one name Cell::kReuseIdentifier: taken
    // from the reuse queue under it and measured by a sizing cell registered
    // under it. `show` fills a cell with a row's model (nullptr for a row the
    // list does not hold), for the row's own cell and for its measure alike.
    // No cell shows a selection.
    template <typename Cell>
    static ListCells of(std::function<void(Cell&, const std::shared_ptr<Model>&, long row)> show)
    {
        const std::string name = Cell::kReuseIdentifier;
        return {
            [name, show](ui::TableView& table, long row, const std::shared_ptr<Model>& model) {
                auto cell = table.dequeueReusableCell<Cell>(name);
                show(*cell, model, row);
                cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
                return std::shared_ptr<ui::TableViewCell>(cell);
            },
            [name, show](ui::TableView& table, long row, const std::shared_ptr<Model>& model) {
                return ui::cellHeight<Cell>(table, name, ui::Screen::main().bounds().width(),
                                            [&](Cell& cell) { show(cell, model, row); });
            }};
    }
};
