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
        std::vector<float> mono;
        if (info.frames > 0 && info.frames < SF_COUNT_MAX) mono.reserve(static_cast<std::size_t>(info.frames));
        std::vector<float> block(static_cast<std::size_t>(4096) * info.channels);
        for (;;) {
            const sf_count_t n = sf_readf_float(sf, block.data(), 4096);
            if (n <= 0) break;
            if (info.channels == 1) {
                mono.insert(mono.end(), block.begin(), block.begin() + n);
            } else {
                const float scale = 1.0f / static_cast<float>(info.channels);
                for (sf_count_t i = 0; i < n; ++i) {
                    const float* frame = block.data() + static_cast<std::size_t>(i * info.channels);
                    float sum = 0;
                    for (int c = 0; c < info.channels; ++c) sum += frame[c];
                    mono.push_back(sum * scale);
                }
            }
            if (static_cast<double>(mono.size()) > maxFrames + 1)
                return fail(SoundFileProblem::TooLong, "more than " + seconds(kSoundFileMaxSeconds));
        }
        if (sf_error(sf) != SF_ERR_NO_ERROR && mono.empty()) return fail(SoundFileProblem::NotSound, sf_strerror(sf));
        sf_close(sf);
        if (mono.empty()) {
            r.problem = SoundFileProblem::NotSound;
            r.detail = "no sound in the file";
            return r;
        }
        r.seconds = static_cast<double>(mono.size()) / info.samplerate;
        if (info.samplerate != rate) mono = resampleLinear(mono, info.samplerate, rate);
        auto clip = std::make_shared<SampleClip>();
        clip->rate = rate;
        clip->samples.resize(mono.size());
        std::transform(mono.begin(), mono.end(), clip->samples.begin(), [](float v) {
            const float x = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
            return static_cast<std::int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);  // to the nearest, halves away from 0
        });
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

std::vector<float> resampleLinear(const std::vector<float>& in, int fromRate, int toRate)
{
    if (in.empty() || fromRate <= 0 || toRate <= 0 || fromRate == toRate) return in;
    const auto outCount =
        static_cast<std::size_t>(static_cast<long double>(in.size()) * toRate / fromRate);
    std::vector<float> out(std::max<std::size_t>(outCount, 1));
    const std::size_t last = in.size() - 1;
    // The position in the input is kept as a whole index and a remainder in 1/toRate steps: exact integer
    // arithmetic, so long files keep their pitch and length, and no division per sample.
    const auto step = static_cast<unsigned>(fromRate);
    const auto den = static_cast<unsigned>(toRate);
    const float perDen = 1.0f / static_cast<float>(den);
    std::size_t at = 0;
    unsigned rem = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float a = in[std::min(at, last)];
        const float b = in[std::min(at + 1, last)];
        out[i] = a + (b - a) * (static_cast<float>(rem) * perDen);
        rem += step;
        while (rem >= den) {
            rem -= den;
            ++at;
        }
    }
    return out;
}

std::unique_ptr<SoundDecoder> systemSoundDecoder() { return std::make_unique<SndFileDecoder>(); }

}  // namespace platform
