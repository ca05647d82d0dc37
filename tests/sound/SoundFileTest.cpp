// The user's sound files: read by libsndfile, brought to the output's rate, played by the alarm player
// through the recording output sample for sample, looped, at the set volume and with the fade-in; and
// the files that must be refused or reported.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SoundFile.h"
#include "platform/testing/FakeSoundDecoder.h"
#include "platform/testing/RecordingToneOutput.h"
#include "sound/AlarmFiles.h"
#include "sound/BeepAlarm.h"
#include "sound/SoundFiles.h"

namespace {

using platform::RecordingToneOutput;
using platform::SoundFileProblem;
using Step = RecordingToneOutput::Step;
using namespace testsound;
constexpr int kRate = platform::ToneOutput::kSampleRate;

// Plays `clip` as an alarm for `ms` of virtual time and returns every sample that was heard.
std::vector<std::int16_t> playFor(const std::shared_ptr<const platform::SampleClip>& clip, std::int64_t ms,
                                  int volume = 100, bool fadeIn = false, std::vector<Step>* steps = nullptr)
{
    RecordingToneOutput out;
    sound::TBeepAlarm alarm(out);
    alarm.Volume = volume;
    alarm.FadeIn = fadeIn;
    alarm.SetSoundClip(clip);
    alarm.SetSoundType(sound::kFirstFileType);
    out.runUntil(ms - 1);
    alarm.StartSound();
    EXPECT_TRUE(out.waitUntilHeld());
    alarm.StopSound();
    out.release();
    EXPECT_TRUE(alarm.WaitIdle());
    if (steps) *steps = out.steps();
    return out.heardSamples();
}

// Frequency from the zero crossings, amplitude from the RMS, over samples [from, to).
double frequencyOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(to - from) / kRate);
}

double amplitudeOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(2 * sum / static_cast<double>(to - from));
}

platform::DecodedSound decodeFile(const fs::path& p)
{
    return platform::systemSoundDecoder()->decode(p.string(), kRate);
}

// ---------------------------------------------------------------------------------------------------------
// Played as decoded.

TEST(SoundFilePlay, WavAtTheOutputRateIsHeardSampleForSampleLoopedWithoutGap)
{
    Folder dir;
    const std::vector<std::int16_t> tone = sine(440, 0.3, kRate);
    writeFile(dir / "a440.wav", wavBytes(tone, kRate));
    const platform::DecodedSound d = decodeFile(dir / "a440.wav");
    ASSERT_EQ(d.problem, SoundFileProblem::None) << d.detail;
    ASSERT_EQ(d.clip->samples, tone);

    std::vector<Step> steps;
    const std::vector<std::int16_t> heard = playFor(d.clip, 1000, 100, false, &steps);
    // Steps of 50 ms up to the one held across 1000 ms: a second, three passes of the file and a third.
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], tone[i % tone.size()]) << "sample " << i;
    for (const Step& s : steps) {
        EXPECT_EQ(s.kind, Step::Samples);
        EXPECT_EQ(s.ms, sound::kClipStepMs);
    }
}

TEST(SoundFilePlay, StereoAtAnotherRateIsMixedAndResampledWithinTheInterpolationError)
{
    Folder dir;
    constexpr int fileRate = 44100;
    const std::vector<std::int16_t> left = sine(440, 0.5, fileRate);
    std::vector<std::int16_t> stereo;
    for (std::int16_t v : left) {
        stereo.push_back(v);
        stereo.push_back(v);
    }
    writeFile(dir / "stereo.wav", wavBytes(stereo, fileRate, 2));
    const platform::DecodedSound d = decodeFile(dir / "stereo.wav");
    ASSERT_EQ(d.problem, SoundFileProblem::None) << d.detail;
    EXPECT_NEAR(d.seconds, 0.5, 1e-3);
    ASSERT_NEAR(static_cast<double>(d.clip->samples.size()), 0.5 * kRate, 2);
    // Linear interpolation of a 440 Hz sine sampled at 44.1 kHz errs by at most A·(πf/fs)²/2 ≈ 8 of 16000.
    // The last sample lies beyond the file's last one and only holds it.
    int worst = 0;
    for (std::size_t i = 0; i + 1 < d.clip->samples.size(); ++i) {
        const double expect = 16000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / kRate);
        worst = std::max(worst, static_cast<int>(std::abs(d.clip->samples[i] - expect)));
    }
    EXPECT_LE(worst, 10);
}

