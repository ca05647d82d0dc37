#include "platform/AlsaToneOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/LoadedLibrary.h"

namespace platform {

namespace {

using Clock = StepPacer::Clock;
using namespace std::chrono_literals;

constexpr unsigned kRate = 48000;
constexpr unsigned kBufferUs = 80000;  // short: a stop or a new sound is heard soon after the step ends
constexpr unsigned kPeriodUs = 10000;  // the device reports progress at least this often
constexpr std::int16_t kLevel = 6000;  // about -15 dBFS: audible, never harsh
constexpr int kMinHz = 37;             // the range a PC-speaker beep accepts
constexpr int kMaxHz = 32767;
constexpr auto kRetryAfter = 30s;    // a missing device is looked for again at most this often
constexpr auto kStallLimit = 500ms;  // a device this far behind a step's end is given up

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA is loaded at the first sound, by the player's thread, not with the program: most of the day
// nothing rings, and the library with its configuration is a good part of the memory of an idle copy.
#define PLOVENIX_ALSA_FUNCTIONS(X)                                                                           \
    X(lib_error_set_handler) X(strerror) X(pcm_open) X(pcm_close) X(pcm_drop) X(pcm_prepare) X(pcm_recover)   \
    X(pcm_state) X(pcm_avail) X(pcm_wait) X(pcm_writei) X(pcm_hw_params_sizeof) X(pcm_hw_params_any)         \
    X(pcm_hw_params_set_access) X(pcm_hw_params_set_format) X(pcm_hw_params_set_channels_near)               \
    X(pcm_hw_params_set_rate_resample) X(pcm_hw_params_set_rate_near) X(pcm_hw_params_set_buffer_time_near)  \
    X(pcm_hw_params_set_period_time_near) X(pcm_hw_params) X(pcm_hw_params_get_buffer_size)                  \
    X(pcm_hw_params_get_period_size) X(pcm_sw_params_sizeof) X(pcm_sw_params_current)                        \
    X(pcm_sw_params_set_start_threshold) X(pcm_sw_params_set_avail_min) X(pcm_sw_params)

struct AlsaLibrary : LoadedLibrary {
#define PLOVENIX_ALSA_MEMBER(name) decltype(&::snd_##name) name = nullptr;
    PLOVENIX_ALSA_FUNCTIONS(PLOVENIX_ALSA_MEMBER)
#undef PLOVENIX_ALSA_MEMBER

    AlsaLibrary() : LoadedLibrary(PLOVENIX_ALSA_SONAME, "the sound library")
    {
#define PLOVENIX_ALSA_FIND(name) find(name, "snd_" #name);
        PLOVENIX_ALSA_FUNCTIONS(PLOVENIX_ALSA_FIND)
#undef PLOVENIX_ALSA_FIND
        // ALSA's own messages would go to stderr at every failed open; the user is told by us.
        if (usable()) lib_error_set_handler(&quietAlsa);
    }
};
#undef PLOVENIX_ALSA_FUNCTIONS

const AlsaLibrary& alsaLibrary()
{
    static const AlsaLibrary library;
    return library;
}

}  // namespace

struct AlsaToneOutput::Impl {
    std::string device;
    const AlsaLibrary* a = nullptr;  // set by the first open()
    snd_pcm_t* pcm = nullptr;
    unsigned rate = kRate;
    unsigned channels = 1;
    snd_pcm_sframes_t bufferFrames = 0;
    snd_pcm_sframes_t leadFrames = 0;  // sound kept queued ahead of the step boundary on a paced device
    std::optional<bool> paced;         // learned at the first step after opening
    std::optional<Clock::time_point> failedAt;
    StepPacer pacer;
    std::vector<std::int16_t> samples;
    std::atomic<std::uint64_t> written{0};
    ToneFaultState faults;
    std::string lastError;  // why the device last failed, for the user

    ~Impl() { close(true); }

