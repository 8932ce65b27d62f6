/*
 * Stores a tab's title, pictures and badge, and after each setter runs the owner's callback so the
 * bar redraws at once.
 */
#include "UI/TabBarItem.h"

namespace ui {

void TabBarItem::changed()
{
    // A missing callback is skipped.
    if (m_changed)
        m_changed();
}

void TabBarItem::setTitle(const std::string& title)
{
    m_title = title;
    changed();
}

void TabBarItem::setImage(gfx::ImagePtr image)
{
    m_image = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(gfx::ImagePtr image)
{
    m_selectedImage = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> badge)
{
    m_badgeValue = std::move(badge);
    changed();
}

} // namespace ui
