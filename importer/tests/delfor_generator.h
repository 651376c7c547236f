#pragma once
// A generator of large, well-formed DELFOR D96A interchanges for the benchmark, the fuzz
// target's seed and the tests: several buyers, plants, parts and dates; every message carries
// cumulative quantities, a delivery note reference and dated schedule lines (some with a decimal
// comma). Header-only and free of test frameworks.

#include <cstdio>
#include <string>

namespace tamrok::testing {

// yyyymmdd of the day `offset` days after 2024-03-04.
inline std::string GeneratedDay(int offset)
{
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // 2024
    int y = 2024, m = 3, d = 4 + offset;
    for (;;) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const int len = (m == 2) ? (leap ? 29 : 28) : kDays[m - 1];
        if (d <= len)
            break;
        d -= len;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

// An interchange with at least `scheduleLines` schedule lines (QTY+1 with its DTM+2), 10 a part,
// 20 parts a message; segments end with "'" and CR LF.
inline std::string GenerateDelforD96A(std::size_t scheduleLines)
{
    constexpr int kPerPart = 10;
    constexpr int kPartsPerMessage = 20;
    const std::size_t messages =
        (scheduleLines + kPerPart * kPartsPerMessage - 1) / (kPerPart * kPartsPerMessage);
    std::string out;
    out.reserve(messages * kPartsPerMessage * (kPerPart * 50 + 200) + 200);
    auto seg = [&out](const std::string& s) {
        out += s;
        out += "'\r\n";
    };
    seg("UNA:+.? ");
    seg("UNB+UNOA:3+BUYER:ZZ+SUPPLIER:ZZ+240301:0800+GEN1");
    for (std::size_t msg = 0; msg < messages; ++msg) {
        const std::string ref = std::to_string(msg + 1);
        std::size_t count = 0;
        auto mseg = [&](const std::string& s) {
            seg(s);
            ++count;
        };
        mseg("UNH+" + ref + "+DELFOR:D:96A:UN:A01");
        mseg("BGM+241+" + std::to_string(100000 + msg) + "+5");
        mseg("DTM+137:20240301:102");
        mseg("RFF+CT:K-" + std::to_string(msg % 7));
        mseg("NAD+BY+ORG" + std::to_string(msg % 5) + "::92");
        mseg("NAD+ST+PLANT " + std::to_string(msg % 4) + "::92");
        mseg("LOC+11+GATE" + std::to_string(msg % 3));
        for (int part = 0; part < kPartsPerMessage; ++part) {
            mseg("LIN+++P" + std::to_string((msg * kPartsPerMessage + part) % 997) + "-X:IN");
            mseg("QTY+48:" + std::to_string(10 + part) + ":PCE");
            mseg("RFF+AAK:" + std::to_string(800000 + msg * kPartsPerMessage + part));
            mseg("DTM+171:20240227:102");
            mseg("QTY+70:" + std::to_string(1000 + part) + ":PCE");
            mseg("QTY+78:" + std::to_string(1100 + part) + ":PCE");
            for (int line = 0; line < kPerPart; ++line) {
                mseg("SCC+1");
                mseg(line % 3 == 0 ? "QTY+1:" + std::to_string(line * 10) + ",5:PCE"
                                   : "QTY+1:" + std::to_string(line * 10 + 5) + ":PCE");
                mseg("DTM+2:" + GeneratedDay(static_cast<int>((msg + part + line) % 90)) + ":102");
            }
        }
        seg("UNT+" + std::to_string(count + 1) + "+" + ref);
    }
    seg("UNZ+" + std::to_string(messages) + "+GEN1");
    return out;
}

}  // namespace tamrok::testing
