#include "beep_player.h"
#include <alsa/asoundlib.h>
#include <cstdlib>
#include <filesystem>
#include "tone_generator.h"

namespace {
// A few queued beeps are enough; a burst of warnings must not play for minutes.
constexpr size_t kMaxQueued = 4;

// ALSA reports a missing device on stderr by default; a missing beep is not an error here.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
} // namespace

CBeepPlayer& CBeepPlayer::Instance() {
    static CBeepPlayer player;
    return player;
}

CBeepPlayer::~CBeepPlayer() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void CBeepPlayer::Play(int hertz, int milliseconds) {
    if (hertz <= 0 || milliseconds <= 0) return;
    {
        std::lock_guard lock(mutex);
        if (stopping || queue.size() >= kMaxQueued) return;
        queue.push_back({hertz, milliseconds});
        if (!worker.joinable()) worker = std::thread(&CBeepPlayer::Run, this);
    }
    wake.notify_one();
}

void CBeepPlayer::WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && !busy; });
}

void CBeepPlayer::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) break;
        Tone tone = queue.front();
        queue.pop_front();
        busy = true;
        lock.unlock();
        Output(tone);
        lock.lock();
        busy = false;
        if (queue.empty()) idle.notify_all();
    }
    busy = false;
    idle.notify_all();
}

// Whether any sound output can exist: a playback device of a sound card, or a
// PulseAudio / PipeWire server of this user. Without one, ALSA is not touched
// at all: probing every card slot is slow, noisy and, under a mocked /dev
// (the emulated radio's test bed), runs the mock out of file slots.
static bool SoundOutputPresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const fs::path dir(runtime);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec)) return true;
    }
    return false;
}

void CBeepPlayer::Output(const Tone& tone) {
    if (!SoundOutputPresent()) return;
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(SilentAlsaErrors); });

    const std::vector<int16_t> samples = GenerateTone(tone.hertz, tone.milliseconds);
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a device held by another program must not stall us.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kToneSampleRate, 1,
                           100000) < 0 ||
        snd_pcm_nonblock(pcm, 0) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    const int16_t* data = samples.data();
    snd_pcm_uframes_t left = samples.size();
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, data, left);
        if (written < 0) written = snd_pcm_recover(pcm, int(written), 1);
        if (written < 0) break;
        data += written;
        left -= snd_pcm_uframes_t(written);
    }
    snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}