    void step(int hz, int ms, Level level);
    void stepSamples(const std::int16_t* data, std::size_t count, Level level);
    template <typename Fill>
    void play(Clock::duration length, Fill&& fill);
    bool open();
    bool configure();
    void close(bool playOut);
    void giveUp()
    {
        close(false);
        failedAt = Clock::now();
        lastError = "sound device \"" + device + "\" stopped playing";
    }
    bool playable(int hz) const { return hz >= kMinHz && hz <= kMaxHz && 2 * static_cast<unsigned>(hz) < rate; }
    void fill(int hz, snd_pcm_uframes_t frames, Level level);
    snd_pcm_uframes_t fillSamples(const std::int16_t* data, std::size_t count, Level level);
    bool ensureStream(Clock::time_point deadline);
    bool write(const std::int16_t* data, snd_pcm_uframes_t frames, Clock::time_point deadline);
    bool waitForLead(Clock::time_point deadline);
    snd_pcm_sframes_t queued();
};

bool AlsaToneOutput::Impl::open()
{
    if (pcm) return true;
    if (failedAt && Clock::now() - *failedAt < kRetryAfter) return false;

    if (a == nullptr) {
        const AlsaLibrary& lib = alsaLibrary();
        if (!lib.usable()) {
            failedAt = Clock::now();
            lastError = lib.problem();
            return false;
        }
        a = &lib;
    }
    if (const int err = a->pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK); err < 0) {
        pcm = nullptr;
        failedAt = Clock::now();
        lastError = "cannot open sound device \"" + device + "\" (" + a->strerror(err) + ")";
        return false;
    }
    if (!configure()) {
        a->pcm_close(pcm);
        pcm = nullptr;
        failedAt = Clock::now();
        lastError = "sound device \"" + device + "\" does not take 16-bit sound";
        return false;
    }
    failedAt.reset();
    paced.reset();
    return true;
}

bool AlsaToneOutput::Impl::configure()
{
    std::vector<unsigned char> hwSpace(a->pcm_hw_params_sizeof(), 0);
    auto* hw = reinterpret_cast<snd_pcm_hw_params_t*>(hwSpace.data());
    if (a->pcm_hw_params_any(pcm, hw) < 0) return false;
    if (a->pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
    if (a->pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) < 0) return false;
    channels = 1;
    if (a->pcm_hw_params_set_channels_near(pcm, hw, &channels) < 0 || channels == 0) return false;
    a->pcm_hw_params_set_rate_resample(pcm, hw, 1);
    rate = kRate;
    if (a->pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) < 0 || rate < 8000) return false;
    unsigned bufferUs = kBufferUs;
    unsigned periodUs = kPeriodUs;
    a->pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferUs, nullptr);
    a->pcm_hw_params_set_period_time_near(pcm, hw, &periodUs, nullptr);
    if (a->pcm_hw_params(pcm, hw) < 0) return false;

    snd_pcm_uframes_t buffer = 0;
    snd_pcm_uframes_t period = 0;
    if (a->pcm_hw_params_get_buffer_size(hw, &buffer) < 0 || buffer == 0) return false;
    if (a->pcm_hw_params_get_period_size(hw, &period, nullptr) < 0 || period == 0) return false;
    bufferFrames = static_cast<snd_pcm_sframes_t>(buffer);
    leadFrames = bufferFrames / 2;

    std::vector<unsigned char> swSpace(a->pcm_sw_params_sizeof(), 0);
    auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(swSpace.data());
    if (a->pcm_sw_params_current(pcm, sw) < 0) return false;
    // Start as soon as a period is queued: the lead is written at once, so the device never waits for a
    // full buffer before it sounds.
    a->pcm_sw_params_set_start_threshold(pcm, sw, period);
    a->pcm_sw_params_set_avail_min(pcm, sw, period);
    return a->pcm_sw_params(pcm, sw) >= 0;
}

