/*
 * A list row that shows a project's summary. The summary views are built on the cell at
 * construction. setMd stores the model and refills the views from its imageList, name, intro,
 * field, amount, city and raund.
 */
#include "Projects/followProjectCell.h"

#include "Projects/newProjectMd.h"

std::shared_ptr<followProjectCell> followProjectCell::create(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier)
{
    return std::shared_ptr<followProjectCell>(new followProjectCell(style, reuseIdentifier));
}

followProjectCell::followProjectCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_views(*this)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void followProjectCell::setMd(std::shared_ptr<const newProjectMd> md)
{
    m_md = std::move(md);
    // A null model is stored but leaves the views as they were, so a reused cell keeps its
    // previous project's texts.
    if (!m_md)
        return;
    m_views.show({m_md->imageList, m_md->name, m_md->intro, m_md->field, m_md->amount, m_md->city, m_md->raund});
}
