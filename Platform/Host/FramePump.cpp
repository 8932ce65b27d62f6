/*
 * Draws the key window into one kept canvas at each turn of the main run loop, through an observer
 * added in the constructor and removed in the destructor, and passes changed regions to the
 * presenter. The canvas is reused while the window, its size and the screen scale stay the same.
 * Otherwise a new canvas is made and the whole window is marked for rendering. showPicture puts in
 * a fresh canvas and forgets the window, which forces that full redraw.
 */
#include "Host/FramePump.h"

#include "Graphics/Canvas.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

namespace host {

FramePump::FramePump(Present present)
    : m_present(std::move(present))
{
    m_observer = fnd::RunLoop::main().addTurnObserver([this] { drawIfNeeded(); });
}

FramePump::~FramePump()
{
    fnd::RunLoop::main().removeTurnObserver(m_observer);
}

bool FramePump::drawIfNeeded()
{
    ui::Window* key = ui::Window::keyWindow();
    if (m_drawing || !key || !key->needsRender() || !m_present)
        return false;
    // Blocks re-entry from the presenter or a nested loop turn until this frame is done.
    m_drawing = true;
    std::shared_ptr<ui::View> keep = key->shared_from_this();
    const double scale = ui::Screen::main().scale();
    if (!m_frame || m_frame->scale() != scale || m_frame->size() != key->bounds().size || m_window.lock() != keep) {
        m_frame = std::make_unique<gfx::Canvas>(key->bounds().size, scale);
        m_window = keep;
        key->setNeedsRender();
    }
    const gfx::Rect changed = ui::renderChanges(*key, *m_frame);
    // An empty changed rect means nothing is presented and false is returned.
    const bool drawn = !changed.isEmpty();
    if (drawn)
        m_present(*m_frame, changed);
    m_drawing = false;
    return drawn;
}

void FramePump::showPicture(const gfx::Image* picture, gfx::Size size)
{
    if (m_drawing || !m_present)
        return;
    m_frame = std::make_unique<gfx::Canvas>(size, ui::Screen::main().scale());
    m_window.reset();
    const gfx::Rect whole {{0, 0}, size};
    m_frame->fillRect(whole, gfx::Color::white());
    if (picture)
        m_frame->drawImage(*picture, whole, gfx::ContentMode::ScaleAspectFill);
    m_present(*m_frame, whole);
}

} // namespace host