void AlsaToneOutput::Impl::close(bool playOut)
{
    if (!pcm) return;
    if (playOut && paced.value_or(false)) {
        // Let the queued end of the last step sound instead of cutting it off.
        const auto limit = Clock::now() + std::chrono::microseconds(kBufferUs) + 200ms;
        while (Clock::now() < limit && a->pcm_state(pcm) == SND_PCM_STATE_RUNNING) {
            const snd_pcm_sframes_t q = queued();
            if (q <= 0) break;
            std::this_thread::sleep_for(std::chrono::microseconds(1000000LL * q / rate + 500));
        }
    }
    a->pcm_drop(pcm);
    a->pcm_close(pcm);
    pcm = nullptr;
}

snd_pcm_sframes_t AlsaToneOutput::Impl::queued()
{
    const snd_pcm_sframes_t avail = a->pcm_avail(pcm);
    if (avail < 0) return avail;
    return bufferFrames - avail;
}

void AlsaToneOutput::Impl::fill(int hz, snd_pcm_uframes_t frames, Level level)
{
    samples.assign(frames * channels, 0);
    if (!playable(hz)) return;
    // Half-period index from exact integer arithmetic: no phase drift over a long tone.
    const std::uint64_t twiceHz = 2ULL * static_cast<unsigned>(hz);
    std::vector<std::int16_t> mono(frames);
    for (snd_pcm_uframes_t i = 0; i < frames; ++i)
        mono[i] = ((twiceHz * i / rate) & 1U) ? static_cast<std::int16_t>(-kLevel) : kLevel;
    applyLevel(mono.data(), frames, level, mono.data());
    for (snd_pcm_uframes_t i = 0; i < frames; ++i)
        std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(i * channels), channels, mono[i]);
}

snd_pcm_uframes_t AlsaToneOutput::Impl::fillSamples(const std::int16_t* data, std::size_t count, Level level)
{
    std::vector<std::int16_t> mono(count);
    applyLevel(data, count, level, mono.data());
    // The device normally takes the clip's own rate (ALSA converts where the card cannot); a device that
    // insists on another rate gets the chunk stretched by linear interpolation.
    const auto frames = static_cast<snd_pcm_uframes_t>(static_cast<unsigned long long>(count) * rate / ToneOutput::kSampleRate);
    samples.assign(frames * channels, 0);
    for (snd_pcm_uframes_t i = 0; i < frames; ++i) {
        std::int16_t v = 0;
        if (rate == static_cast<unsigned>(ToneOutput::kSampleRate)) {
            v = mono[i];
        } else {
            const double pos = static_cast<double>(i) * ToneOutput::kSampleRate / rate;
            const auto at = static_cast<std::size_t>(pos);
            const double frac = pos - static_cast<double>(at);
            const double a = mono[std::min(at, count - 1)];
            const double b = mono[std::min(at + 1, count - 1)];
            v = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
        }
        std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(i * channels), channels, v);
    }
    return frames;
}

// Brings a paced device back to a running stream with its lead queued: at the first step, after an
// underrun (the player was idle), or after an error.
bool AlsaToneOutput::Impl::ensureStream(Clock::time_point deadline)
{
    if (a->pcm_state(pcm) == SND_PCM_STATE_RUNNING) {
        if (!paced.value_or(false) || queued() > 0) return true;
        a->pcm_drop(pcm);  // ran dry while the player was idle: start over from an empty buffer
    }
    if (a->pcm_state(pcm) != SND_PCM_STATE_PREPARED && a->pcm_prepare(pcm) < 0) return false;
    // The lead of silence puts the step's sound that far behind the caller, so that the caller's hold
    // and the sound end together and the next step is queued before the device runs dry.
    const std::vector<std::int16_t> lead(static_cast<std::size_t>(leadFrames) * channels, 0);
    return write(lead.data(), static_cast<snd_pcm_uframes_t>(leadFrames), deadline);
}

bool AlsaToneOutput::Impl::write(const std::int16_t* data, snd_pcm_uframes_t frames, Clock::time_point deadline)
{
    while (frames > 0) {
        const snd_pcm_sframes_t n = a->pcm_writei(pcm, data, frames);
        if (n == -EAGAIN || n == 0) {
            if (Clock::now() > deadline + kStallLimit) return false;
            a->pcm_wait(pcm, 10);
            continue;
        }
        if (n < 0) {
            if (a->pcm_recover(pcm, static_cast<int>(n), 1) < 0 || Clock::now() > deadline + kStallLimit) {
                return false;
            }
            continue;  // an underrun: the stream restarts with the frames still to come
        }
        written.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        data += static_cast<std::size_t>(n) * channels;
        frames -= static_cast<snd_pcm_uframes_t>(n);
    }
    return true;
}

