#pragma once

class LookupActivity;

/// Decides whether the main window may close while lookups run or wait.
/// The first attempt is refused with "Please stop all lookups before
/// exiting."; later ones ask whether to quit anyway, and Yes empties the
/// queue and stops the running lookups before the window goes.
class LookupCloseGuard final
{
public:
    bool canClose(LookupActivity& lookups);
    int refusals() const { return m_refusals; }

private:
    int m_refusals = 0;
};
