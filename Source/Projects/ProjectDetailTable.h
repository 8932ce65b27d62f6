#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "Projects/ProjectDetailLayout.h"
#include "Projects/ProjectTeam.h"
#include "UI/TableView.h"

class CustomButton;
class projectDetailsMd;

// The table of a project's details, the same for the three screens that show
// one (see ProjectDetailLayout for its sections): the data source and
// delegate of the screen's table, owned by the screen. The project and its
// members arrive whenever the screen has them; until then the table shows its
// seven sections empty.
class ProjectDetailTable : public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public std::enable_shared_from_this<ProjectDetailTable> {
public:
    using MakeFooter = std::function<std::shared_ptr<ui::View>()>;

    static std::shared_ptr<ProjectDetailTable> create(const DetailTableVariant& variant);

    // The screen's table, named "tableView", with this as its data source and
    // delegate, without separator lines or scroll indicator.
    std::shared_ptr<ui::TableView> makeTableView(const gfx::Rect& frame);

    // Takes the project (nullptr: none yet) and its members, and the heights
    // of its text rows when they were measured where it was read (otherwise
    // they are measured here when first asked for, once for the project);
    // the screen reloads.
    void setProject(std::shared_ptr<const projectDetailsMd> pmd, std::vector<projectMember> jsonArray,
                    std::optional<DetailTextHeights> textHeights = std::nullopt);
    const projectDetailsMd& project() const;
    // The footer under the last section, for a variant that has one.
    void setMakeFooter(MakeFooter makeFooter) { m_makeFooter = std::move(makeFooter); }

    // The links: "APP下载" opens `iosUrl`, the web link `url`, outside the application.
    void down(CustomButton& sender);
    void lianjie(CustomButton& sender);

    // ui::TableViewDataSource
    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, long section) override;
    double heightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, long section) override;

private:
    friend struct ProjectDetailTableTestAccess;
    const std::vector<projectMember>& members() const { return m_jsonArray; }
    // The layout number of the links row as it was last built (1 until then).
    long number() const { return m_number; }

    explicit ProjectDetailTable(const DetailTableVariant& variant) : m_variant(variant) {}

    ProjectDetailLayout layout() const;
    const DetailTextHeights& textHeights();
    std::shared_ptr<ui::TableViewCell> itemsCell(ui::TableView& tableView, const ui::IndexPath& indexPath) const;
    std::shared_ptr<ui::TableViewCell> companyCell(ui::TableView& tableView) const;
    std::shared_ptr<ui::TableViewCell> teamCell(ui::TableView& tableView) const;
    std::shared_ptr<ui::TableViewCell> linksCell();

    DetailTableVariant m_variant;
    std::shared_ptr<const projectDetailsMd> m_pmd;
    std::vector<projectMember> m_jsonArray;
    std::optional<DetailTextHeights> m_textHeights;
    MakeFooter m_makeFooter;
    long m_number = 1;
};