struct CodecCase {
    const char* name;
    const char* extension;
    bool lossless;
    int sndfileFormat;  // 0: made by sox from the WAV; else written by libsndfile in this format
};

// Writes mono samples in a format libsndfile can write (Opus, MP3); false when this build of it cannot.
bool writeWithSndfile(const fs::path& p, int format, const std::vector<std::int16_t>& samples, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    if (f == nullptr) return false;
    const sf_count_t n = sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    return n == static_cast<sf_count_t>(samples.size());
}

class SoundFileCodec : public ::testing::TestWithParam<CodecCase> {};

TEST_P(SoundFileCodec, FileMadeAtRunTimePlaysItsToneLooped)
{
    const CodecCase& c = GetParam();
    Folder dir;
    const std::vector<std::int16_t> tone = sine(880, 1.0, kRate, 12000);
    writeFile(dir / "src.wav", wavBytes(tone, kRate));
    const fs::path file = dir / (std::string("tone.") + c.extension);
    if (c.sndfileFormat == 0 && !soxConvert(dir / "src.wav", file)) GTEST_SKIP() << "sox cannot write " << c.extension;
    if (c.sndfileFormat != 0 && !writeWithSndfile(file, c.sndfileFormat, tone, kRate))
        GTEST_SKIP() << "libsndfile cannot write " << c.extension;
    const platform::DecodedSound d = decodeFile(file);
    ASSERT_EQ(d.problem, SoundFileProblem::None) << d.detail;
    ASSERT_TRUE(d.clip);

    const std::vector<std::int16_t> heard = playFor(d.clip, 2500);
    ASSERT_GE(heard.size(), static_cast<std::size_t>(kRate * 2.5));
    if (c.lossless) {
        for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], tone[i % tone.size()]) << "sample " << i;
        return;
    }
    // A lossy codec keeps the pitch and the loudness, in the first pass and in the repeats.
    for (double at : {0.2, 1.2, 2.2}) {
        const auto from = static_cast<std::size_t>(at * kRate);
        const std::size_t to = from + kRate / 4;
        EXPECT_NEAR(frequencyOf(heard, from, to), 880, 880 * 0.01) << "at " << at << " s";
        EXPECT_NEAR(amplitudeOf(heard, from, to), 12000, 12000 * 0.05) << "at " << at << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFileCodec,
                         ::testing::Values(CodecCase{"Flac", "flac", true, 0}, CodecCase{"OggVorbis", "ogg", false, 0},
                                           CodecCase{"Opus", "opus", false, SF_FORMAT_OGG | SF_FORMAT_OPUS},
                                           CodecCase{"Mp3", "mp3", false, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Volume and fade-in.

TEST(SoundFileLevel, HalfVolumeHalvesEverySample)
{
    auto clip = std::make_shared<platform::SampleClip>();
    clip->rate = kRate;
    clip->samples = sine(440, 0.2, kRate, 20000);
    const std::vector<std::int16_t> heard = playFor(clip, 400, 50);
    ASSERT_FALSE(heard.empty());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const int full = clip->samples[i % clip->samples.size()];
        ASSERT_LE(std::abs(2 * heard[i] - full), 1) << "sample " << i;
    }
    EXPECT_NEAR(amplitudeOf(heard, 0, heard.size()), 10000, 50);
}

TEST(SoundFileLevel, VolumeZeroIsSilentAndBuiltInTonesFollowTheVolumeToo)
{
    auto clip = std::make_shared<platform::SampleClip>();
    clip->rate = kRate;
    clip->samples = sine(440, 0.2, kRate, 20000);
    const std::vector<std::int16_t> heard = playFor(clip, 300, 0);
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](std::int16_t v) { return v == 0; }));

    RecordingToneOutput out;
    sound::TBeepAlarm alarm(out);
    alarm.Volume = 25;
    alarm.SetSoundType(5);  // three tones, no rest
    out.runUntil(899);
    alarm.StartSound();
    ASSERT_TRUE(out.waitUntilHeld());
    alarm.StopSound();
    out.release();
    ASSERT_TRUE(alarm.WaitIdle());
    for (const Step& s : out.steps()) {
        EXPECT_FLOAT_EQ(s.level.start, 0.25f) << s;
        EXPECT_FLOAT_EQ(s.level.end, 0.25f) << s;
    }
}

