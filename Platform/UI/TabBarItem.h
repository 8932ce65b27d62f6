#pragma once
#include <functional>
#include <optional>
#include <string>
#include "Graphics/Image.h"

// A screen's entry on the tab bar: title, picture, picture when selected (both
// drawn in their own colours, never tinted) and an optional badge text. Owned
// by its screen; changes reach the tab bar at once.
namespace ui {

class TabBarItem {
public:
    // `changed` runs after every change (the owning screen refreshes the bar).
    explicit TabBarItem(std::function<void()> changed) : m_changed(std::move(changed)) {}

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    const gfx::ImagePtr& image() const { return m_image; }
    void setImage(gfx::ImagePtr image);
    // The normal picture when no selected picture is set.
    const gfx::ImagePtr& selectedImage() const { return m_selectedImage ? m_selectedImage : m_image; }
    void setSelectedImage(gfx::ImagePtr image);
    // Absent: no badge. An empty text shows a small dot.
    const std::optional<std::string>& badgeValue() const { return m_badgeValue; }
    void setBadgeValue(std::optional<std::string> badge);

private:
    void changed();

    std::string m_title;
    gfx::ImagePtr m_image;
    gfx::ImagePtr m_selectedImage;
    std::optional<std::string> m_badgeValue;
    std::function<void()> m_changed;
};

} // namespace ui
