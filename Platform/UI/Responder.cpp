/*
 * Each default handler passes the touch unchanged to the next responder and drops it when there is
 * none, so a subclass overrides only the phases it handles.
 */
#include "UI/Responder.h"

namespace ui {

void Responder::touchesBegan(const Touch& touch)
{
    if (Responder* next = nextResponder())
        next->touchesBegan(touch);
}

void Responder::touchesMoved(const Touch& touch)
{
    if (Responder* next = nextResponder())
        next->touchesMoved(touch);
}

void Responder::touchesEnded(const Touch& touch)
{
    if (Responder* next = nextResponder())
        next->touchesEnded(touch);
}

void Responder::touchesCancelled(const Touch& touch)
{
    if (Responder* next = nextResponder())
        next->touchesCancelled(touch);
}

} // namespace ui