TEST(SoundFileLevel, FadeInRisesMonotonicallyFromSilenceToTheVolumeOverTenSeconds)
{
    auto clip = std::make_shared<platform::SampleClip>();
    clip->rate = kRate;
    clip->samples.assign(kRate, 20000);  // a constant: every heard sample is the level itself
    const std::vector<std::int16_t> heard = playFor(clip, 12000, 50, true);
    ASSERT_GE(heard.size(), static_cast<std::size_t>(12 * kRate));
    EXPECT_EQ(heard.front(), 0);
    for (std::size_t i = 1; i < heard.size(); ++i) ASSERT_GE(heard[i], heard[i - 1]) << "sample " << i;
    // Halfway the level is half of the volume, from 10 s on the volume itself.
    EXPECT_NEAR(heard[5 * kRate], 5000, 2);
    EXPECT_EQ(heard[10 * kRate], 10000);
    EXPECT_EQ(heard.back(), 10000);
}

TEST(SoundFileLevel, FadeInRaisesTheBuiltInAlarmsButNotTheTimeSignal)
{
    for (const int type : {5, sound::kTimeSignalType}) {
        RecordingToneOutput out;
        sound::TBeepAlarm alarm(out);
        alarm.FadeIn = true;
        alarm.SetSoundType(type);
        out.runUntil(11000);
        alarm.StartSound();
        ASSERT_TRUE(type == sound::kTimeSignalType ? alarm.WaitIdle() : out.waitUntilHeld());
        alarm.StopSound();
        out.release();
        ASSERT_TRUE(alarm.WaitIdle());
        float last = -1;
        for (const Step& s : out.steps()) {
            if (s.kind != Step::Tone) continue;
            if (type == sound::kTimeSignalType) {
                EXPECT_FLOAT_EQ(s.level.start, 1.0f) << s;
                continue;
            }
            EXPECT_GE(s.level.start, last) << s;
            EXPECT_GE(s.level.end, s.level.start) << s;
            EXPECT_FLOAT_EQ(s.level.start, std::min(1.0f, static_cast<float>(s.startMs) / sound::kFadeInMs)) << s;
            last = s.level.end;
        }
        if (type != sound::kTimeSignalType) {
            EXPECT_FLOAT_EQ(last, 1.0f);
        }
    }
}

TEST(SoundFileStop, AStopEndsTheFileAfterTheStepThatSoundsAndANewStartBeginsAtItsFirstSample)
{
    RecordingToneOutput out;
    sound::TBeepAlarm alarm(out);
    auto clip = std::make_shared<platform::SampleClip>();
    clip->rate = kRate;
    clip->samples = sine(440, 2.0, kRate);
    alarm.SetSoundClip(clip);
    alarm.SetSoundType(sound::kFirstFileType);
    out.runUntil(120);
    alarm.StartSound();
    ASSERT_TRUE(out.waitUntilHeld());  // inside the step of 100..150 ms
    alarm.StopSound();
    out.release();
    ASSERT_TRUE(alarm.WaitIdle());
    EXPECT_EQ(out.stepCount(), 3U);
    EXPECT_EQ(out.now(), 150);

    out.clear();
    alarm.StartSound();
    ASSERT_TRUE(out.waitForSteps(1));
    alarm.StopSound();
    ASSERT_TRUE(alarm.WaitIdle());
    const std::vector<Step> again = out.steps();
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(std::equal(again[0].pcm.begin(), again[0].pcm.end(), clip->samples.begin()));
}

TEST(SoundFileStop, AFileTypeWithoutAClipPlaysNothingAndLeavesThePlayerReady)
{
    RecordingToneOutput out;
    sound::TBeepAlarm alarm(out);
    alarm.SetSoundType(sound::kFirstFileType + 3);
    out.release();
    alarm.StartSound();
    ASSERT_TRUE(alarm.WaitIdle());
    EXPECT_EQ(out.stepCount(), 0U);
    alarm.SetSoundType(3);
    alarm.StartSound();
    ASSERT_TRUE(out.waitForSteps(1));
    alarm.StopSound();
    ASSERT_TRUE(alarm.WaitIdle());
    EXPECT_EQ(out.steps().front(), (Step{Step::Tone, 2000, 300}));
}

