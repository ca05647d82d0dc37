#pragma once
// The user's own alarm sounds: the list of sound files after the twelve built-in sounds, and their
// decoded samples, made ready before they are needed.
//
// A timer that uses the file in place k of the list (k from 0) keeps alarm type kFirstFileType + k. A
// file taken off the list leaves its place empty, so every type keeps naming the same file in every
// saved timer list. Files are decoded on a worker thread of this object, block by block, when chosen or
// when a timer that uses them runs (Prepare); the calling thread never waits for a decode: a decode that
// is no longer needed is given up (its flag is looked at after every block), and at the time-up Resolve
// only looks whether the file is still there and hands out the samples. Used by one thread.
//
//     sound::TAlarmFiles files(*decoder);
//     files.SetFiles(listFromSettings);
//     files.Prepare({types of the running timers, the selected type});   // each processed second
//     auto r = files.Resolve(type);                                         // at the time-up
//     if (r.clip) { alarm.SetSoundClip(r.clip); alarm.SetSoundType(type); } else if (r.isFileType) { fallback }
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/SoundFile.h"

namespace sound {

class TAlarmFiles {
public:
    explicit TAlarmFiles(const platform::SoundDecoder& decoder);
    // Gives up every decode; waits only for the block being read.
    ~TAlarmFiles();
    TAlarmFiles(const TAlarmFiles&) = delete;
    TAlarmFiles& operator=(const TAlarmFiles&) = delete;

    // The files by place; "" for a place whose file was taken off the list.
    const std::vector<std::string>& Files() const { return files_; }
    // Whether any place holds a file.
    bool HasFiles() const;
    // Replaces the list (as read from the settings); decodes of files no longer listed are given up.
    void SetFiles(std::vector<std::string> files);

    // The alarm type of place `index` (from 0), and the place of a type (-1: not a file type, or beyond
    // the list). An empty place has its index.
    static int TypeOf(std::size_t index);
    int IndexOf(int type) const;

    // Starts reading a file the user wants to add, on the worker; a add still being read is given up.
    // TakeAdded hands over the outcome once the file is read.
    void BeginAdd(const std::string& path);
    bool Adding() const { return adding_ != nullptr; }
    struct Added {
        std::string path;
        platform::DecodedSound decoded;  // problem None: the file is on the list, in place `index`
        std::size_t index = 0;
    };
    // The outcome of the add once its reading is over; nullopt while it is read (or when none runs). A
    // good file is appended to the list (one listed already keeps its place; empty places are not reused).
    std::optional<Added> TakeAdded();

    // Takes the file of place `index` off the list; the place stays, empty, and no other type changes.
    void Remove(std::size_t index);
    // The type a timer keeps after place `removed` was emptied: the removed file's own timers get the
    // built-in fallback sound, every other type stays.
    static int TypeAfterRemoval(int type, std::size_t removed);

    // Makes the files of these types ready to play: starts decoding those not decoded yet (a file that
    // failed is tried again once it has changed on disk), and gives up the decodes no type needs any more.
    void Prepare(const std::set<int>& types);
    // Whether the samples of type's file are decoded and ready.
    bool IsReady(int type);
    // Waits until the worker has nothing left to do (for tests and benchmarks only).
    void WaitForDecodes();

    struct Resolved {
        bool isFileType = false;  // the type names a place of the list (kFirstFileType and above)
        std::string file;         // its path, or "File<n>" for a place that holds no file
        bool reading = false;     // the file is still being read
        std::shared_ptr<const platform::SampleClip> clip;  // what to play; null: it cannot be played now
        platform::SoundFileProblem problem = platform::SoundFileProblem::None;
        std::string detail;
    };
    // What a time-up of `type` plays. Never waits: a file still being read, or one no one prepared, is
    // NotReady (and the latter starts being read for the next time); an empty place is NoFile. A file
    // read earlier must still be there (one stat and one open that cannot block).
    Resolved Resolve(int type);
    // How type's file stands now, without touching the disk or starting anything.
    Resolved Look(int type);

private:
    struct Job {
        std::string path;
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        platform::DecodedSound result;  // written by the worker before done
    };
    struct Entry {
        platform::DecodedSound decoded;
        std::shared_ptr<Job> running;  // set while the decode runs
    };
    std::shared_ptr<Job> enqueue(const std::string& path);
    void startDecode(const std::string& path);
    static void settle(Entry& e);
    static void giveUp(Entry& e);
    void dropUnlisted();
    void work();

    const platform::SoundDecoder& decoder_;
    std::vector<std::string> files_;
    std::map<std::string, Entry> cache_;
    std::shared_ptr<Job> adding_;

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace sound
