/*
 * Keeps the user's sound-file list beside a cache of decoded results keyed by path, and decodes on
 * one worker thread that the first enqueue starts. Prepare and Resolve choose the paths to read,
 * startDecode and enqueue hand a shared Job to the worker, and settle later moves a finished Job's
 * result into its cache entry on the calling thread. The worker and the caller share the queue,
 * busy_ and stop_ under m_, plus each Job's atomic flags. A Job's result is read only after done
 * is seen with acquire. BeginAdd and TakeAdded run one extra job whose good result joins both the
 * list and the cache.
 */
#include "sound/AlarmFiles.h"

#include <algorithm>

#include "sound/BeepAlarm.h"

namespace sound {

using platform::SoundFileProblem;

TAlarmFiles::TAlarmFiles(const platform::SoundDecoder& decoder) : decoder_(decoder) {}

// The order matters. stop_ is set under m_ so the worker's wait returns. Queued, cached and added
// jobs are flagged so a decode in progress ends after its block. Then the worker is woken and
// joined; a worker never started is not joined.
TAlarmFiles::~TAlarmFiles()
{
    {
        std::lock_guard lk(m_);
        stop_ = true;
        for (const auto& job : queue_) job->cancel = true;
    }
    for (auto& [path, e] : cache_) giveUp(e);
    if (adding_) adding_->cancel = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool TAlarmFiles::HasFiles() const
{
    // Emptied places hold "", so a list of only emptied places gives false, as an empty list does.
    return std::any_of(files_.begin(), files_.end(), [](const std::string& f) { return !f.empty(); });
}

void TAlarmFiles::SetFiles(std::vector<std::string> files)
{
    files_ = std::move(files);
    dropUnlisted();
}

void TAlarmFiles::dropUnlisted()
{
    // Each entry whose path is in no place is cancelled and erased; erase returns the next
    // iterator, so the walk goes on from there.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (std::find(files_.begin(), files_.end(), it->first) == files_.end()) {
            giveUp(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Place 0 is type 12 (kFirstFileType), and place 2 is type 14.
int TAlarmFiles::TypeOf(std::size_t index) { return kFirstFileType + static_cast<int>(index); }

int TAlarmFiles::IndexOf(int type) const
{
    // With two places, type 14 gives index 2, which lies beyond the list, so the result is -1; a
    // built-in type below 12 gives -1 too.
    if (type < kFirstFileType) return -1;
    const auto index = static_cast<std::size_t>(type - kFirstFileType);
    return index < files_.size() ? static_cast<int>(index) : -1;
}

std::shared_ptr<TAlarmFiles::Job> TAlarmFiles::enqueue(const std::string& path)
{
    // The job is held by the queue, the caller and the worker's local copy, so giving it up never
    // frees it under the worker.
    auto job = std::make_shared<Job>();
    job->path = path;
    {
        std::lock_guard lk(m_);
        queue_.push_back(job);
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return job;
}

// m_ is held only while a job is taken and busy_ is updated; the decode runs unlocked, so enqueue
// and WaitForDecodes never wait for a whole file.
void TAlarmFiles::work()
{
    std::unique_lock lk(m_);
    for (;;) {
        wake_.wait(lk, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<Job> job = queue_.front();
        queue_.pop_front();
        // Set before unlocking, so WaitForDecodes cannot see an empty queue while the last job is
        // still being decoded.
        busy_ = true;
        lk.unlock();
        // A job cancelled while it waited is never decoded; it ends with the Cancelled problem.
        if (job->cancel) {
            job->result.problem = SoundFileProblem::Cancelled;
        } else {
            job->result = decoder_.decode(job->path, platform::ToneOutput::kSampleRate, &job->cancel);
        }
        // Release after the result is written; settle and TakeAdded load done with acquire before
        // they read the result.
        job->done.store(true, std::memory_order_release);
        lk.lock();
        busy_ = false;
        // Wakes waiters only when nothing is queued, matching WaitForDecodes' condition.
        if (queue_.empty()) idle_.notify_all();
    }
}

void TAlarmFiles::startDecode(const std::string& path)
{
    // operator[] makes the entry when it is missing. Giving up the old job first means only the
    // newest decode can land here; until then the entry keeps its older result.
    Entry& e = cache_[path];
    giveUp(e);
    e.running = enqueue(path);
}

void TAlarmFiles::settle(Entry& e)
{
    // Once done, the result moves into the entry, and the cleared running marks the entry settled.
    if (!e.running || !e.running->done.load(std::memory_order_acquire)) return;
    e.decoded = std::move(e.running->result);
    e.running.reset();
}

void TAlarmFiles::giveUp(Entry& e)
{
    if (!e.running) return;
    e.running->cancel = true;
    e.running.reset();
}

void TAlarmFiles::WaitForDecodes()
{
    // Returns at once when no job was ever queued.
    std::unique_lock lk(m_);
    idle_.wait(lk, [this] { return queue_.empty() && !busy_; });
}

void TAlarmFiles::BeginAdd(const std::string& path)
{
    // The older add's result is never taken, since adding_ now points to the new job.
    if (adding_) adding_->cancel = true;
    adding_ = enqueue(path);
}

std::optional<TAlarmFiles::Added> TAlarmFiles::TakeAdded()
{
    if (!adding_ || !adding_->done.load(std::memory_order_acquire)) return std::nullopt;
    Added a;
    a.path = adding_->path;
    a.decoded = std::move(adding_->result);
    adding_.reset();
    // A failed file changes neither the list nor the cache; index stays 0, so callers must look at
    // problem.
    if (a.decoded.problem != SoundFileProblem::None) return a;
    Entry& e = cache_[a.path];
    giveUp(e);  // a decode of an older state of the file must not overwrite this one
    e.decoded = a.decoded;
    const auto listed = std::find(files_.begin(), files_.end(), a.path);
    // With places {"a", "", "b"}, adding "b" gives index 2, while adding "c" appends it at index
    // 3, type 15.
    if (listed != files_.end()) {
        a.index = static_cast<std::size_t>(listed - files_.begin());
    } else {
        files_.push_back(a.path);
        a.index = files_.size() - 1;
    }
    return a;
}

void TAlarmFiles::Remove(std::size_t index)
{
    // An index beyond the list is ignored. The cache entry survives only if another place lists
    // the same path.
    if (index >= files_.size()) return;
    files_[index].clear();
    dropUnlisted();
}

int TAlarmFiles::TypeAfterRemoval(int type, std::size_t removed)
{
    // After place 1 is emptied, type 13 becomes 1 (the fallback), while 14 and 5 stay as they are.
    return type == TypeOf(removed) ? kFileFallbackType : type;
}

void TAlarmFiles::Prepare(const std::set<int>& types)
{
    // A set, so types that share a path are decoded once; built-in types and empty places add
    // nothing.
    std::set<std::string> needed;
    for (int type : types) {
        const int index = IndexOf(type);
        if (index >= 0 && !files_[static_cast<std::size_t>(index)].empty())
            needed.insert(files_[static_cast<std::size_t>(index)]);
    }
    // Every entry not needed now is cancelled and erased, even when its file is still listed.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!needed.contains(it->first)) {
            giveUp(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::string& path : needed) {
        const auto it = cache_.find(path);
        if (it == cache_.end()) {
            startDecode(path);
            continue;
        }
        settle(it->second);
        if (it->second.running) continue;  // still being read
        const platform::DecodedSound& d = it->second.decoded;
        if (d.problem == SoundFileProblem::None) continue;  // ready; Resolve looks at the file again
        // A failed file is read again once it changed (put back, fixed); an unchanged one is not.
        platform::FileStamp now;
        std::string detail;
        // When the stamp itself cannot be read, nothing starts and the old failure stays.
        if (decoder_.stamp(path, now, detail) == SoundFileProblem::None && !(now == d.stamp)) startDecode(path);
    }
}

bool TAlarmFiles::IsReady(int type)
{
    const Resolved r = Look(type);
    return r.clip != nullptr;
}

TAlarmFiles::Resolved TAlarmFiles::Look(int type)
{
    Resolved r;
    if (type < kFirstFileType) return r;
    r.isFileType = true;
    const int index = IndexOf(type);
    if (index < 0 || files_[static_cast<std::size_t>(index)].empty()) {
        // Places are named from 1: type 13 gives "File2".
        r.file = "File" + std::to_string(type - kFirstFileType + 1);
        r.problem = SoundFileProblem::NoFile;
        return r;
    }
    r.file = files_[static_cast<std::size_t>(index)];
    const auto it = cache_.find(r.file);
    // Settled first, so a decode that finished since the last call counts as done now.
    if (it != cache_.end()) settle(it->second);
    if (it == cache_.end() || it->second.running) {
        // False when the path has no entry at all; Resolve then starts the decode.
        r.reading = it != cache_.end();
        r.problem = SoundFileProblem::NotReady;
        return r;
    }
    const platform::DecodedSound& d = it->second.decoded;
    r.clip = d.clip;
    r.problem = d.problem;
    r.detail = d.detail;
    return r;
}

TAlarmFiles::Resolved TAlarmFiles::Resolve(int type)
{
    Resolved r = Look(type);
    if (!r.isFileType || r.problem == SoundFileProblem::NoFile) return r;
    if (r.problem == SoundFileProblem::NotReady) {
        // Not waited for: the fallback rings now; a file no one prepared is read for the next time.
        if (!r.reading) startDecode(r.file);
        return r;
    }
    // A failed decode is reported without another look at the disk.
    if (!r.clip) return r;
    // Moved, deleted, made unreadable or replaced by something that is not a file since it was read: the
    // user must hear that it is gone.
    const auto it = cache_.find(r.file);
    platform::FileStamp now;
    std::string detail;
    const SoundFileProblem p = decoder_.stamp(r.file, now, detail);
    if (p != SoundFileProblem::None) {
        r.clip.reset();
        r.problem = p;
        r.detail = detail;
        // The next Prepare finds no entry and starts a fresh decode.
        cache_.erase(it);
        return r;
    }
    // Changed on disk: this time-up plays what was read; the next start reads the file again.
    if (!(now == it->second.decoded.stamp)) cache_.erase(it);
    return r;
}

}  // namespace sound
