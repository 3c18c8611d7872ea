#pragma once
#include <atomic>
#include <mutex>

// A lock count over a recursive section. The radio jobs hold it while the radio
// is in use; the device scan only try-locks it, so it never runs during a job.
class CCriticalSection {
public:
    explicit CCriticalSection(std::recursive_mutex* section) : section_(section) {}
    ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock();
    // Fails when this lock is already held (count above 0) or the section is busy.
    bool TryLock();
    // Leaves the section once, only when held.
    void Unlock();
    int Count() const { return count_.load(); }

private:
    std::recursive_mutex* section_;
    std::atomic<int> count_{0};
};
