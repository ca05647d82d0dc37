#include "platform/SoundFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/LoadedLibrary.h"

namespace platform {

namespace {

FileStamp stampOf(const struct stat& st)
{
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_ino)};
}

// Opens the file for reading; on failure fills problem and detail and returns -1. A file that is not a
// regular one is refused from its stat, before any open: opening a named pipe for reading waits for a
// writer, opening a device may act on it. The open itself cannot wait (O_NONBLOCK), and the opened file is
// looked at again, so something swapped in between the two looks is refused as well.
int openFile(const std::string& path, struct stat& st, SoundFileProblem& problem, std::string& detail)
{
    const auto refuse = [&](SoundFileProblem p, std::string why) {
        problem = p;
        detail = std::move(why);
        return -1;
    };
    const auto notRegular = [&](const struct stat& s) {
        if (S_ISDIR(s.st_mode)) return refuse(SoundFileProblem::NotRegular, "a folder");
        if (S_ISFIFO(s.st_mode)) return refuse(SoundFileProblem::NotRegular, "a named pipe");
        if (S_ISSOCK(s.st_mode)) return refuse(SoundFileProblem::NotRegular, "a socket");
        if (S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode)) return refuse(SoundFileProblem::NotRegular, "a device");
        return refuse(SoundFileProblem::NotRegular, "not a regular file");
    };
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        return refuse((err == ENOENT || err == ENOTDIR) ? SoundFileProblem::Missing : SoundFileProblem::Unreadable,
                      std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return refuse((err == ENOENT || err == ENOTDIR) ? SoundFileProblem::Missing : SoundFileProblem::Unreadable,
                      std::strerror(err));
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return refuse(SoundFileProblem::Unreadable, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular(st);
    }
    // A regular file: reads never wait on it in the way O_NONBLOCK is for, so it is read as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// What libsndfile reads through its virtual I/O: an opened file or bytes in memory, only as many bytes as
// there were at the start (a file that grows while it is read is read as it was).
struct Source {
    int fd = -1;
    const unsigned char* bytes = nullptr;
    sf_count_t size = 0;
    sf_count_t pos = 0;
};

sf_count_t sourceLength(void* user) { return static_cast<Source*>(user)->size; }

sf_count_t sourceSeek(sf_count_t offset, int whence, void* user)
{
    auto* s = static_cast<Source*>(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = s->pos + offset;
    if (whence == SEEK_END) to = s->size + offset;
    if (to < 0) return -1;
    s->pos = to;
    return to;
}

sf_count_t sourceRead(void* ptr, sf_count_t count, void* user)
{
    auto* s = static_cast<Source*>(user);
    if (count <= 0 || s->pos >= s->size) return 0;
    const sf_count_t want = std::min(count, s->size - s->pos);
    if (s->bytes != nullptr) {
        std::memcpy(ptr, s->bytes + s->pos, static_cast<std::size_t>(want));
        s->pos += want;
        return want;
    }
    sf_count_t got = 0;
    while (got < want) {
        const ssize_t n =
            ::pread(s->fd, static_cast<char*>(ptr) + got, static_cast<std::size_t>(want - got), s->pos + got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // shrunk meanwhile, or a read error: what was read is all there is
        got += n;
    }
    s->pos += got;
    return got;
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t sourceTell(void* user) { return static_cast<Source*>(user)->pos; }

// A failed open leaves its reason only in the library's one global error, which every thread's failed
// open overwrites: opens are taken one at a time, and the reason is read before the next may fail.
std::mutex& openLock()
{
    static std::mutex m;
    return m;
}

std::int16_t toSample(float v)
{
    const float x = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);  // to the nearest, halves away from 0
}

// Linear-interpolation resampling of a stream that arrives in blocks. The position in the input is a whole index and a
// remainder in 1/toRate steps: exact integer arithmetic, so long files keep their pitch and length.
class StreamResampler {
public:
    StreamResampler(int fromRate, int toRate)
        : step_(static_cast<unsigned>(fromRate)), den_(static_cast<unsigned>(toRate))
    {
    }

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

std::string minutesText(double s)
{
    const auto total = static_cast<long long>(std::llround(s));
    return std::to_string(total / 60) + " min " + std::to_string(total % 60) + " s";
}

// libsndfile, loaded at the first file read rather than with the program: it brings the codecs of
// FLAC, Vorbis, Opus and MP3 along, which a window that may never play a file of the user's need
// not wait for at start, nor keep in memory.
struct SndFileLibrary : LoadedLibrary {
    decltype(&::sf_open_virtual) open_virtual = nullptr;
    decltype(&::sf_strerror) strerror = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_command) command = nullptr;
    decltype(&::sf_readf_float) readf_float = nullptr;
    decltype(&::sf_error) error = nullptr;

    SndFileLibrary() : LoadedLibrary(PLOVENIX_SNDFILE_SONAME, "the sound file library")
    {
        find(open_virtual, "sf_open_virtual");
        find(strerror, "sf_strerror");
        find(close, "sf_close");
        find(command, "sf_command");
        find(readf_float, "sf_readf_float");
        find(error, "sf_error");
    }
};

const SndFileLibrary& sndfile()
{
    static const SndFileLibrary library;
    return library;
}

// Decodes what the source holds; fills everything of r but the stamp.
void decodeSource(Source& source, int rate, const std::atomic<bool>* cancel, DecodedSound& r)
{
    if (source.size > kSoundFileMaxBytes) {
        r.problem = SoundFileProblem::TooLarge;
        r.detail = std::to_string(source.size / (1024 * 1024)) + " MB";
        return;
    }
    const SndFileLibrary& lib = sndfile();
    if (!lib.usable()) {
        r.problem = SoundFileProblem::NotSound;
        r.detail = lib.problem();
        return;
    }
    SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};
    SF_INFO info{};
    SNDFILE* sf = nullptr;
    {
        const std::lock_guard lock(openLock());
        sf = lib.open_virtual(&io, SFM_READ, &info, &source);
        if (sf == nullptr) {
            r.problem = SoundFileProblem::NotSound;
            r.detail = lib.strerror(nullptr);
            return;
        }
    }
    const auto fail = [&](SoundFileProblem p, std::string detail) {
        lib.close(sf);
        r.problem = p;
        r.detail = std::move(detail);
        r.clip.reset();
    };
    if (info.samplerate <= 0 || info.channels <= 0 || info.channels > 1024)
        return fail(SoundFileProblem::NotSound, "no sample rate");
    // The header's length where it is known; a stream format may only say so by decoding.
    const double maxFrames = kSoundFileMaxSeconds * info.samplerate;
    if (info.frames > 0 && info.frames<SF_COUNT_MAX&& static_cast<double>(info.frames)> maxFrames + 1)
        return fail(SoundFileProblem::TooLong, minutesText(static_cast<double>(info.frames) / info.samplerate));

    lib.command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    // Mixed to mono and brought to the output's rate block by block, straight into the clip: the
    // whole file is never held a second time, as floats or at its own rate.
    auto clip = std::make_shared<SampleClip>();
    clip->rate = rate;
    StreamResampler resampler(info.samplerate, rate);
    if (info.frames > 0 && static_cast<double>(info.frames) <= maxFrames + 1)
        clip->samples.reserve(static_cast<std::size_t>(static_cast<double>(info.frames) * rate / info.samplerate) + 1);
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<std::size_t>(kBlock) * static_cast<std::size_t>(info.channels));
    std::vector<float> mono(kBlock);
    std::uint64_t frames = 0;
    for (;;) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
            return fail(SoundFileProblem::Cancelled, "given up");
        const sf_count_t n = lib.readf_float(sf, block.data(), kBlock);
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
            return fail(SoundFileProblem::TooLong, "more than " + minutesText(kSoundFileMaxSeconds));
    }
    // Read from this file's own handle: other threads' files do not touch it.
    if (lib.error(sf) != SF_ERR_NO_ERROR && frames == 0) return fail(SoundFileProblem::NotSound, lib.strerror(sf));
    lib.close(sf);
    if (frames == 0) {
        r.problem = SoundFileProblem::NotSound;
        r.detail = "no sound in the file";
        return;
    }
    resampler.finish(clip->samples);
    clip->samples.shrink_to_fit();
    r.seconds = static_cast<double>(frames) / info.samplerate;
    r.clip = std::move(clip);
}

class SndFileDecoder final : public SoundDecoder {
public:
    DecodedSound decode(const std::string& path, int rate, const std::atomic<bool>* cancel) const override
    {
        DecodedSound r;
        struct stat st {};
        const int fd = openFile(path, st, r.problem, r.detail);
        if (fd < 0) return r;
        r.stamp = stampOf(st);
        Source source;
        source.fd = fd;
        source.size = static_cast<sf_count_t>(st.st_size);
        decodeSource(source, rate, cancel, r);
        ::close(fd);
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
};

}  // namespace

std::unique_ptr<SoundDecoder> systemSoundDecoder() { return std::make_unique<SndFileDecoder>(); }

DecodedSound decodeSoundBytes(const void* data, std::size_t size, int rate, const std::atomic<bool>* cancel)
{
    DecodedSound r;
    Source source;
    source.bytes = static_cast<const unsigned char*>(data);
    source.size = static_cast<sf_count_t>(size);
    r.stamp.size = static_cast<std::int64_t>(size);
    decodeSource(source, rate, cancel, r);
    return r;
}

}  // namespace platform
