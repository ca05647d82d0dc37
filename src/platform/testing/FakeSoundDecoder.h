#pragma once
// A sound decoder for tests: files are entries set by the test, nothing touches the disk.
#include <map>
#include <mutex>
#include <string>

#include "platform/SoundFile.h"

namespace platform {

class FakeSoundDecoder final : public SoundDecoder {
public:
    // A readable file of these samples (at the rate the caller asks for, as if resampled).
    void addFile(const std::string& path, std::vector<std::int16_t> samples);
    // A file that is there but fails to decode with `problem`.
    void addBadFile(const std::string& path, SoundFileProblem problem, const std::string& detail);
    // The file is gone (Missing from now on).
    void removeFile(const std::string& path);
    // How many times decode() ran, for checks that nothing is decoded at the time-up.
    int decodeCount() const;

    DecodedSound decode(const std::string& path, int rate) const override;
    SoundFileProblem stamp(const std::string& path, FileStamp& out, std::string& detail) const override;

private:
    struct Entry {
        std::vector<std::int16_t> samples;
        SoundFileProblem problem = SoundFileProblem::None;
        std::string detail;
        std::int64_t version = 0;
    };
    mutable std::mutex m_;
    std::map<std::string, Entry> files_;
    std::int64_t nextVersion_ = 1;
    mutable int decodes_ = 0;
};

}  // namespace platform
