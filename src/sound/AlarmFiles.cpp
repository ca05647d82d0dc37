#include "sound/AlarmFiles.h"

#include <algorithm>
#include <chrono>

#include "sound/BeepAlarm.h"

namespace sound {

using platform::SoundFileProblem;

TAlarmFiles::TAlarmFiles(const platform::SoundDecoder& decoder) : decoder_(decoder) {}

void TAlarmFiles::SetFiles(std::vector<std::string> files)
{
    files_ = std::move(files);
    std::erase_if(cache_, [&](const auto& e) { return std::find(files_.begin(), files_.end(), e.first) == files_.end(); });
}

int TAlarmFiles::TypeOf(std::size_t index) { return kFirstFileType + static_cast<int>(index); }

int TAlarmFiles::IndexOf(int type) const
{
    if (type < kFirstFileType) return -1;
    const auto index = static_cast<std::size_t>(type - kFirstFileType);
    return index < files_.size() ? static_cast<int>(index) : -1;
}

void TAlarmFiles::startDecode(const std::string& path)
{
    Entry& e = cache_[path];
    const platform::SoundDecoder* decoder = &decoder_;
    e.running = std::async(std::launch::async,
                           [decoder, path] { return decoder->decode(path, platform::ToneOutput::kSampleRate); });
}

void TAlarmFiles::settle(Entry& e, bool wait)
{
    if (!e.running.valid()) return;
    if (!wait && e.running.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    e.decoded = e.running.get();
}

void TAlarmFiles::WaitForDecodes()
{
    for (auto& [path, e] : cache_) settle(e, true);
}

platform::DecodedSound TAlarmFiles::Add(const std::string& path, std::size_t& index)
{
    const auto listed = std::find(files_.begin(), files_.end(), path);
    platform::DecodedSound d = decoder_.decode(path, platform::ToneOutput::kSampleRate);
    if (d.problem != SoundFileProblem::None) {
        if (listed == files_.end()) cache_.erase(path);
        return d;
    }
    Entry& e = cache_[path];
    settle(e, true);  // a decode of an older state of the file must not overwrite this one
    e.decoded = d;
    if (listed != files_.end()) {
        index = static_cast<std::size_t>(listed - files_.begin());
    } else {
        files_.push_back(path);
        index = files_.size() - 1;
    }
    return d;
}

void TAlarmFiles::Remove(std::size_t index)
{
    if (index >= files_.size()) return;
    const std::string path = files_[index];
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    if (std::find(files_.begin(), files_.end(), path) == files_.end()) cache_.erase(path);
}

int TAlarmFiles::TypeAfterRemoval(int type, std::size_t removed)
{
    const int removedType = TypeOf(removed);
    if (type < kFirstFileType || type < removedType) return type;
    if (type == removedType) return kFileFallbackType;
    return type - 1;
}

void TAlarmFiles::Prepare(const std::set<int>& types)
{
    std::set<std::string> needed;
    for (int type : types) {
        const int index = IndexOf(type);
        if (index >= 0) needed.insert(files_[static_cast<std::size_t>(index)]);
    }
    std::erase_if(cache_, [&](const auto& e) { return !needed.contains(e.first); });
    for (const std::string& path : needed) {
        const auto it = cache_.find(path);
        if (it == cache_.end()) {
            startDecode(path);
            continue;
        }
        settle(it->second, false);
        if (it->second.running.valid()) continue;  // still being read
        const platform::DecodedSound& d = it->second.decoded;
        if (d.problem == SoundFileProblem::None) continue;  // ready; Resolve looks at the file again
        // A failed file is read again once it changed (put back, fixed); an unchanged one is not.
        platform::FileStamp now;
        std::string detail;
        if (decoder_.stamp(path, now, detail) == SoundFileProblem::None && !(now == d.stamp)) startDecode(path);
    }
}

bool TAlarmFiles::IsReady(int type)
{
    const int index = IndexOf(type);
    if (index < 0) return false;
    const auto it = cache_.find(files_[static_cast<std::size_t>(index)]);
    if (it == cache_.end()) return false;
    settle(it->second, false);
    return !it->second.running.valid() && it->second.decoded.clip != nullptr;
}

TAlarmFiles::Resolved TAlarmFiles::Resolve(int type)
{
    Resolved r;
    const int index = IndexOf(type);
    if (index < 0) return r;
    r.isListed = true;
    r.file = files_[static_cast<std::size_t>(index)];
    auto it = cache_.find(r.file);
    if (it == cache_.end()) {
        startDecode(r.file);
        it = cache_.find(r.file);
        settle(it->second, true);
    } else if (settle(it->second, true); it->second.decoded.clip) {
        // Moved, deleted or made unreadable since it was read: the user must hear that it is gone.
        platform::FileStamp now;
        const SoundFileProblem p = decoder_.stamp(r.file, now, r.detail);
        if (p != SoundFileProblem::None) {
            r.problem = p;
            cache_.erase(it);
            return r;
        }
        if (!(now == it->second.decoded.stamp)) {
            // Changed on disk: this time-up plays what was read; the next start reads the file again.
            r.clip = it->second.decoded.clip;
            cache_.erase(it);
            return r;
        }
    }
    const platform::DecodedSound& d = it->second.decoded;
    r.clip = d.clip;
    r.problem = d.problem;
    r.detail = d.detail;
    return r;
}

}  // namespace sound
