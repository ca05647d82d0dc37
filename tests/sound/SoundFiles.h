#pragma once
// Sound files made by the tests at run time: WAV bytes written here, other formats converted by sox.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsound {

namespace fs = std::filesystem;

// A sine of `hz` at `amplitude` (of 32767), `seconds` long, `rate` frames per second, phase 0.
inline std::vector<std::int16_t> sine(double hz, double seconds, int rate, double amplitude = 16000)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
    return s;
}

// A PCM WAV: 16-bit samples (interleaved when channels > 1), or 8-bit when bits is 8 (samples then taken
// as 0..255 in the low byte).
inline std::string wavBytes(const std::vector<std::int16_t>& samples, int rate, int channels = 1, int bits = 16)
{
    const std::uint32_t bytesPer = static_cast<std::uint32_t>(bits / 8);
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size()) * bytesPer;
    std::string b;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    b += "RIFF";
    u32(36 + dataSize);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(channels) * bytesPer);
    u16(static_cast<std::uint32_t>(channels) * bytesPer);
    u16(static_cast<std::uint32_t>(bits));
    b += "data";
    u32(dataSize);
    for (std::int16_t v : samples) {
        if (bits == 8) {
            b.push_back(static_cast<char>(v & 0xFF));
        } else {
            u16(static_cast<std::uint16_t>(v));
        }
    }
    return b;
}

inline void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Converts a file with sox; false when sox is missing or fails.
inline bool soxConvert(const fs::path& from, const fs::path& to)
{
    const std::string cmd = "sox -q '" + from.string() + "' '" + to.string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0 && fs::exists(to);
}

// A private folder removed with its content.
class Folder {
public:
    Folder()
    {
        std::string t = (fs::temp_directory_path() / "plovenix-sound-XXXXXX").string();
        if (::mkdtemp(t.data()) == nullptr) std::abort();
        dir_ = t;
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    fs::path operator/(const std::string& name) const { return dir_ / fs::u8path(name); }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
};

}  // namespace testsound
