#include "app/HangUpSignal.h"

#include <csignal>

#include <signal.h>

namespace app {

namespace {

volatile std::sig_atomic_t hungUp = 0;

void onHangUp(int) {
    hungUp = 1;
}

} // namespace

void HangUpSignal::catchIt() {
    struct sigaction previous {};
    if (::sigaction(SIGHUP, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the store's writes go on where the signal finds them
    ::sigaction(SIGHUP, &action, nullptr);
}

bool HangUpSignal::received() {
    return hungUp != 0;
}

} // namespace app
