#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Plays tones through the default ALSA output on a worker thread so that the
// caller never waits for the sound. Without an audio device the tones are
// dropped silently.
class CBeepPlayer {
public:
    CBeepPlayer() = default;
    ~CBeepPlayer();
    CBeepPlayer(const CBeepPlayer&) = delete;
    CBeepPlayer& operator=(const CBeepPlayer&) = delete;

    // The player used by the program.
    static CBeepPlayer& Instance();

    void Play(int hertz, int milliseconds);
    // Blocks until every queued tone was played or dropped.
    void WaitIdle();

private:
    struct Tone { int hertz, milliseconds; };
    void Run();
    static void Output(const Tone& tone);

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Tone> queue;
    bool busy = false, stopping = false;
    std::thread worker;
};
