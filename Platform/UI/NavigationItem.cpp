/*
 * Each setter stores its value and then calls changed(), which runs the callback given at
 * construction only when one was given; no setter compares with the old value, so setting the same
 * title again still runs the callback.
 */
#include "UI/NavigationItem.h"

#include "UI/View.h"

namespace ui {

void NavigationItem::changed()
{
    if (m_changed)
        m_changed();
}

void NavigationItem::setTitle(const std::string& title)
{
    m_title = title;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_left = std::move(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_right = std::move(item);
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_back = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    changed();
}

} // namespace ui
