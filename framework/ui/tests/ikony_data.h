#pragma once
// Icon fixtures of the window tests: reading a file, a small hand-made 4-bit icon, and icon
// resources held in memory (group directories by name, member images by number) made from
// icon files, as a host executable would hold them.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "framework/ui/ex_icon.h"

namespace plg::testikony {

inline std::vector<std::uint8_t> cti(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void u16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void u32(std::vector<std::uint8_t>& b, unsigned v)
{
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}

// An 8 x 8 icon at 4 bits: the upper half red (colour 1), the lower half blue (colour 2), the
// last column transparent by its AND mask.
inline std::vector<std::uint8_t> ikona4Bity()
{
    std::vector<std::uint8_t> dib;
    u32(dib, 40); u32(dib, 8); u32(dib, 16); u16(dib, 1); u16(dib, 4);
    u32(dib, 0); u32(dib, 0); u32(dib, 0); u32(dib, 0); u32(dib, 0); u32(dib, 0);
    const std::uint8_t tabulka[16][4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}};
    for (const auto& barva : tabulka)
        dib.insert(dib.end(), barva, barva + 4);
    for (int y = 0; y < 8; ++y)  // bottom-up: the first rows stored are the lower half
        for (int i = 0; i < 4; ++i)
            dib.push_back(y < 4 ? 0x22 : 0x11);
    for (int y = 0; y < 8; ++y) {
        dib.push_back(0x01);
        dib.insert(dib.end(), 3, 0);
    }
    std::vector<std::uint8_t> ico;
    u16(ico, 0); u16(ico, 1); u16(ico, 1);
    ico.push_back(8); ico.push_back(8); ico.push_back(16); ico.push_back(0);
    u16(ico, 1); u16(ico, 4); u32(ico, static_cast<unsigned>(dib.size())); u32(ico, 22);
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

// Icon resources in memory.
struct PametoveZdroje : TZdrojIkon {
    std::map<std::string, std::vector<std::uint8_t>> skupiny;
    std::map<int, std::vector<std::uint8_t>> ikony;

    std::optional<std::vector<std::uint8_t>> skupinaIkon(const std::string& name) const override
    {
        const auto i = skupiny.find(name);
        if (i == skupiny.end())
            return std::nullopt;
        return i->second;
    }
    std::optional<std::vector<std::uint8_t>> ikona(int number) const override
    {
        const auto i = ikony.find(number);
        if (i == ikony.end())
            return std::nullopt;
        return i->second;
    }

    // Adds an icon file as the group of that name; its images get the numbers from `cislo` on.
    void pridej(const std::string& name, const std::vector<std::uint8_t>& ico, int cislo)
    {
        TSkupinaIkon s = SkupinaZeSouboru({ico.data(), ico.size()}, cislo);
        skupiny[name] = s.adresar;
        ikony.merge(s.obrazy);
    }

    static PametoveZdroje zIkony(const std::string& name, const std::vector<std::uint8_t>& ico, int cislo)
    {
        PametoveZdroje z;
        z.pridej(name, ico, cislo);
        return z;
    }
};

}  // namespace plg::testikony
