// The user's sound files: read by libsndfile, brought to the output's rate, played by the alarm player
// through the recording output sample for sample, looped, at the set volume and with the fade-in; and
// the files that must be refused or reported.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

// Adds a file to the list and waits for its reading to end.
std::optional<sound::TAlarmFiles::Added> addNow(sound::TAlarmFiles& files, const std::string& path)
{
    files.BeginAdd(path);
    files.WaitForDecodes();
    return files.TakeAdded();
}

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
    return platform::systemSoundDecoder()->decode(p.string(), kRate, nullptr);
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
    int socketFd = -1;
    const auto closeSocket = std::unique_ptr<int, void (*)(int*)>(&socketFd, [](int* fd) {
        if (*fd >= 0) ::close(*fd);
    });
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
    } else if (name == "NamedPipe") {
        // With no writer, an open for reading would wait for ever: the decode must not.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else if (name == "Socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(file.string().size(), sizeof addr.sun_path);
        std::strcpy(addr.sun_path, file.c_str());
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    } else if (name == "Device") {
        file = "/dev/zero";  // endless zeros, were it read
    }
    const platform::DecodedSound d = decodeFile(file);
    EXPECT_EQ(d.problem, c.problem) << d.detail;
    EXPECT_FALSE(d.clip);
    EXPECT_FALSE(d.detail.empty());

    // Adding it leaves the list as it was.
    const auto decoder = platform::systemSoundDecoder();
    sound::TAlarmFiles files(*decoder);
    files.SetFiles({"/kept/one.wav"});
    const auto added = addNow(files, file.string());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->decoded.problem, c.problem);
    EXPECT_EQ(files.Files(), std::vector<std::string>{"/kept/one.wav"});
}

INSTANTIATE_TEST_SUITE_P(Bad, SoundFileRefused,
                         ::testing::Values(BadFileCase{"Empty", SoundFileProblem::NotSound},
                                           BadFileCase{"TruncatedHeader", SoundFileProblem::NotSound},
                                           BadFileCase{"TextNamedWav", SoundFileProblem::NotSound},
                                           BadFileCase{"TwoHoursLong", SoundFileProblem::TooLong},
                                           BadFileCase{"Over50MB", SoundFileProblem::TooLarge},
                                           BadFileCase{"Missing", SoundFileProblem::Missing},
                                           BadFileCase{"Folder", SoundFileProblem::NotRegular},
                                           BadFileCase{"NamedPipe", SoundFileProblem::NotRegular},
                                           BadFileCase{"Socket", SoundFileProblem::NotRegular},
                                           BadFileCase{"Device", SoundFileProblem::NotRegular}),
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
    const auto added = addNow(files, named.string());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->decoded.problem, SoundFileProblem::None);
    EXPECT_EQ(added->index, 0U);
    EXPECT_EQ(files.Files(), std::vector<std::string>{named.string()});
}

TEST(SoundFileAccepted, BytesInMemoryDecodeAsTheFileAndACancelEndsTheDecode)
{
    Folder dir;
    const std::vector<std::int16_t> tone = sine(440, 2.0, 44100);
    const std::string bytes = wavBytes(tone, 44100);
    // A line end in the name is only a name.
    const fs::path file = dir / "two\nlines.wav";
    writeFile(file, bytes);
    const platform::DecodedSound fromFile = decodeFile(file);
    ASSERT_EQ(fromFile.problem, SoundFileProblem::None) << fromFile.detail;
    const platform::DecodedSound fromMemory = platform::decodeSoundBytes(bytes.data(), bytes.size(), kRate);
    ASSERT_EQ(fromMemory.problem, SoundFileProblem::None) << fromMemory.detail;
    EXPECT_EQ(fromMemory.clip->samples, fromFile.clip->samples);
    EXPECT_EQ(fromMemory.seconds, fromFile.seconds);

    const std::atomic<bool> cancel{true};
    const platform::DecodedSound given = platform::systemSoundDecoder()->decode(file.string(), kRate, &cancel);
    EXPECT_EQ(given.problem, SoundFileProblem::Cancelled);
    EXPECT_FALSE(given.clip);

    // A header that promises more than the bytes there: what is there plays, nothing past the end is read.
    const platform::DecodedSound cut = platform::decodeSoundBytes(bytes.data(), 44 + 2 * 1000, 44100);
    ASSERT_EQ(cut.problem, SoundFileProblem::None) << cut.detail;
    EXPECT_EQ(cut.seconds, 1000.0 / 44100);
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
    EXPECT_TRUE(b.isFileType);
    EXPECT_FALSE(b.clip);
    EXPECT_EQ(b.problem, SoundFileProblem::Missing);
    EXPECT_EQ(b.file, "/s/b.wav");

    // A built-in type is no file; a file type beyond the list has no file, which the time-up must tell.
    EXPECT_FALSE(files.Resolve(3).isFileType);
    const sound::TAlarmFiles::Resolved beyond = files.Resolve(14);
    EXPECT_TRUE(beyond.isFileType);
    EXPECT_FALSE(beyond.clip);
    EXPECT_EQ(beyond.problem, SoundFileProblem::NoFile);
    EXPECT_EQ(beyond.file, "File3");
    sound::TAlarmFiles none(decoder);
    EXPECT_EQ(none.Resolve(12).problem, SoundFileProblem::NoFile) << "type 12 without any list";
}