// ---------------------------------------------------------------------------------------------------------
// Files that cannot be used.

struct BadFileCase {
    const char* name;
    SoundFileProblem problem;
};

class SoundFileRefused : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SoundFileRefused, IsReportedWithItsReasonAndNothingIsKept)
{
    const BadFileCase& c = GetParam();
    Folder dir;
    const std::string name = c.name;
    fs::path file = dir / "sound.wav";
    const std::string good = wavBytes(sine(440, 0.5, kRate), kRate);
    if (name == "Empty") {
        writeFile(file, "");
    } else if (name == "TruncatedHeader") {
        writeFile(file, good.substr(0, 20));
    } else if (name == "TextNamedWav") {
        writeFile(file, "This is a text file, not a sound.\n");
    } else if (name == "TwoHoursLong") {
        // Two hours at 1000 frames per second, 8-bit: 7.2 MB, well within the size limit.
        writeFile(file, wavBytes(std::vector<std::int16_t>(2 * 3600 * 1000, 128), 1000, 1, 8));
    } else if (name == "Over50MB") {
        writeFile(file, good);
        fs::resize_file(file, static_cast<std::uintmax_t>(platform::kSoundFileMaxBytes) + 1);  // sparse
    } else if (name == "Missing") {
        file = dir / "gone.wav";
    } else if (name == "Folder") {
        fs::create_directory(dir / "folder.wav");
        file = dir / "folder.wav";
    }
    const platform::DecodedSound d = decodeFile(file);
    EXPECT_EQ(d.problem, c.problem) << d.detail;
    EXPECT_FALSE(d.clip);
    EXPECT_FALSE(d.detail.empty());

    // Adding it leaves the list as it was.
    const auto decoder = platform::systemSoundDecoder();
    sound::TAlarmFiles files(*decoder);
    files.SetFiles({"/kept/one.wav"});
    std::size_t index = 99;
    EXPECT_EQ(files.Add(file.string(), index).problem, c.problem);
    EXPECT_EQ(files.Files(), std::vector<std::string>{"/kept/one.wav"});
    EXPECT_EQ(index, 99U);
}

