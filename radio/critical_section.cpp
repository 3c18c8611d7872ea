/*
 * Pairs a recursive mutex with a count of how many times this object holds it. This lets the
 * destructor release every hold and lets TryLock refuse re-entry. With a null section, Lock and
 * Unlock do nothing and TryLock fails.
 */
#include "radio/critical_section.h"

CCriticalSection::~CCriticalSection() {
    // A lock left held would keep the section entered for good.
    while (count_.load() > 0) Unlock();
}

void CCriticalSection::Lock() {
    if (!section_) return;
    section_->lock();
    count_.fetch_add(1);
}

bool CCriticalSection::TryLock() {
    if (!section_ || count_.load() > 0) return false;
    if (!section_->try_lock()) return false;
    count_.fetch_add(1);
    return true;
}

void CCriticalSection::Unlock() {
    if (!section_) return;
    int count = count_.load();
    while (count > 0) {
        // The count is only decremented from a positive value, so an Unlock with no matching Lock
        // never unlocks the mutex.
        if (count_.compare_exchange_weak(count, count - 1)) {
            section_->unlock();
            return;
        }
    }
}
