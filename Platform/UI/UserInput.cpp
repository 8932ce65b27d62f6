/*
 * Counts open scopes in one process-wide depth, so handling stays marked until the outermost scope
 * ends.
 */
#include "UI/UserInput.h"

namespace ui {

namespace {

int g_depth = 0;

} // namespace

UserInput::Scope::Scope()
{
    ++g_depth;
}

UserInput::Scope::~Scope()
{
    --g_depth;
}

bool UserInput::isBeingHandled()
{
    return g_depth > 0;
}

std::function<void()> UserInput::continuing(std::function<void()> task)
{
    if (!isBeingHandled() || !task)
        return task;
    // The wrapper reopens a scope around the task.
    return [task = std::move(task)] {
        Scope input;
        task();
    };
}

} // namespace ui
