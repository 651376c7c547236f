/*
 * Reads DELJIT files of directory D96A or D97A into the shared record ctx.radek and saves a
 * schedule line for each dispatch quantity. Run splits the file, caches every segment's tag in
 * tags_, checks the envelopes, then walks the segments once: a LIN opens a line group that
 * LineRule reads up to the next LIN or UNT, and everything else goes to HeaderRule. Header values
 * (organisation, destination, call-off number and date, places) stay in the record across groups;
 * ResetGroup clears the line values at each LIN and ClearTerm the schedule values after each save.
 * The directories differ in NAD qualifiers, call-off number source, RFF and DTM kinds read and the
 * QTY+21 pick-up lines, read only for D96A.
 */
#include "importer/parse_deljit.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "importer/delfor_save.h"
#include "importer/deljit_save.h"
#include "importer/edifact_tokenizer.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

using edifact::kDeljit;

// The last n characters of the text (all of it when shorter).
std::string LastChars(const std::string& text, std::size_t n)
{
    // Counted in code points, so a multi-byte character is never split; "ABC1234567890" with n 10
    // gives "1234567890".
    const std::u32string u = platform::utf8::toU32(text);
    return u.size() <= n ? text : platform::utf8::fromU32(std::u32string_view(u).substr(u.size() - n));
}

class DeljitReader {
public:
    DeljitReader(ReaderContext& ctx, DeljitDirectory directory)
        : ctx_(ctx), r_(ctx.radek), s_(ctx.settings), directory_(directory)
    {
    }

    void Run()
    {
        r_.ClearForNewFile();
        syntax_ = edifact::SplitSegments(kDeljit, ctx_.lines);
        n_ = ctx_.lines.size();
        tags_.resize(n_);
        // Tags are computed once so the look-ahead loops can compare neighbours by index without
        // splitting a segment again.
        for (std::size_t i = 0; i < n_; ++i)
            tags_[i] = edifact::SegmentTag(syntax_, ctx_.lines[i]);   // an empty segment raises
        // A file written with other separators gives no message: it fails instead of being
        // archived with nothing read. A file cut while it was written or uploaded is refused
        // before anything of it is saved.
        edifact::RequireMessage(syntax_, ctx_.lines);
        edifact::CheckEnvelopes(syntax_, ctx_.lines);

        // i is passed by reference into LineRule and the date readers, which advance it over the
        // segments they consume, so those segments are not read a second time.
        std::size_t i = 0;
        while (i < n_) {
            if (Tag(i) == "LIN") {
                ResetGroup();
                do {
                    LineRule(i);
                    ++i;
                } while (i + 1 < n_ && Tag(i) != "LIN" && Tag(i) != "UNT");
            } else {
                HeaderRule(i);
                ++i;
            }
        }
    }

private:
    bool D96A() const { return directory_ == DeljitDirectory::D96A; }
    void Log(const std::string& text) { ctx_.WriteLog(text); }

    const std::string& Seg(std::size_t i) const { return edifact::GroupSegment(ctx_.lines, i); }
    const std::string& Tag(std::size_t i) const
    {
        Seg(i);
        return tags_[i];
    }
    // Past the end gives an empty tag, so every look-ahead loop stops at the file's end.
    std::string NextTag(std::size_t i) const { return i < n_ ? tags_[i] : std::string(); }

    std::string T(const std::string& seg, int n, int m) const { return edifact::ElementText(syntax_, seg, n, m); }
    double Q(const std::string& seg, int n, int m, std::string_view defaultText) const
    {
        return edifact::ElementQuantity(syntax_, seg, n, m, defaultText);
    }
    static int Number(std::string_view text) { return ParseIntOrZero(text); }
    std::string Convert(const std::string& text)
    {
        // The call-off number goes through the run's conversion before its digits are kept.
        return ConvertCallOffNumber(text, r_, ctx_.KonverzeCislaOdvolavky());
    }
    // The segment's date (element 2, component 2 by the format in component 3) into start and
    // end, which may be the same field.
    void Decode(const std::string& seg, double& start, double& end)
    {
        edifact::DecodeDtmSegment(syntax_, seg, start, end, ctx_.log);
    }

