#pragma once
// Sound files the user chose as alarm sounds: read whole into memory, ready for the tone output.
//
// Reading happens when a file is chosen or a timer that uses it starts, on a thread of its own, never at
// the time-up: a 10-minute file takes a noticeable moment to decode, while the first sample of a time-up
// must follow within milliseconds. At the time-up only stamp() is asked, which is a stat and an open that
// cannot block.
//
// Only regular files are read. A named pipe, a device or a socket is refused before it is opened for
// reading (an open of a pipe with no writer would wait for ever), and the file is looked at again on the
// opened descriptor, so a pipe swapped in between the two looks is refused too. Only the bytes the file
// held when it was opened are read: a file that grows meanwhile is read as it was.
#include <atomic>
#include <cstddef>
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
    NotRegular,  // a named pipe, a device, a socket or a folder: never opened for reading
    Cancelled,   // the reading was given up (the file is no longer needed)
    NotReady,    // at the time-up: still being read
    NoFile,      // at the time-up: the timer's sound names a place of the list that holds no file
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
    // Refuses a file beyond the limits before decoding it. `cancel` (may be null) is looked at after every
    // block read: once set, the decode ends with Cancelled within a block.
    virtual DecodedSound decode(const std::string& path, int rate, const std::atomic<bool>* cancel) const = 0;
    // The file's stamp, or the problem that keeps it from being opened now (Missing, Unreadable).
    virtual SoundFileProblem stamp(const std::string& path, FileStamp& out, std::string& detail) const = 0;
};

// libsndfile: WAV, FLAC, Ogg Vorbis, Opus, MP3 and the other formats it knows.
std::unique_ptr<SoundDecoder> systemSoundDecoder();

// The same decoding of a file's bytes held in memory (through libsndfile's virtual I/O, as files are).
DecodedSound decodeSoundBytes(const void* data, std::size_t size, int rate, const std::atomic<bool>* cancel = nullptr);

}  // namespace platform