// On a paced device: holds the caller until only the lead is left queued, which is the moment the
// step's sound has that much still to play. Underruns end the wait; the next step restarts the stream.
bool AlsaToneOutput::Impl::waitForLead(Clock::time_point deadline)
{
    for (;;) {
        const snd_pcm_sframes_t q = queued();
        if (q < 0) return a->pcm_recover(pcm, static_cast<int>(q), 1) >= 0;
        if (q <= leadFrames) return true;
        if (Clock::now() > deadline + kStallLimit) return false;
        const long long us = 1000000LL * (q - leadFrames) / rate;
        std::this_thread::sleep_for(std::chrono::microseconds(std::max(us, 500LL)));
    }
}

template <typename Fill>
void AlsaToneOutput::Impl::play(Clock::duration length, Fill&& fillStep)
{
    const Clock::time_point deadline = pacer.begin(length);
    if (open()) {
        const snd_pcm_uframes_t frames = fillStep();
        bool ok = ensureStream(deadline) && write(samples.data(), frames, deadline);
        if (ok && !paced) {
            // A card plays in real time, so sound is still queued right after writing; a sink that
            // swallows samples at once (a null or file device) has none left and needs the clock.
            const snd_pcm_sframes_t q = queued();
            paced = q > 0;
        }
        if (ok && *paced) ok = waitForLead(deadline);
        if (!ok) {
            giveUp();
            faults.failed(lastError);
        } else {
            faults.played();
            if (*paced) {
                pacer.rebase(Clock::now());  // the device keeps time; the clock only takes over if it fails
                return;
            }
        }
    } else {
        faults.failed(lastError);
    }
    StepPacer::waitUntil(deadline);
}

void AlsaToneOutput::Impl::step(int hz, int ms, Level level)
{
    if (ms <= 0) return;
    play(std::chrono::milliseconds(ms), [&] {
        const auto frames = static_cast<snd_pcm_uframes_t>(static_cast<unsigned long long>(ms) * rate / 1000);
        fill(hz, frames, level);
        return frames;
    });
}

void AlsaToneOutput::Impl::stepSamples(const std::int16_t* data, std::size_t count, Level level)
{
    if (count == 0) return;
    const auto length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(count) / ToneOutput::kSampleRate));
    play(length, [&] { return fillSamples(data, count, level); });
}

AlsaToneOutput::AlsaToneOutput(std::string device) : d_(std::make_unique<Impl>())
{
    d_->device = std::move(device);
    // An output that ends under us (a pipe whose reader left, a network or Bluetooth sink that
    // closed) would otherwise raise SIGPIPE in the player thread and end the whole program; ignored,
    // the write fails instead and the output reports it like any other failure.
    static std::once_flag pipes;
    std::call_once(pipes, [] { std::signal(SIGPIPE, SIG_IGN); });
}

AlsaToneOutput::~AlsaToneOutput() = default;

void AlsaToneOutput::tone(int hz, int ms) { d_->step(hz, ms, Level{}); }

void AlsaToneOutput::rest(int ms) { d_->step(0, ms, Level{}); }

void AlsaToneOutput::toneAt(int hz, int ms, Level level) { d_->step(hz, ms, level); }

void AlsaToneOutput::samples(const std::int16_t* data, std::size_t count, Level level)
{
    d_->stepSamples(data, count, level);
}

ToneFault AlsaToneOutput::fault() const { return d_->faults.get(); }

std::uint64_t AlsaToneOutput::framesWritten() const { return d_->written.load(std::memory_order_relaxed); }

std::unique_ptr<ToneOutput> systemToneOutput() { return std::make_unique<AlsaToneOutput>(); }

}  // namespace platform
