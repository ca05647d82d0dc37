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

bool TBeepAlarm::Tone(int hz, int ms)
{
    if (hz == 0) {
        out_.rest(ms);
    } else {
        out_.tone(hz, ms);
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
            lk.unlock();
            PlaySelected();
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

void TBeepAlarm::PlaySelected()
{
    const AlarmSound* sound = alarmSound(SoundType);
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
