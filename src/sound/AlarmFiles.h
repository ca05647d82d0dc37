#pragma once
// The user's own alarm sounds: the list of sound files after the twelve built-in sounds, and their
// decoded samples, made ready before they are needed.
//
// A timer that uses the k-th file of the list (k from 0) keeps alarm type kFirstFileType + k. Files are
// decoded when chosen or when a timer that uses them runs (Prepare, on a thread of their own, so the
// window goes on ticking while a long file is read), never at the time-up: there Resolve only looks
// whether the file is still there (one stat) and hands out the samples. Used by one thread.
//
//     sound::TAlarmFiles files(*decoder);
//     files.SetFiles(listFromSettings);
//     files.Prepare({types of the running timers, the selected type});   // each processed second
//     auto r = files.Resolve(type);                                         // at the time-up
//     if (r.clip) { alarm.SetSoundClip(r.clip); alarm.SetSoundType(type); } else if (r.isListed) { fallback }
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/SoundFile.h"

namespace sound {

class TAlarmFiles {
public:
    explicit TAlarmFiles(const platform::SoundDecoder& decoder);

    const std::vector<std::string>& Files() const { return files_; }
    // Replaces the list (as read from the settings); decodes of files no longer listed are dropped.
    void SetFiles(std::vector<std::string> files);

    // The alarm type of list entry `index` (from 0), and the list entry of a type (-1: not a listed file).
    static int TypeOf(std::size_t index);
    int IndexOf(int type) const;

    // Reads a file the user wants to add. On success the file is appended to the list (a file already
    // listed is not added twice) and its decode kept; the result's problem says why it was refused.
    // `index` gets the file's place in the list.
    platform::DecodedSound Add(const std::string& path, std::size_t& index);

    // Takes entry `index` off the list. Types of the entries after it move down by one.
    void Remove(std::size_t index);
    // The type a timer keeps after entry `removed` left the list: files after it move down one, the
    // removed file's own timers get the built-in fallback sound, everything else stays.
    static int TypeAfterRemoval(int type, std::size_t removed);

    // Makes the files of these types ready to play: starts decoding those not decoded yet (a file that
    // failed is tried again once it has changed on disk), and drops the decodes no type needs any more.
    void Prepare(const std::set<int>& types);
    // Whether the samples of type's file are decoded and ready (a decode still running is not waited for).
    bool IsReady(int type);
    // Waits for the decodes that are running (for tests, and before the time-up of a file just started).
    void WaitForDecodes();

    struct Resolved {
        bool isListed = false;  // the type names a file of the list
        std::string file;       // its path
        std::shared_ptr<const platform::SampleClip> clip;  // what to play; null: it cannot be played
        platform::SoundFileProblem problem = platform::SoundFileProblem::None;
        std::string detail;
    };
    // What a time-up of `type` plays. The file must still be there; its samples come from the decode
    // made earlier (one still running is waited for). Only a file no one prepared is decoded here.
    Resolved Resolve(int type);

private:
    struct Entry {
        platform::DecodedSound decoded;
        std::future<platform::DecodedSound> running;  // valid while the decode runs
    };
    // Starts decoding `path` on a thread of its own.
    void startDecode(const std::string& path);
    // Takes the result of a finished decode into the entry; with `wait`, waits for it.
    static void settle(Entry& e, bool wait);

    const platform::SoundDecoder& decoder_;
    std::vector<std::string> files_;
    std::map<std::string, Entry> cache_;
};

}  // namespace sound
