/*
 * A decoder whose files live in a path-keyed map guarded by one mutex. Each add or replace gives
 * the entry a fresh version from nextVersion_, and decode and stamp both report {sample count,
 * version, 1}, so a replaced file reads as changed even at the same length. hold() and decode
 * share the condition variable changed_: a held decode waits on it until hold(false) or its cancel
 * flag. All counters are read and written under the same mutex.
 */
#include "platform/testing/FakeSoundDecoder.h"

#include <chrono>

namespace platform {

void FakeSoundDecoder::addFile(const std::string& path, std::vector<std::int16_t> samples)
{
    std::lock_guard lk(m_);
    // A new version on every call, even for the same path and samples, so callers comparing stamps
    // see a change.
    files_[path] = Entry{std::move(samples), SoundFileProblem::None, {}, nextVersion_++};
}

void FakeSoundDecoder::addBadFile(const std::string& path, SoundFileProblem problem, const std::string& detail)
{
    std::lock_guard lk(m_);
    // No samples, so the stamp of a bad file has size 0.
    files_[path] = Entry{{}, problem, detail, nextVersion_++};
}

void FakeSoundDecoder::removeFile(const std::string& path)
{
    std::lock_guard lk(m_);
    files_.erase(path);
}

int FakeSoundDecoder::decodeCount() const
{
    std::lock_guard lk(m_);
    return decodes_;
}

void FakeSoundDecoder::hold(bool on)
{
    {
        std::lock_guard lk(m_);
        hold_ = on;
    }
    // Notified after the lock is released; waiters recheck hold_ under the lock.
    changed_.notify_all();
}

int FakeSoundDecoder::heldDecodes() const
{
    std::lock_guard lk(m_);
    return held_;
}

DecodedSound FakeSoundDecoder::decode(const std::string& path, int rate, const std::atomic<bool>* cancel) const
{
    std::unique_lock lk(m_);
    // Counted before any wait or lookup, so held, missing and bad decodes all count.
    ++decodes_;
    DecodedSound r;
    if (hold_) {
        ++held_;
        // Woken by a release; a cancel flag is looked at every few milliseconds, as a real decode does per block.
        while (hold_ && !(cancel != nullptr && cancel->load())) changed_.wait_for(lk, std::chrono::milliseconds(5));
        --held_;
        // Checked again after the loop: a cancel that comes with the release still yields
        // Cancelled.
        if (cancel != nullptr && cancel->load()) {
            r.problem = SoundFileProblem::Cancelled;
            r.detail = "given up";
            return r;
        }
    }
    const auto it = files_.find(path);
    if (it == files_.end()) {
        r.problem = SoundFileProblem::Missing;
        r.detail = "No such file or directory";
        return r;
    }
    // Set before the problem check, so a bad file's result carries its stamp; a missing one has
    // none.
    r.stamp = {static_cast<std::int64_t>(it->second.samples.size()), it->second.version, 1};
    if (it->second.problem != SoundFileProblem::None) {
        r.problem = it->second.problem;
        r.detail = it->second.detail;
        return r;
    }
    auto clip = std::make_shared<SampleClip>();
    clip->rate = rate;
    clip->samples = it->second.samples;
    // The samples are copied unchanged whatever the rate; e.g. 44100 samples asked at 22050 give
    // 2.0 seconds.
    r.seconds = static_cast<double>(clip->samples.size()) / rate;
    r.clip = std::move(clip);
    return r;
}

SoundFileProblem FakeSoundDecoder::stamp(const std::string& path, FileStamp& out, std::string& detail) const
{
    std::lock_guard lk(m_);
    const auto it = files_.find(path);
    if (it == files_.end()) {
        detail = "No such file or directory";
        return SoundFileProblem::Missing;
    }
    // A bad file still stamps as None; its problem shows only on decode.
    out = {static_cast<std::int64_t>(it->second.samples.size()), it->second.version, 1};
    return SoundFileProblem::None;
}

}  // namespace platform
