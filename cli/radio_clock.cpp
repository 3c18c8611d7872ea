#include "radio_clock.h"

#ifdef QM_CLI_TEST_HOOKS
namespace {
// Real time, plus every sleep taken as if it had passed: timeouts still run
// out, a pause returns at once.
class CSkippingClock : public CClock {
public:
    int64_t Frequency() override { return real_.Frequency(); }
    int64_t Counter() override {
        const int64_t now = real_.Counter();
        return now <= 0 ? now : now + skipped_;
    }
    void Sleep(int milliseconds) override {
        if (milliseconds > 0) skipped_ += int64_t(milliseconds) * real_.Frequency() / 1000;
    }

private:
    CSystemClock real_;
    int64_t skipped_ = 0;
};
} // namespace

CClock& RadioCommandClock() {
    static CSkippingClock clock;
    return clock;
}
#else
CClock& RadioCommandClock() { return SystemClock(); }
#endif
