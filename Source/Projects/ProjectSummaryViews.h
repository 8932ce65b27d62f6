#pragma once
#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
class TableViewCell;
} // namespace ui

// The texts of a project's summary, however the project arrived.
// The texts of a model, not copied: a summary lives for one show() call.
struct ProjectSummary {
    const std::string& imageList; // the picture's address; empty: no picture
    const std::string& name;
    const std::string& intro;     // "/n" marks a line break
    const std::string& field;
    const std::string& amount;    // in 万
    const std::string& city;
    const std::string& raund;
};

// A project's summary as the home list's cards, the detail table's first row
// and the followed and collected lists' rows show it: the round picture, the name, the
// introduction, the field beside "书签" and the amount line beside "金钱".
// Built into a cell's content view, laid out by the cell's layout helper; the
// cell's height ends 14 below the "金钱" icon. Every show() refills every view.
class ProjectSummaryViews {
public:
    explicit ProjectSummaryViews(ui::TableViewCell& cell);

    void show(const ProjectSummary& summary);

    std::shared_ptr<ui::ImageView> projectImage;
    std::shared_ptr<ui::Label> projectName;
    std::shared_ptr<ui::Label> projectIntrol;
    std::shared_ptr<ui::ImageView> fieldtag;
    std::shared_ptr<ui::Label> field;
    std::shared_ptr<ui::ImageView> anmountTag;
    std::shared_ptr<ui::Label> amount;
};
