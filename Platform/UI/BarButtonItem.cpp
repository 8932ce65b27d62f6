/*
 * Creates bar items from a title, an image or a custom view, and runs the item's action when
 * pressed.
 */
#include "UI/BarButtonItem.h"

#include "UI/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::create(const std::string& title, Action action)
{
    // Plain new because the constructor is private.
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_title = title;
    item->m_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::create(gfx::ImagePtr image, Action action)
{
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    item->m_image = std::move(image);
    item->m_action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view)
{
    auto item = std::shared_ptr<BarButtonItem>(new BarButtonItem());
    // No action is set, so press() does nothing until setAction is called.
    item->m_customView = std::move(view);
    return item;
}

void BarButtonItem::press()
{
    if (!m_enabled || !m_action)
        return;
    // Keeps the item alive if the action drops the last reference to it.
    std::shared_ptr<BarButtonItem> protect = shared_from_this();
    // A copy: the action may replace itself.
    Action action = m_action;
    action(*this);
}

} // namespace ui