    // ---- header ------------------------------------------------------------------------------

    void HeaderRule(std::size_t i)
    {
        const std::string& seg = Seg(i);
        const std::string& tag = Tag(i);
        const std::string q = T(seg, 2, 1);
        if (tag == "NAD") {
            const std::string v = T(seg, 3, 1);
            // D96A takes NAD BY or MI as the organisation, D97A takes MI or OB; SU is only logged,
            // and only for D97A.
            if (D96A() ? (q == "BY" || q == "MI") : (q == "MI" || q == "OB")) {
                r_.Organizace_ExtCislo = v;
                Log((D96A() ? "Externi číslo organizace: " : "Externí číslo organizace: ") + v);
            } else if (q == "ST" || (D96A() && q == "CN")) {
                r_.MistoUrceni_ExtCislo = v;
                if (D96A())
                    r_.MistoUrceni = v;
                Log("Externí číslo místa určení: " + v);
            } else if (!D96A() && q == "SU") {
                Log("Externí číslo dodavatele (SU): " + v);
            }
        } else if (tag == "UNB" && D96A()) {
            // A sender element containing "toyota" in any case sets toyota_ for the rest of the
            // file; each file gets a new reader, so it never carries over.
            if (platform::utf8::toLower(T(seg, 3, 1)).find("toyota") != std::string::npos) {
                toyota_ = true;
                Log("Pro \"Toyota\" brát číslo odvolávky z reference.");
            }
            // With toyota_ set the call-off number comes from UNB element 6, and BGM is then
            // skipped for D96A.
            if (toyota_) {
                const std::string ref = T(seg, 6, 1);
                r_.CisloOdv = Number(KeepChars(kDigits, Convert(ref)));
                Log("Číslo odvolávky s an znaky: " + ref);
            }
        } else if (tag == "RFF" && !D96A()) {
            if (q == "ON") {
                r_.Kontrakt_ExtCislo = T(seg, 2, 2);
                Log("Externí číslo kontraktu: " + r_.Kontrakt_ExtCislo);
            }
        } else if (tag == "BGM") {
            if (D96A()) {
                if (!toyota_)
                    CallOffNumberD96A(T(seg, 3, 1));
            } else {
                const std::string d = T(seg, 3, 1);
                // D97A uses only the last 10 characters of the document number:
                // "CALLOFF0000012345" keeps "0000012345", whose digits give 12345.
                r_.CisloOdv = Number(KeepChars(kDigits, Convert(LastChars(d, 10))));
                Log("Číslo odvolávky s an znaky: " + d);
            }
        } else if (tag == "DTM") {
            // DTM+137 is the call-off date in both directories; the horizon dates 158 and 159 are
            // read only for D97A.
            if (q == "137") {
                Decode(seg, r_.DatumOdv, r_.DatumOdv);
                Log("Datum odvolávky: " + T(seg, 2, 2));
            } else if (!D96A() && q == "158") {
                Decode(seg, horizonStart_, horizonStart_);
                Log("Datum začátku horizontu: " + T(seg, 2, 2));
            } else if (!D96A() && q == "159") {
                Decode(seg, horizonEnd_, horizonEnd_);
                Log("Datum konce horizontu: " + T(seg, 2, 2));
            }
        } else if (tag == "LOC") {
            if (q == "11") {
                r_.MistoVykladky = T(seg, 3, 1);
                Log("místo vykládky: " + r_.MistoVykladky);
            } else if (q == "7") {
                r_.MistoSkladu = T(seg, 3, 1);
                Log("StockLocation: " + r_.MistoSkladu);
            }
        }
    }

