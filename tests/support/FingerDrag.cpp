#include "support/FingerDrag.h"

#include "Host/Driver.h"

namespace {

constexpr double kMoveSeconds = 1.0 / 60;
// Longer than the pointer's rest, so a lift carries no speed.
constexpr double kRestSeconds = 0.2;
// Lets a menu's fade or a list's spring-back end after the lift.
constexpr double kSettleSeconds = 0.3;

} // namespace

void FingerDrag::press(gfx::Point at)
{
    m_at = at;
    m_pointer.press(at, m_now);
}

void FingerDrag::moveTo(gfx::Point to, double seconds)
{
    const gfx::Point from = m_at;
    const int steps = static_cast<int>(seconds / kMoveSeconds);
    for (int step = 1; step <= steps; ++step) {
        m_driver.advance(kMoveSeconds);
        m_now += kMoveSeconds;
        const double done = static_cast<double>(step) / steps;
        m_at = {from.x + (to.x - from.x) * done, from.y + (to.y - from.y) * done};
        m_pointer.move(m_at, m_now);
    }
}

void FingerDrag::release()
{
    m_driver.advance(kRestSeconds);
    m_now += kRestSeconds;
    m_pointer.release(m_at, m_now);
    m_driver.advance(kSettleSeconds);
}

void FingerDrag::drag(gfx::Point from, gfx::Point movement, double seconds)
{
    press(from);
    moveTo({from.x + movement.x, from.y + movement.y}, seconds);
    release();
}
