// Libraries loaded at first use (the sound, sound-file and block-device libraries): what the user
// is told when one is missing or lacks a function, and that a present one is usable.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/LoadedLibrary.h"

namespace {

using platform::LoadedLibrary;

struct MathLibrary : LoadedLibrary {
    double (*cosine)(double) = nullptr;
    void (*missing)() = nullptr;
    MathLibrary(const char* soname, bool askForMissing) : LoadedLibrary(soname, "the maths library")
    {
        find(cosine, "cos");
        if (askForMissing) find(missing, "plovenix_no_such_function");
    }
};

TEST(LoadedLibrary, TellsWhyItCannotBeUsed)
{
    const struct {
        const char* soname;
        bool askForMissing;
        bool usable;
        const char* told;  // the start of problem()
    } cases[] = {
        {"libm.so.6", false, true, ""},
        {"libm.so.6", true, false, "the maths library lacks plovenix_no_such_function"},
        {"libplovenix-not-installed.so.1", false, false, "the maths library could not be loaded: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        const MathLibrary lib(c.soname, c.askForMissing);
        EXPECT_EQ(lib.usable(), c.usable);
        EXPECT_EQ(lib.problem().rfind(c.told, 0), 0u) << lib.problem();
        if (!c.usable && !c.askForMissing) {
            EXPECT_NE(lib.problem().find("libplovenix-not-installed.so.1"), std::string::npos) << lib.problem();
            EXPECT_EQ(lib.cosine, nullptr);
        }
        if (lib.cosine != nullptr) {
            EXPECT_DOUBLE_EQ(lib.cosine(0.0), 1.0);
        }
    }
}

}  // namespace
