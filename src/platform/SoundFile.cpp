#include "platform/SoundFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

FileStamp stampOf(const struct stat& st)
{
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_ino)};
}

// Opens the file for reading; on failure fills problem and detail and returns -1.
int openFile(const std::string& path, struct stat& st, SoundFileProblem& problem, std::string& detail)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        problem = (err == ENOENT || err == ENOTDIR) ? SoundFileProblem::Missing : SoundFileProblem::Unreadable;
        detail = std::strerror(err);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = SoundFileProblem::Unreadable;
        detail = "not a regular file";
        return -1;
    }
    return fd;
}

std::int16_t toSample(float v)
{
    const float x = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);  // to the nearest, halves away from 0
}

// Linear-interpolation resampling of a stream that arrives in blocks. The position in the input is a whole index and a remainder in
// 1/toRate steps: exact integer arithmetic, so long files keep their pitch and length.
class StreamResampler {
public:
    StreamResampler(int fromRate, int toRate) : step_(static_cast<unsigned>(fromRate)), den_(static_cast<unsigned>(toRate)) {}

    void push(const float* x, std::size_t n, std::vector<std::int16_t>& out)
    {
        if (n == 0) return;
        if (step_ == den_) {
            for (std::size_t i = 0; i < n; ++i) out.push_back(toSample(x[i]));
            seen_ += n;
            return;
        }
        const auto sample = [&](std::uint64_t k) { return k < seen_ ? prev_ : x[k - seen_]; };
        // Every output whose two neighbours have arrived.
        while (at_ + 1 < seen_ + n) emit(sample(at_), sample(at_ + 1), out);
        seen_ += n;
        prev_ = x[n - 1];
    }

    // The outputs at the end, which only hold the last input sample.
    void finish(std::vector<std::int16_t>& out)
    {
        if (step_ == den_ || seen_ == 0) return;
        const auto total = static_cast<std::uint64_t>(static_cast<long double>(seen_) * den_ / step_);
        while (produced_ < std::max<std::uint64_t>(total, 1) && at_ < seen_) emit(prev_, prev_, out);
    }

private:
    void emit(float a, float b, std::vector<std::int16_t>& out)
    {
        out.push_back(toSample(a + (b - a) * (static_cast<float>(rem_) / static_cast<float>(den_))));
        ++produced_;
        rem_ += step_;
        while (rem_ >= den_) {
            rem_ -= den_;
            ++at_;
        }
    }

    unsigned step_, den_;
    std::uint64_t seen_ = 0;  // input samples pushed so far
    std::uint64_t at_ = 0;    // input index of the next output's left neighbour
    std::uint64_t produced_ = 0;
    unsigned rem_ = 0;
    float prev_ = 0;  // the last input sample of the previous block
};

class SndFileDecoder final : public SoundDecoder {
public:
    DecodedSound decode(const std::string& path, int rate) const override
    {
        DecodedSound r;
        struct stat st {};
        const int fd = openFile(path, st, r.problem, r.detail);
        if (fd < 0) return r;
        r.stamp = stampOf(st);
        if (st.st_size > kSoundFileMaxBytes) {
            ::close(fd);
            r.problem = SoundFileProblem::TooLarge;
            r.detail = std::to_string(st.st_size / (1024 * 1024)) + " MB";
            return r;
        }
        SF_INFO info{};
        SNDFILE* sf = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes fd in every case
        if (sf == nullptr) {
            r.problem = SoundFileProblem::NotSound;
            r.detail = sf_strerror(nullptr);
            return r;
        }
        const auto fail = [&](SoundFileProblem p, std::string detail) {
            sf_close(sf);
            r.problem = p;
            r.detail = std::move(detail);
            r.clip.reset();
            return r;
        };
        if (info.samplerate <= 0 || info.channels <= 0) return fail(SoundFileProblem::NotSound, "no sample rate");
        // The header's length where it is known; a stream format may only say so by decoding.
        const double maxFrames = kSoundFileMaxSeconds * info.samplerate;
        if (info.frames > 0 && info.frames < SF_COUNT_MAX && static_cast<double>(info.frames) > maxFrames + 1)
            return fail(SoundFileProblem::TooLong, seconds(static_cast<double>(info.frames) / info.samplerate));

        sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
        // Mixed to mono and brought to the output's rate block by block, straight into the clip: the
        // whole file is never held a second time, as floats or at its own rate.
        auto clip = std::make_shared<SampleClip>();
        clip->rate = rate;
        StreamResampler resampler(info.samplerate, rate);
        if (info.frames > 0 && info.frames < SF_COUNT_MAX)
            clip->samples.reserve(static_cast<std::size_t>(static_cast<double>(info.frames) * rate / info.samplerate) + 1);
        std::vector<float> block(static_cast<std::size_t>(4096) * info.channels);
        std::vector<float> mono(4096);
        std::uint64_t frames = 0;
        for (;;) {
            const sf_count_t n = sf_readf_float(sf, block.data(), 4096);
            if (n <= 0) break;
            const float scale = 1.0f / static_cast<float>(info.channels);
            for (sf_count_t i = 0; i < n; ++i) {
                const float* frame = block.data() + static_cast<std::size_t>(i * info.channels);
                float sum = 0;
                for (int c = 0; c < info.channels; ++c) sum += frame[c];
                mono[static_cast<std::size_t>(i)] = info.channels == 1 ? sum : sum * scale;
            }
            resampler.push(mono.data(), static_cast<std::size_t>(n), clip->samples);
            frames += static_cast<std::uint64_t>(n);
            if (static_cast<double>(frames) > maxFrames + 1)
                return fail(SoundFileProblem::TooLong, "more than " + seconds(kSoundFileMaxSeconds));
        }
        if (sf_error(sf) != SF_ERR_NO_ERROR && frames == 0) return fail(SoundFileProblem::NotSound, sf_strerror(sf));
        sf_close(sf);
        if (frames == 0) {
            r.problem = SoundFileProblem::NotSound;
            r.detail = "no sound in the file";
            return r;
        }
        resampler.finish(clip->samples);
        clip->samples.shrink_to_fit();
        r.seconds = static_cast<double>(frames) / info.samplerate;
        r.clip = std::move(clip);
        return r;
    }

    SoundFileProblem stamp(const std::string& path, FileStamp& out, std::string& detail) const override
    {
        struct stat st {};
        SoundFileProblem problem = SoundFileProblem::None;
        const int fd = openFile(path, st, problem, detail);
        if (fd < 0) return problem;
        ::close(fd);
        out = stampOf(st);
        return SoundFileProblem::None;
    }

private:
    static std::string seconds(double s)
    {
        const auto total = static_cast<long long>(std::llround(s));
        return std::to_string(total / 60) + " min " + std::to_string(total % 60) + " s";
    }
};

}  // namespace

std::unique_ptr<SoundDecoder> systemSoundDecoder() { return std::make_unique<SndFileDecoder>(); }

}  // namespace platform
