#pragma once
#include <memory>
#include <string>
#include "UI/TableViewCell.h"

class CustomButton;
class CustomLabel;
class ProjectSummaryViews;
class newProjectMd;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// What a project card reports to its list: the "没兴趣" button was tapped
// (the button carries the project's id in `projectId`).
class projectCellDelegate {
public:
    virtual ~projectCellDelegate() = default;
    virtual void notInterestWithID(CustomButton& button) = 0;
};

// The card of one project in the home list and the search results: picture,
// name, introduction, field, amount with city and round, read count, the
// collect controls and "没兴趣". It draws and reports; its list wires the
// collect buttons and the tap area (`viewlable`) and sends the requests.
// Made by the table under the reuse identifier "test"; every setMd refills
// every view, so a reused card keeps nothing of its last row.
class shouyeProjectCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "test";

    static std::shared_ptr<shouyeProjectCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                                      const std::string& reuseIdentifier = kReuseIdentifier);

    void setMd(const newProjectMd& md);
    // The collect picture and the collected flag of both collect buttons, as
    // setMd sets them from the model.
    void showCollected(bool collected);
    // The id of the project the card shows now.
    const std::string& projectId() const;

    // The target of `notInterest`: tells the delegate, if there is one.
    void addnotInterestAction(CustomButton& button);

    std::weak_ptr<projectCellDelegate> delegate;
    std::shared_ptr<CustomButton> collectImage;
    std::shared_ptr<CustomButton> collect;
    std::shared_ptr<CustomButton> notInterest;
    // The clear area over the upper card that opens the project's details.
    std::shared_ptr<CustomLabel> viewlable;

    ~shouyeProjectCell() override;

protected:
    shouyeProjectCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    void buildViews();
    void layOutViews();

    std::shared_ptr<ui::View> m_bgview;
    // Over the white card: the summary a project's details and the
    // followed and collected lists show too.
    std::unique_ptr<ProjectSummaryViews> m_summary;
    std::shared_ptr<ui::View> m_xian;
    std::shared_ptr<ui::ImageView> m_readtag;
    std::shared_ptr<ui::Label> m_readnumber;
    std::shared_ptr<ui::ImageView> m_notInTag;
};
