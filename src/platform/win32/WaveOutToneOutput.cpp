#include "platform/win32/WaveOutToneOutput.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

using Clock = StepPacer::Clock;
using namespace std::chrono_literals;

constexpr unsigned kRate = ToneOutput::kSampleRate;
constexpr std::int16_t kLevel = 6000;  // about -15 dBFS: audible, never harsh
constexpr int kMinHz = 37;             // the range a PC-speaker beep accepts
constexpr int kMaxHz = 32767;
constexpr auto kRetryAfter = 30s;        // a missing device is looked for again at most this often
constexpr auto kLead = 60ms;             // silence queued ahead when the stream starts, so it never runs dry
constexpr auto kPlayOutLimit = 1000ms;   // the longest the end of the sound is waited for at the close

std::string waveError(MMRESULT rc)
{
    wchar_t text[MAXERRORLENGTH] = {};
    if (::waveOutGetErrorTextW(rc, text, MAXERRORLENGTH) == MMSYSERR_NOERROR && text[0] != L'\0')
        return win32::narrow(text);
    return "waveOut error " + std::to_string(rc);
}

// One buffer handed to the device; the header must stay in place until the device is done with it.
struct Block {
    std::vector<std::int16_t> samples;
    WAVEHDR header{};
};

}  // namespace

struct WaveOutToneOutput::Impl {
    unsigned device = WaveOutToneOutput::kDefaultDevice;
    HWAVEOUT out = nullptr;
    std::optional<Clock::time_point> failedAt;
    std::deque<std::unique_ptr<Block>> queued;
    StepPacer pacer;
    std::atomic<std::uint64_t> written{0};
    ToneFaultState faults;
    std::string lastError;

    ~Impl() { close(true); }

    bool open()
    {
        if (out) return true;
        if (failedAt && Clock::now() - *failedAt < kRetryAfter) return false;
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = kRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = kRate * 2;
        const MMRESULT rc = ::waveOutOpen(&out, device, &format, 0, 0, CALLBACK_NULL);
        if (rc != MMSYSERR_NOERROR) {
            out = nullptr;
            failedAt = Clock::now();
            lastError = "cannot open the sound device (" + waveError(rc) + ")";
            return false;
        }
        failedAt.reset();
        return true;
    }

    // Gives the device's finished buffers back.
    void reclaim()
    {
        while (!queued.empty() && (queued.front()->header.dwFlags & WHDR_DONE)) {
            ::waveOutUnprepareHeader(out, &queued.front()->header, sizeof(WAVEHDR));
            queued.pop_front();
        }
    }

    void close(bool playOut)
    {
        if (!out) return;
        if (playOut) {
            const auto limit = Clock::now() + kPlayOutLimit;
            for (reclaim(); !queued.empty() && Clock::now() < limit; reclaim()) std::this_thread::sleep_for(5ms);
        }
        ::waveOutReset(out);  // marks every buffer done
        reclaim();
        queued.clear();
        ::waveOutClose(out);
        out = nullptr;
    }

    bool write(std::vector<std::int16_t> samples)
    {
        auto block = std::make_unique<Block>();
        block->samples = std::move(samples);
        block->header.lpData = reinterpret_cast<LPSTR>(block->samples.data());
        block->header.dwBufferLength = static_cast<DWORD>(block->samples.size() * sizeof(std::int16_t));
        MMRESULT rc = ::waveOutPrepareHeader(out, &block->header, sizeof(WAVEHDR));
        if (rc == MMSYSERR_NOERROR) rc = ::waveOutWrite(out, &block->header, sizeof(WAVEHDR));
        if (rc != MMSYSERR_NOERROR) {
            ::waveOutUnprepareHeader(out, &block->header, sizeof(WAVEHDR));
            lastError = "the sound device stopped playing (" + waveError(rc) + ")";
            return false;
        }
        written.fetch_add(block->samples.size(), std::memory_order_relaxed);
        queued.push_back(std::move(block));
        return true;
    }

    void play(Clock::duration length, std::vector<std::int16_t> samples)
    {
        const Clock::time_point deadline = pacer.begin(length);
        if (open()) {
            reclaim();
            bool ok = true;
            // A stream that ran dry (the player was idle) starts again behind a short lead of
            // silence, so the next step is queued before this one has played out.
            if (queued.empty())
                ok = write(std::vector<std::int16_t>(static_cast<std::size_t>(kRate * kLead.count() / 1000), 0));
            ok = ok && write(std::move(samples));
            if (ok) {
                faults.played();
            } else {
                close(false);
                failedAt = Clock::now();
                faults.failed(lastError);
            }
        } else {
            faults.failed(lastError);
        }
        // The device plays the step's buffer behind the lead; the caller is held for the step's length.
        StepPacer::waitUntil(deadline);
    }

    static bool playable(int hz) { return hz >= kMinHz && hz <= kMaxHz && 2 * static_cast<unsigned>(hz) < kRate; }

    void step(int hz, int ms, Level level)
    {
        if (ms <= 0) return;
        const auto frames = static_cast<std::size_t>(static_cast<unsigned long long>(ms) * kRate / 1000);
        std::vector<std::int16_t> mono(frames, 0);
        if (playable(hz)) {
            // Half-period index from exact integer arithmetic: no phase drift over a long tone.
            const std::uint64_t twiceHz = 2ULL * static_cast<unsigned>(hz);
            for (std::size_t i = 0; i < frames; ++i)
                mono[i] = ((twiceHz * i / kRate) & 1U) ? static_cast<std::int16_t>(-kLevel) : kLevel;
            applyLevel(mono.data(), frames, level, mono.data());
        }
        play(std::chrono::milliseconds(ms), std::move(mono));
    }

    void stepSamples(const std::int16_t* data, std::size_t count, Level level)
    {
        if (count == 0) return;
        std::vector<std::int16_t> mono(count);
        applyLevel(data, count, level, mono.data());
        const auto length = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(count) / kRate));
        play(length, std::move(mono));
    }
};

WaveOutToneOutput::WaveOutToneOutput(unsigned device) : d_(std::make_unique<Impl>()) { d_->device = device; }

WaveOutToneOutput::~WaveOutToneOutput() = default;

void WaveOutToneOutput::tone(int hz, int ms) { d_->step(hz, ms, Level{}); }

void WaveOutToneOutput::rest(int ms) { d_->step(0, ms, Level{}); }

void WaveOutToneOutput::toneAt(int hz, int ms, Level level) { d_->step(hz, ms, level); }

void WaveOutToneOutput::samples(const std::int16_t* data, std::size_t count, Level level)
{
    d_->stepSamples(data, count, level);
}

ToneFault WaveOutToneOutput::fault() const { return d_->faults.get(); }

std::uint64_t WaveOutToneOutput::framesWritten() const { return d_->written.load(std::memory_order_relaxed); }

std::unique_ptr<ToneOutput> systemToneOutput() { return std::make_unique<WaveOutToneOutput>(); }

}  // namespace platform
