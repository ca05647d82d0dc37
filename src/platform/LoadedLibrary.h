#pragma once
// A shared library opened when first needed rather than linked, and the functions looked up in it
// by name. Libraries the program seldom needs (sound, sound files, superblocks) are loaded this way,
// so a program that waits all day neither maps them nor pays for their start-up.
//
//     struct Sound : LoadedLibrary {
//         decltype(&::snd_pcm_open) pcm_open = nullptr;
//         Sound() : LoadedLibrary("libasound.so.2", "the sound library") { find(pcm_open, "snd_pcm_open"); }
//     };
//
// The library stays loaded for the rest of the run.
#include <string>
#include <type_traits>

namespace platform {

class LoadedLibrary {
public:
    // what names the library for the user ("the sound library") in problem().
    LoadedLibrary(const char* soname, const char* what);

    // Why the library cannot be used: it could not be loaded, or a function looked up is missing.
    // Empty when it can.
    const std::string& problem() const { return problem_; }
    bool usable() const { return problem_.empty(); }

protected:
    // Sets fn to the function named name, or leaves it null and records the first one missing.
    template <typename Fn>
    void find(Fn& fn, const char* name)
    {
        fn = reinterpret_cast<std::remove_reference_t<Fn>>(symbol(name));
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string what_;
    std::string problem_;
};

}  // namespace platform