    void CallOffNumberD96A(const std::string& d)
    {
        static const std::string kMaxInt = "2147483647";
        // Whether the number is too long is judged without leading zeros: "0000123456789" strips
        // to 9 digits and is parsed whole.
        const std::string t = KeepChars(kDigits, StripLeadingZeros(Convert(d)));
        if (t.size() < 10) {
            r_.CisloOdv = Number(KeepChars(kDigits, Convert(d)));
            Log("Číslo odvolávky s an znaky: " + d);
            Log("Číslo odvolávky : " + std::to_string(r_.CisloOdv));
            return;
        }
        std::string s = KeepChars(kDigits, Convert(d));
        // Ten or more digits are cut to the first 8 and last 2: "123456789012" gives "1234567812".
        // With both strings 10 digits long the string comparison orders them as numbers; a value
        // above kMaxInt leaves CisloOdv unchanged and unlogged.
        if (s.size() > 7)
            s = s.substr(0, 8) + s.substr(s.size() - 2);
        if (!(s > kMaxInt)) {
            Log("Číslo odvolávky bráno 8 pozic zleva a 2 zprava (přiliš velké číslo): " + s);
            r_.CisloOdv = Number(s);
        }
    }

    // ---- line groups -------------------------------------------------------------------------

    void ResetGroup()
    {
        // For D96A the contract comes only from the group's RFF+ON, so it is cleared at each LIN;
        // D97A keeps the header RFF+ON across groups.
        if (D96A())
            r_.Kontrakt_ExtCislo.clear();
        r_.Zbozi_ExtCislo.clear();
        r_.DodListPoslDodavky_cislo.clear();
        r_.DatumPoslDodavky = 0;
        r_.MnozstviPoslDodavky = 0;
        r_.CelkemDodano = 0;
        ClearTerm();
    }

    void ClearTerm()
    {
        r_.PlanDodaniOd = 0;
        r_.PlanDodaniDo = 0;
        r_.Mnozstvi = 0;
    }

    void LineRule(std::size_t& i)
    {
        const std::string& seg = Seg(i);
        const std::string& tag = Tag(i);
        const std::string q = T(seg, 2, 1);
        if (tag == "LIN") {
            const std::string v = T(seg, 4, 1);
            r_.Zbozi_ExtCislo = platform::utf8::trim(v);
            Log("Nalezeno externí číslo zboží: " + v);
            // D96A reads the group's delivery notes up front so they are in the record before any
            // QTY of the group saves.
            if (D96A())
                ScanDeliveryNotes(i);
        } else if (tag == "LOC" && q == "159") {
            r_.MistoSkladu = T(seg, 3, 1);
            Log("StockLocation: " + r_.MistoSkladu);
        } else if (tag == "RFF" && q == "ON") {
            r_.Kontrakt_ExtCislo = T(seg, 2, 2);
            Log("Externí číslo kontraktu: " + r_.Kontrakt_ExtCislo);
        } else if (tag == "QTY" && q == "1") {
            r_.Mnozstvi = Q(seg, 2, 2, "0");
            Log("Řádek s množstvím k odeslání: " + seg);
            DispatchDates(i);
            Save();
        } else if (tag == "QTY" && q == "21" && D96A()) {
            r_.Mnozstvi = Q(seg, 2, 2, "0");
            Log("Řádek s množstvím k odeslání: " + seg);
            PickUpDates(i);
            Save();
        }
    }

    // The delivery notes of the line group, read before its quantities: every segment up to the
    // next LIN or UNT whose first component is "AAK"; each finds its own distance to its QTY.
    void ScanDeliveryNotes(std::size_t lin)
    {
        if (!s_.NactiDodList)
            return;
        // The scan stops at the next LIN, UNT or file end; j starts after lin, so looking back one
        // segment stays in range.
        for (std::size_t j = lin + 1; j < n_ && tags_[j] != "LIN" && tags_[j] != "UNT"; ++j) {
            const std::string& seg = ctx_.lines[j];
            if (T(seg, 2, 1) != "AAK")
                continue;
            Log("Nalezen DODACÍ LIST : " + seg);
            int distance = 0;
            // A QTY two segments back overrides one just before: QTY, DTM, RFF+AAK takes its
            // quantity from the QTY two back. A note with neither is skipped.
            if (tags_[j - 1] == "QTY")
                distance = 1;
            if (j >= 2 && tags_[j - 2] == "QTY")
                distance = 2;
            if (distance == 0)
                continue;
            double date = 0;
            // The note's date is read from the segment right after it.
            Decode(Seg(j + 1), date, date);
            // The date keeps the latest of the notes, but the quantity and number come from the
            // last qualifying note in file order.
            if (date > r_.DatumPoslDodavky)
                r_.DatumPoslDodavky = date;
            r_.MnozstviPoslDodavky = Q(ctx_.lines[j - distance], 2, 2, "");
            r_.DodListPoslDodavky_cislo =
                DeliveryNoteNumber(s_.PrefixDodListu, T(seg, 2, 2), s_.PrefixDLDynamickyNa9Zn);
        }
    }

