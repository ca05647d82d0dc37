#pragma once
// Sound files the user chose as alarm sounds: read whole into memory, ready for the tone output.
//
// Reading happens when a file is chosen or a timer that uses it starts, never at the time-up: a
// 10-minute file takes a noticeable moment to decode, while the first sample of a time-up must follow
// within milliseconds. At the time-up only stamp() is asked, which is one stat call.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ToneOutput.h"

namespace platform {

// The longest and the largest file accepted.
inline constexpr double kSoundFileMaxSeconds = 600.0;
inline constexpr std::int64_t kSoundFileMaxBytes = 50LL * 1024 * 1024;

// Why a file cannot be used.
enum class SoundFileProblem {
    None,
    Missing,     // no such file (moved or deleted)
    Unreadable,  // there, but cannot be opened (permissions, a folder, ...)
    NotSound,    // not a sound file in a known format, damaged, or without a single sample
    TooLong,     // more than kSoundFileMaxSeconds
    TooLarge,    // more than kSoundFileMaxBytes
};

// What identifies a file's content cheaply: changes when the file is replaced or written.
struct FileStamp {
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct DecodedSound {
    std::shared_ptr<const SampleClip> clip;  // set when the file could be read
    SoundFileProblem problem = SoundFileProblem::None;
    std::string detail;  // the system's or the decoder's words for the problem, in English
    FileStamp stamp;     // of the file as it was read
    double seconds = 0;  // the file's own length
};

class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;
    // Reads the whole file (path in UTF-8), mixes it to mono and brings it to `rate` frames per second.
    // Refuses a file beyond the limits before decoding it.
    virtual DecodedSound decode(const std::string& path, int rate) const = 0;
    // The file's stamp, or the problem that keeps it from being opened now (Missing, Unreadable).
    virtual SoundFileProblem stamp(const std::string& path, FileStamp& out, std::string& detail) const = 0;
};

// libsndfile: WAV, FLAC, Ogg Vorbis, Opus, MP3 and the other formats it knows.
std::unique_ptr<SoundDecoder> systemSoundDecoder();

}  // namespace platform
