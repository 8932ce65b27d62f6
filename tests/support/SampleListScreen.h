#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Core/ListTable.h"
#include "UI/TableViewCell.h"
#include "UI/ViewController.h"

// The smallest list screen on the list scaffold: rows showing "row <id>",
// paged through the collected-projects action ("/collection/query.json",
// rows under the given rules), the empty view "空空如也" with its picture;
// a swipe and "删除" remove a row by its id, asking nobody.
class SampleListScreen : public ui::ViewController {
public:
    static constexpr const char* kAction = "/collection/query.json";

    struct Item {
        std::string id;
        void setValuesForKeysWithDictionary(const fnd::Value& row);
    };

    // A row: its text label shows "row <id>".
    class RowCell : public ui::TableViewCell {
    public:
        static constexpr const char* kReuseIdentifier = "row";
        static std::shared_ptr<RowCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        {
            return std::shared_ptr<RowCell>(new RowCell(style, reuseIdentifier));
        }

    protected:
        using ui::TableViewCell::TableViewCell;
    };

    static std::shared_ptr<SampleListScreen> create(PagedListCore::Rules rules);

    // The ids of the rows, top to bottom.
    std::vector<std::string> ids() const;

    // Made when the view loads.
    std::shared_ptr<ListTable<Item>> rows;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<PagedList<Item>> list;

protected:
    SampleListScreen() = default;
    void viewDidLoad() override;

private:
    void removeRow(const std::shared_ptr<Item>& item);

    PagedListCore::Rules m_rules;
};
