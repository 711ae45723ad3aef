/*
 * Sets two signals to be ignored process-wide, so refused writes return errors.
 */
#include "platform/WriteFailureSignals.h"

#include <csignal>

void WriteFailureSignals::ignore()
{
    struct sigaction ignored
    {
    };
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    ::sigaction(SIGXFSZ, &ignored, nullptr);
    ::sigaction(SIGPIPE, &ignored, nullptr);
}