INSTANTIATE_TEST_SUITE_P(Bad, SoundFileRefused,
                         ::testing::Values(BadFileCase{"Empty", SoundFileProblem::NotSound},
                                           BadFileCase{"TruncatedHeader", SoundFileProblem::NotSound},
                                           BadFileCase{"TextNamedWav", SoundFileProblem::NotSound},
                                           BadFileCase{"TwoHoursLong", SoundFileProblem::TooLong},
                                           BadFileCase{"Over50MB", SoundFileProblem::TooLarge},
                                           BadFileCase{"Missing", SoundFileProblem::Missing},
                                           BadFileCase{"Folder", SoundFileProblem::Unreadable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFileAccepted, ATruncatedDataPartPlaysWhatIsThereAndANonAsciiPathReads)
{
    Folder dir;
    const std::vector<std::int16_t> tone = sine(440, 0.5, kRate);
    const std::string bytes = wavBytes(tone, kRate);
    // Cut in the middle of the samples, as a copy broken off halfway.
    const fs::path cut = dir / "途中で切れた音.wav";
    writeFile(cut, bytes.substr(0, 44 + 2 * 10000 + 1));
    const platform::DecodedSound d = decodeFile(cut);
    ASSERT_EQ(d.problem, SoundFileProblem::None) << d.detail;
    ASSERT_EQ(d.clip->samples.size(), 10000U);
    EXPECT_TRUE(std::equal(d.clip->samples.begin(), d.clip->samples.end(), tone.begin()));

    const fs::path named = dir / "アラーム音 ÄÖÜ.wav";
    writeFile(named, bytes);
    const auto decoder = platform::systemSoundDecoder();
    sound::TAlarmFiles files(*decoder);
    std::size_t index = 99;
    EXPECT_EQ(files.Add(named.string(), index).problem, SoundFileProblem::None);
    EXPECT_EQ(index, 0U);
    EXPECT_EQ(files.Files(), std::vector<std::string>{named.string()});
}

// ---------------------------------------------------------------------------------------------------------
// The list: decoded ahead, looked at (not decoded) at the time-up.

TEST(AlarmFileList, PreparedFilesAreNotDecodedAgainAtTheTimeUpAndAGoneFileIsReported)
{
    platform::FakeSoundDecoder decoder;
    decoder.addFile("/s/a.wav", {1, 2, 3});
    decoder.addFile("/s/b.wav", {4, 5, 6});
    sound::TAlarmFiles files(decoder);
    files.SetFiles({"/s/a.wav", "/s/b.wav"});
    files.Prepare({12, 13, 2});
    files.WaitForDecodes();
    EXPECT_EQ(decoder.decodeCount(), 2);
    files.Prepare({12, 13});
    files.WaitForDecodes();
    EXPECT_EQ(decoder.decodeCount(), 2) << "a ready file is decoded once";

    const sound::TAlarmFiles::Resolved a = files.Resolve(12);
    EXPECT_EQ(decoder.decodeCount(), 2) << "nothing is decoded at the time-up";
    ASSERT_TRUE(a.clip);
    EXPECT_EQ(a.clip->samples, (std::vector<std::int16_t>{1, 2, 3}));

    decoder.removeFile("/s/b.wav");
    const sound::TAlarmFiles::Resolved b = files.Resolve(13);
    EXPECT_TRUE(b.isListed);
    EXPECT_FALSE(b.clip);
    EXPECT_EQ(b.problem, SoundFileProblem::Missing);
    EXPECT_EQ(b.file, "/s/b.wav");

    // Not a listed file: a built-in type, or a file type of a longer list than this copy keeps.
    EXPECT_FALSE(files.Resolve(3).isListed);
    EXPECT_FALSE(files.Resolve(14).isListed);
    EXPECT_FALSE(files.Resolve(14).clip);
}

TEST(AlarmFileList, AFailedFileIsTriedAgainOnlyOnceItChangedAndUnneededDecodesAreDropped)
{
    platform::FakeSoundDecoder decoder;
    decoder.addBadFile("/s/bad.wav", SoundFileProblem::NotSound, "damaged");
    decoder.addFile("/s/ok.wav", {7});
    sound::TAlarmFiles files(decoder);
    files.SetFiles({"/s/bad.wav", "/s/ok.wav"});
    files.Prepare({12, 13});
    files.WaitForDecodes();
    files.Prepare({12, 13});
    files.WaitForDecodes();
    EXPECT_EQ(decoder.decodeCount(), 2);
    EXPECT_FALSE(files.IsReady(12));
    EXPECT_TRUE(files.IsReady(13));
    decoder.addFile("/s/bad.wav", {8, 9});  // repaired
    files.Prepare({12, 13});
    files.WaitForDecodes();
    EXPECT_EQ(decoder.decodeCount(), 3);
    EXPECT_TRUE(files.IsReady(12));

    files.Prepare({12});  // no timer uses ok.wav any more
    EXPECT_FALSE(files.IsReady(13));
}

TEST(AlarmFileList, RemovingAFileMovesTheLaterTypesDownAndGivesItsTimersTheBuiltInSound)
{
    const struct {
        int type;
        std::size_t removed;
        int after;
    } cases[] = {
        {2, 0, 2}, {11, 0, 11}, {12, 0, sound::kFileFallbackType}, {13, 0, 12}, {14, 1, 13},
        {13, 1, sound::kFileFallbackType}, {12, 1, 12}, {-1, 0, -1}, {40, 2, 39},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sound::TAlarmFiles::TypeAfterRemoval(c.type, c.removed), c.after) << c.type << " " << c.removed;

    platform::FakeSoundDecoder decoder;
    sound::TAlarmFiles files(decoder);
    files.SetFiles({"/a", "/b", "/c"});
    files.Remove(1);
    EXPECT_EQ(files.Files(), (std::vector<std::string>{"/a", "/c"}));
    EXPECT_EQ(files.IndexOf(13), 1);
    EXPECT_EQ(files.IndexOf(14), -1);
}

}  // namespace
