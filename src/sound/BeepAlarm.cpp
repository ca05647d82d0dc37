#include "sound/BeepAlarm.h"

#include <algorithm>

#include "sound/AlarmSounds.h"

namespace sound {

namespace {

using namespace std::chrono_literals;

// The note table as the player has always stored it: C3, D3, E3, F3 and B3 lie a hertz below equal
// temperament, and the E and B sharp slots are empty.
constexpr std::int32_t kNotes[3][7][2] = {
    {{130, 139}, {146, 156}, {164, 0}, {174, 185}, {196, 208}, {220, 233}, {246, 0}},
    {{262, 277}, {294, 311}, {330, 0}, {349, 370}, {392, 415}, {440, 466}, {494, 0}},
    {{523, 554}, {587, 622}, {659, 0}, {698, 740}, {784, 831}, {880, 932}, {988, 0}},
};

}  // namespace

TBeepAlarm::TBeepAlarm(platform::ToneOutput& out) : out_(out)
{
    std::copy(&kNotes[0][0][0], &kNotes[0][0][0] + 3 * 7 * 2, &ToneTable[0][0][0]);
    worker_ = std::thread([this] { PlayerLoop(); });
}

TBeepAlarm::~TBeepAlarm()
{
    {
        // Under the lock, so a start being served right now either sees the end request or is stopped here.
        std::lock_guard lk(m_);
        Playing = false;
        terminate_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void TBeepAlarm::SetSoundType(int index) { SoundType = index; }

void TBeepAlarm::SetSoundClip(std::shared_ptr<const platform::SampleClip> clip)
{
    std::lock_guard lk(m_);
    clip_ = std::move(clip);
}

void TBeepAlarm::StartSound()
{
    {
        std::lock_guard lk(m_);
        Playing = false;
        StartRequest = true;
    }
    wake_.notify_one();
}

void TBeepAlarm::StopSound()
{
    std::lock_guard lk(m_);
    Playing = false;
    // A start not yet served would otherwise sound after the stop.
    StartRequest = false;
}

bool TBeepAlarm::WaitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lk(m_);
    return idleCv_.wait_for(lk, timeout, [&] { return idle_ && !StartRequest; });
}

platform::Level TBeepAlarm::LevelFor(double lengthMs)
{
    const float volume = static_cast<float>(std::clamp<std::int32_t>(Volume, 0, 100)) / 100.0f;
    platform::Level level{volume, volume};
    if (fading_) {
        level.start *= static_cast<float>(std::min(1.0, playedMs_ / kFadeInMs));
        level.end *= static_cast<float>(std::min(1.0, (playedMs_ + lengthMs) / kFadeInMs));
    }
    playedMs_ += lengthMs;
    return level;
}

bool TBeepAlarm::Tone(int hz, int ms)
{
    if (hz == 0) {
        out_.rest(ms);
        playedMs_ += ms > 0 ? ms : 0;
    } else {
        out_.toneAt(hz, ms, LevelFor(ms > 0 ? ms : 0));
    }
    return !Playing;
}

bool TBeepAlarm::Note(int octave, int degree, int sharp, int ms)
{
    const bool inTable = octave >= 3 && octave <= 5 && degree >= 1 && degree <= 7 && (sharp == 0 || sharp == 1);
    return Tone(inTable ? ToneTable[octave - 3][degree - 1][sharp] : 0, ms);
}

void TBeepAlarm::PlayerLoop()
{
    std::unique_lock lk(m_);
    while (!terminate_) {
        if (StartRequest) {
            // Taking the request and raising Playing is one step for the other thread: a stop or start
            // that comes after it ends this sound, one that came before it was taken with the request.
            StartRequest = false;
            Playing = true;
            idle_ = false;
            const std::shared_ptr<const platform::SampleClip> clip = clip_;
            lk.unlock();
            PlaySelected(clip);
            lk.lock();
            continue;  // a start that came while playing is served at once, without the idle wait
        }
        idle_ = true;
        idleCv_.notify_all();
        // No timeout: an idle player costs nothing until a start or the end wakes it.
        wake_.wait(lk, [&] { return terminate_ || StartRequest; });
    }
    idle_ = true;
    idleCv_.notify_all();
}

void TBeepAlarm::PlayClip(const platform::SampleClip& clip)
{
    const std::vector<std::int16_t>& s = clip.samples;
    if (s.empty() || clip.rate != platform::ToneOutput::kSampleRate) {
        Playing = false;  // nothing that could be played: ready for the next start
        return;
    }
    const std::size_t step = static_cast<std::size_t>(platform::ToneOutput::kSampleRate) * kClipStepMs / 1000;
    while (Playing) {
        // Looped without a gap: the next pass begins with the step after the last samples.
        for (std::size_t at = 0; at < s.size(); at += step) {
            const std::size_t n = std::min(step, s.size() - at);
            out_.samples(s.data() + at, n, LevelFor(1000.0 * static_cast<double>(n) / platform::ToneOutput::kSampleRate));
            if (!Playing) return;
        }
    }
}

void TBeepAlarm::PlaySelected(const std::shared_ptr<const platform::SampleClip>& clip)
{
    const int type = SoundType;
    playedMs_ = 0;
    fading_ = FadeIn && type != kTimeSignalType;
    if (type >= kFirstFileType) {
        if (clip) {
            PlayClip(*clip);
        } else {
            Playing = false;  // no file behind the type: nothing to play
        }
        return;
    }
    const AlarmSound* sound = alarmSound(type);
    if (!sound) {
        Playing = false;  // nothing to play (type 0 or unknown): ready for the next start
        return;
    }
    const auto playPass = [&] {
        for (const SoundStep& s : sound->steps) {
            bool stop = false;
            switch (s.kind) {
                case SoundStep::Hz:
                    stop = Tone(s.value, s.ms);
                    break;
                case SoundStep::Note:
                    stop = Note(s.value, s.degree, s.sharp, s.ms);
                    break;
                case SoundStep::Pitch1:
                    stop = Tone(Frequency1, s.ms);
                    break;
                case SoundStep::Pitch2:
                    stop = Tone(Frequency2, s.ms);
                    break;
            }
            if (stop) return false;
        }
        return true;
    };
    if (sound->repeats) {
        while (Playing && playPass()) {
        }
    } else {
        playPass();
        Playing = false;
    }
}

}  // namespace sound