TEST(AlarmFileList, TheCallerNeverWaitsForADecodeAndADecodeNoLongerNeededIsGivenUp)
{
    platform::FakeSoundDecoder decoder;
    decoder.addFile("/s/slow.wav", {1, 2});
    decoder.addFile("/s/next.wav", {3});
    decoder.hold(true);  // every decode waits until released or given up, as a FIFO or a huge file could
    // Waits until `n` decodes are held and `count` have begun in all.
    const auto waitHeld = [&](int n, int count = -1) {
        const auto done = [&] { return decoder.heldDecodes() == n && (count < 0 || decoder.decodeCount() == count); };
        for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    {
        sound::TAlarmFiles files(decoder);
        files.SetFiles({"/s/slow.wav", "/s/next.wav"});
        files.Prepare({12});
        ASSERT_TRUE(waitHeld(1));
        // The time-up while the file is read: answered at once, the fallback's reason.
        const sound::TAlarmFiles::Resolved r = files.Resolve(12);
        EXPECT_FALSE(r.clip);
        EXPECT_TRUE(r.reading);
        EXPECT_EQ(r.problem, SoundFileProblem::NotReady);
        // Another file chosen: the first one's decode is given up, the next one is read.
        files.Prepare({13});
        ASSERT_TRUE(waitHeld(1, 2));
        // Taken off the list while it is read.
        files.Remove(1);
        EXPECT_TRUE(waitHeld(0));
        files.Prepare({12});
        ASSERT_TRUE(waitHeld(1, 3));
        // An add while another is read: the older add is given up.
        files.BeginAdd("/s/next.wav");
        EXPECT_FALSE(files.TakeAdded());
        EXPECT_TRUE(files.Adding());
        // The object goes (the program ends) with decodes held: its end gives them up instead of waiting.
    }
    EXPECT_EQ(decoder.heldDecodes(), 0);
    decoder.hold(false);
    sound::TAlarmFiles files(decoder);
    files.BeginAdd("/s/slow.wav");
    files.BeginAdd("/s/next.wav");
    files.WaitForDecodes();
    const auto added = files.TakeAdded();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->path, "/s/next.wav");
    EXPECT_EQ(files.Files(), std::vector<std::string>{"/s/next.wav"});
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

TEST(AlarmFileList, RemovingAFileLeavesItsPlaceEmptySoEveryOtherTypeKeepsItsFile)
{
    const struct {
        int type;
        std::size_t removed;
        int after;
    } cases[] = {
        {2, 0, 2},   {11, 0, 11}, {12, 0, sound::kFileFallbackType},
        {13, 0, 13}, {14, 1, 14}, {13, 1, sound::kFileFallbackType},
        {12, 1, 12}, {-1, 0, -1}, {40, 2, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sound::TAlarmFiles::TypeAfterRemoval(c.type, c.removed), c.after) << c.type << " " << c.removed;

    platform::FakeSoundDecoder decoder;
    decoder.addFile("/a", {1});
    decoder.addFile("/b", {2});
    decoder.addFile("/c", {3});
    decoder.addFile("/d", {4});
    sound::TAlarmFiles files(decoder);
    files.SetFiles({"/a", "/b", "/c"});
    files.Remove(1);
    EXPECT_EQ(files.Files(), (std::vector<std::string>{"/a", "", "/c"}));
    files.Prepare({12, 13, 14});
    files.WaitForDecodes();
    EXPECT_EQ(files.Resolve(12).clip->samples, std::vector<std::int16_t>{1});
    EXPECT_EQ(files.Resolve(13).problem, SoundFileProblem::NoFile);
    EXPECT_EQ(files.Resolve(14).clip->samples, std::vector<std::int16_t>{3});
    // A new file goes after the last place; the emptied one is not reused.
    files.BeginAdd("/d");
    files.WaitForDecodes();
    ASSERT_TRUE(files.TakeAdded());
    EXPECT_EQ(files.Files(), (std::vector<std::string>{"/a", "", "/c", "/d"}));
    EXPECT_TRUE(files.HasFiles());
    files.SetFiles({"", ""});
    EXPECT_FALSE(files.HasFiles());
}

}  // namespace
