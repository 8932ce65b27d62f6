/*
 * Creates the summary cell, which takes no selection, and fills its ProjectSummaryViews from a
 * project's model, passing each of seven fields through projectDetailsMd::shown first.
 */
#include "Projects/projectIntrolCell.h"

#include "Projects/projectDetailsMd.h"

std::shared_ptr<projectIntrolCell> projectIntrolCell::create(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier)
{
    return std::shared_ptr<projectIntrolCell>(new projectIntrolCell(style, reuseIdentifier));
}

// m_views is built against this cell, which is safe because members are initialised after the base
// cell.
projectIntrolCell::projectIntrolCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_views(*this)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void projectIntrolCell::setPmd(const projectDetailsMd& pmd)
{
    using M = projectDetailsMd;
    m_views.show({M::shown(pmd.imageList), M::shown(pmd.name), M::shown(pmd.intro), M::shown(pmd.field),
                  M::shown(pmd.amount), M::shown(pmd.city), M::shown(pmd.raund)});
}
