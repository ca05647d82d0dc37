#pragma once
// A sound decoder for tests: files are entries set by the test, nothing touches the disk.
#include <condition_variable>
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
    // While held, every decode waits (as for a very slow or endless file) until it is released or its
    // cancel flag is set; heldDecodes() counts those waiting now.
    void hold(bool on);
    int heldDecodes() const;

    DecodedSound decode(const std::string& path, int rate, const std::atomic<bool>* cancel) const override;
    SoundFileProblem stamp(const std::string& path, FileStamp& out, std::string& detail) const override;

private:
    struct Entry {
        std::vector<std::int16_t> samples;
        SoundFileProblem problem = SoundFileProblem::None;
        std::string detail;
        std::int64_t version = 0;
    };
    mutable std::mutex m_;
    mutable std::condition_variable changed_;
    bool hold_ = false;
    mutable int held_ = 0;
    std::map<std::string, Entry> files_;
    std::int64_t nextVersion_ = 1;
    mutable int decodes_ = 0;
};

}  // namespace platform
