/*
 * Holds each built-in alarm type's sound as constant step tables and hands them out by type. The
 * helpers build SoundStep values: F gives a fixed frequency, N a note looked up in the player's
 * ToneTable, and P1 and P2 the player's two time-signal pitches. rest and noteRest are the silent
 * steps of the first two kinds. kSounds pairs each table with whether it repeats, at the index of
 * its type, and alarmSound returns a pointer into it for the player to walk step by step.
 */
#include "sound/AlarmSounds.h"

#include <array>

namespace sound {

namespace {

// Lengths are cast to int16_t, so a step must stay within 32767 ms; the longest step here is 1500
// ms.
constexpr SoundStep F(int hz, int ms)
{
    return {SoundStep::Hz, static_cast<std::int16_t>(hz), 0, 0, static_cast<std::int16_t>(ms)};
}
// Traced through the player, F(0, ms) reaches Tone(0, ms), which calls the output's rest and still
// adds ms to the time counted for the fade-in.
constexpr SoundStep rest(int ms) { return F(0, ms); }
// The player reads N(4, 1, 0, ms) from ToneTable[1][0][0], 262 Hz, because the table's rows begin
// at octave 3.
constexpr SoundStep N(int octave, int degree, int sharp, int ms)
{
    return {SoundStep::Note, static_cast<std::int16_t>(octave), static_cast<std::int8_t>(degree),
            static_cast<std::int8_t>(sharp), static_cast<std::int16_t>(ms)};
}
// Octave 0 lies outside rows 3..5, so the player's Note turns it into Tone(0, ms), a rest.
constexpr SoundStep noteRest(int ms) { return N(0, 0, 0, ms); }
// Carries no pitch: the player reads Frequency1 or Frequency2 when the step plays, so a changed
// setting is heard without touching any table.
constexpr SoundStep P1(int ms) { return {SoundStep::Pitch1, 0, 0, 0, static_cast<std::int16_t>(ms)}; }
constexpr SoundStep P2(int ms) { return {SoundStep::Pitch2, 0, 0, 0, static_cast<std::int16_t>(ms)}; }

// The tables keep the layout of the phrases.
// clang-format off

// Beep patterns. The silences are runs of one-second rests, so a stop waits at most a second.
constexpr std::array kBeep1{F(2000, 50), rest(1000), rest(1000), rest(1000), rest(1000), rest(1000), rest(1000)};
// One pass lasts 300 + 4 × 1000 = 4300 ms; a kBeep1 pass lasts 6050 ms, and a kBeep3 pass 2300 ms.
constexpr std::array kBeep2{F(2000, 300), rest(1000), rest(1000), rest(1000), rest(1000)};
constexpr std::array kBeep3{F(2000, 300), rest(1000), rest(1000)};
// Three 50 ms tones, then 2000 ms of rests: 2150 ms per pass.
constexpr std::array kBeep4{F(262, 50), F(330, 50), F(392, 50), rest(1000), rest(1000)};
// Has no rest, so as a repeating sound its three 300 ms tones follow one another without a gap,
// 900 ms per pass.
constexpr std::array kDoMiSo{F(262, 300), F(330, 300), F(392, 300)};

// Time signal: three short pips and a long tone, played once.
constexpr std::array kTimeSignal{P1(100), rest(900), P1(100), rest(900), P1(100), rest(900), P2(1500)};

// Chime (note-coded, 700 and 1000 ms).
constexpr int kC = 700;
constexpr int kL = 1000;
// Ends on two 1000 ms rests, so each repeat starts after a two-second pause.
constexpr std::array kChime{
    N(4, 1, 0, kC), N(4, 3, 0, kC), N(4, 2, 0, kC), N(3, 5, 0, kL), noteRest(kL), N(3, 5, 0, kC), N(4, 2, 0, kC),
    N(4, 3, 0, kC), N(4, 1, 0, kL), noteRest(kL), N(4, 3, 0, kC), N(4, 1, 0, kC), N(4, 2, 0, kC), N(3, 5, 0, kL),
    noteRest(kL), N(3, 5, 0, kC), N(4, 2, 0, kC), N(4, 3, 0, kC), N(4, 1, 0, kL), noteRest(kL), noteRest(kL),
};

// "Mori no kuma-san" (note-coded, a beat of 300 ms; the only melody with sharps).
constexpr int kB = 300;
// 2 * kB and 4 * kB give 600 and 1200 ms. N(4, 4, 1, kB) reads the sharp slot ToneTable[1][3][1],
// 370 Hz.
constexpr std::array kMoriNoKumaSan{
    N(4, 5, 0, kB), N(4, 4, 1, kB), N(4, 5, 0, kB), N(4, 3, 0, 2 * kB), noteRest(2 * kB),
    N(4, 3, 0, kB), N(4, 2, 1, kB), N(4, 3, 0, kB), N(4, 1, 0, 2 * kB), noteRest(2 * kB),
    N(4, 3, 0, kB), N(4, 2, 0, kB), N(4, 1, 0, kB), N(4, 2, 0, 2 * kB), noteRest(2 * kB),
    N(4, 5, 0, kB), N(4, 6, 0, kB), N(4, 5, 0, kB), N(4, 3, 0, 2 * kB), noteRest(2 * kB),
    N(4, 5, 0, kB), N(4, 6, 0, kB), N(4, 7, 0, kB), N(5, 1, 0, 2 * kB),
    N(4, 5, 0, 2 * kB), N(4, 3, 0, 2 * kB), N(4, 1, 0, 2 * kB), N(4, 6, 0, 4 * kB),
    N(4, 6, 0, kB), N(4, 7, 0, kB), N(4, 6, 0, kB), N(4, 5, 0, 2 * kB),
    N(4, 4, 0, 2 * kB), N(4, 3, 0, 2 * kB), N(4, 2, 0, 2 * kB), N(4, 1, 0, 4 * kB), noteRest(4 * kB),
};

// "Tooryanse" (frequency-coded).
constexpr std::array kTooryanse{
    F(330, 1000), F(330, 500), F(294, 500), F(330, 500), F(330, 250), F(294, 250), F(247, 1000), F(349, 500),
    F(349, 250), F(349, 250), F(440, 500), F(349, 250), F(330, 250), F(349, 250), F(330, 250), F(294, 250),
    F(294, 250), F(330, 1000), F(349, 250), F(349, 250), F(349, 250), F(349, 500), F(440, 250), F(349, 250),
    F(330, 250), F(349, 250), F(330, 250), F(294, 250), F(294, 250), F(330, 1000), F(262, 750), F(262, 250),
    F(330, 500), F(262, 250), F(247, 250), F(262, 250), F(247, 250), F(220, 250), F(220, 250), F(247, 1000),
    rest(250), F(330, 250), F(330, 250), F(330, 250), F(330, 250), F(330, 250), F(330, 250), F(294, 250),
    F(330, 250), F(330, 250), F(330, 250), F(294, 250), F(220, 250), F(220, 250), F(247, 500), rest(250),
    F(220, 250), F(247, 250), F(262, 250), F(294, 250), F(330, 250), F(349, 250), F(330, 250), F(349, 500),
    F(440, 500), F(494, 250), F(440, 250), F(349, 500), F(330, 500), F(330, 250), F(294, 250), F(247, 1000),
    rest(500), rest(500),
};

// "Comin' Thro' the Rye" (frequency-coded).
constexpr std::array kFurusatoNoSora{
    F(294, 500), F(294, 250), F(294, 500), F(494, 250), F(440, 500), F(392, 250), F(440, 500), F(494, 250),
    F(294, 500), F(294, 250), F(330, 500), F(294, 250), F(392, 1500), F(294, 500), F(294, 250), F(587, 500),
    F(494, 250), F(440, 500), F(392, 250), F(440, 500), F(494, 250), F(294, 500), F(294, 250), F(330, 500),
    F(294, 250), F(392, 1500), F(587, 500), F(494, 250), F(392, 500), F(494, 250), F(440, 500), F(392, 250),
    F(440, 500), F(494, 250), F(587, 500), F(494, 250), F(392, 500), F(587, 250), F(659, 1250), F(659, 250),
    F(587, 500), F(494, 250), F(523, 500), F(440, 250), F(494, 500), F(392, 250), F(440, 500), F(494, 250),
    F(294, 500), F(294, 250), F(330, 500), F(294, 250), F(392, 1500), rest(500), rest(500),
};

// "Kagome kagome" (note-coded, 250, 500 and 1000 ms; the dotted note is 250 + 500).
constexpr int kE = 250;
constexpr int kQ = 500;
constexpr int kH = 1000;
// These helpers fix octave 4: A4 is degree 6, so the player reads ToneTable[1][5][0], 440 Hz.
constexpr SoundStep A4(int ms) { return N(4, 6, 0, ms); }
constexpr SoundStep B4(int ms) { return N(4, 7, 0, ms); }
constexpr SoundStep G4(int ms) { return N(4, 5, 0, ms); }
constexpr SoundStep E4(int ms) { return N(4, 3, 0, ms); }
// Ends on a 500 ms rest and a 1000 ms rest, a 1500 ms pause before each repeat.
constexpr std::array kKagomeKagome{
    A4(kH), A4(kQ), B4(kQ), A4(kQ), A4(kQ), A4(kQ), noteRest(kQ), A4(kQ),
    A4(kE), A4(kE), A4(kQ), G4(kE), G4(kE), A4(kQ), A4(kE), G4(kE),
    E4(kQ), noteRest(kQ), A4(kQ), G4(kQ), A4(kQ), G4(kQ), A4(kQ), A4(kE),
    G4(kE), E4(kQ), noteRest(kQ), A4(kQ), A4(kQ), A4(kQ), B4(kQ), A4(kQ),
    A4(kQ), A4(kQ), noteRest(kQ), A4(kQ), G4(kE), G4(kE), A4(kQ), G4(kE),
    G4(kE), A4(kQ), A4(kQ), E4(kQ), noteRest(kQ), A4(kE), A4(kE), A4(kE),
    A4(kE), A4(kQ), B4(kQ), A4(kE + kQ), G4(kE), A4(kQ), noteRest(kQ), noteRest(kH),
};

// clang-format on

const std::array<AlarmSound, 12> kSounds{{
    {{}, false},              // 0: no alarm
    {kBeep1, true},           // 1
    {kBeep2, true},           // 2
    {kBeep3, true},           // 3
    {kBeep4, true},           // 4
    {kDoMiSo, true},          // 5
    {kChime, true},           // 6
    {kTimeSignal, false},     // 7
    {kMoriNoKumaSan, true},   // 8
    {kTooryanse, true},       // 9
    {kFurusatoNoSora, true},  // 10
    {kKagomeKagome, true},    // 11
}};

}  // namespace

// Only types 1..11 give a pointer. Type 0 and file types from 12 on get nullptr, so entry 0 of
// kSounds only keeps the others at their type's index. For example, alarmSound(7) gives the time
// signal with repeats false. The spans point at namespace-scope constexpr arrays, which last for
// the whole program.
const AlarmSound* alarmSound(int type)
{
    if (type <= 0 || type >= static_cast<int>(kSounds.size())) return nullptr;
    return &kSounds[static_cast<std::size_t>(type)];
}

}  // namespace sound