    // Case-insensitive, unlike the other tag tests of this reader.
    static bool IsDtm(const std::string& tag) { return platform::utf8::toUpper(tag) == "DTM"; }

    // QTY+1: the DTM segments right after it. D96A: DTM+2 (logged) or +10 give start and end;
    // D97A: DTM+10 alone.
    void DispatchDates(std::size_t& i)
    {
        // Every consecutive DTM is consumed, also those of other qualifiers, which are skipped; a
        // later DTM+10 overwrites an earlier one.
        while (IsDtm(NextTag(i + 1))) {
            ++i;
            const std::string& seg = Seg(i);
            const std::string p = T(seg, 2, 1);
            if ((p == "2" && D96A()) || p == "10") {
                Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniOd);
                r_.PlanDodaniDo = r_.PlanDodaniOd;
                if (p == "2")
                    Log("Řádek s datem odeslání: " + seg);
            }
        }
    }

    // QTY+21: the DTM segments after it and its RFF+MA.
    void PickUpDates(std::size_t& i)
    {
        auto belongs = [&](std::size_t k) {
            // Any DTM or an RFF+MA right after the quantity belongs to it and is consumed.
            return IsDtm(NextTag(k)) || (NextTag(k) == "RFF" && T(Seg(k), 2, 1) == "MA");
        };
        while (belongs(i + 1)) {
            ++i;
            const std::string& seg = Seg(i);
            if (!IsDtm(Tag(i))) {
                // A segment here that is not DTM is always the RFF+MA that belongs accepted.
                r_.MURN = T(seg, 2, 2);
                Log("MURN číslo: " + r_.MURN);
            } else if (T(seg, 2, 1) == "117") {
                Log("Řádek s nejdřívějším datumem doručení: " + seg);
                // DTM+117 gives start and end from the one segment.
                Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniDo);
            } else {
                Log("Řádek s datumem vyzvednutí: " + seg);
                Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniOd);
                // A DTM right after a pick-up date is taken as the departure and sets the end; it
                // is consumed here and not read as a pick-up date itself.
                if (IsDtm(NextTag(i + 1))) {
                    ++i;
                    Log("Řádek s datumem odjezdu: " + Seg(i));
                    Decode(Seg(i), r_.PlanDodaniDo, r_.PlanDodaniDo);
                }
            }
        }
    }

    void Save()
    {
        // A missing date is only logged; whether the line is saved is decided by
        // DelforLineSkipReason.
        if (r_.PlanDodaniOd == 0)
            Log("Nenalezeno datum požadovaného dodání.");
        const std::string reason = DelforLineSkipReason(r_, s_.GenerovatCisloOvolavkyHeliosem);
        if (!reason.empty()) {
            Log(DelforLineSkippedLogLine(r_, reason));
        } else {
            Log("Ukládám data");
            ctx_.store.SaveDeljitLine(r_, directory_);
        }
        // Cleared whether the line was saved or skipped, so the next QTY of the group never
        // inherits its dates or quantity.
        ClearTerm();
    }

    ReaderContext& ctx_;
    edifact::Syntax syntax_ = kDeljit;  // then the file's (SplitSegments)
    TRadekOdvolavky& r_;
    const RunSettings& s_;
    const DeljitDirectory directory_;
    bool toyota_ = false;
    double horizonStart_ = 0;
    double horizonEnd_ = 0;
    std::size_t n_ = 0;
    std::vector<std::string> tags_;
};

}  // namespace

// Each directory gets a new reader, so toyota_ and the cached tags start fresh for every file.
void ParseDeljitD96A(ReaderContext& ctx)
{
    DeljitReader(ctx, DeljitDirectory::D96A).Run();
}

void ParseDeljitD97A(ReaderContext& ctx)
{
    DeljitReader(ctx, DeljitDirectory::D97A).Run();
}

}  // namespace tamrok
