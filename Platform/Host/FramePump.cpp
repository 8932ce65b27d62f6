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
    m_drawing = true;
    std::shared_ptr<ui::View> keep = key->shared_from_this();
    auto frame = std::make_unique<gfx::Canvas>(key->bounds().size, ui::Screen::main().scale());
    ui::renderWindow(*key, *frame);
    m_present(std::move(frame));
    m_drawing = false;
    return true;
}

} // namespace host
