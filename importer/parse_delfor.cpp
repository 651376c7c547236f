/*
 * Reads the segments of one DELFOR file, or of DELFOR in X12 framing, into the shared row
 * ctx.radek and saves rows through ctx.store. Run first picks a customer rule set from the ICO of
 * organisation 0, splits the text into segments, caches their tags, and refuses files with no
 * message or broken envelopes. It then walks the segments. Outside a LIN group, HeaderRule fills
 * fields that stay on the row. From each LIN up to the next LIN or UNT, LineRule fills line
 * fields, and QTY segments save rows. ParseX12 first reads the component separator from the ISA
 * header.
 */
#include "importer/parse_delfor.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "framework/core/general/general.h"
#include "importer/delfor_save.h"
#include "importer/edifact_tokenizer.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"
#include "platform/variant.h"

namespace tamrok {

namespace {

using edifact::kDelfor;

// The rule set from ReadFirm. NoLoc ignores LOC 7 and header LOC 11. NoSpaces strips blanks from
// buyer, ST place and item numbers. OrderLine appends the order line to the contract of a D04A RFF
// ON.
enum class Firm { None, NoLoc, NoSpaces, OrderLine };
// Fixed from ctx.delforVariant in DELFOR and set by each UNH in X12. It decides which qualifiers
// count for cumulative quantities, references and delivery notes.
enum Variant { D96A = 0, D97A = 1, D04A = 2 };

std::string RemoveSpaces(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The needle must already be lower case, since only A–Z of the text are folded; "XX+ADIENT"
// contains "+adient".
bool ContainsIgnoreCaseAscii(std::string_view text, std::string_view lowerNeedle)
{
    if (lowerNeedle.size() > text.size())
        return false;
    for (std::size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerNeedle.size()) {
            char c = text[i + k];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != lowerNeedle[k])
                break;
            ++k;
        }
        if (k == lowerNeedle.size())
            return true;
    }
    return false;
}

// The DELFOR reader, and in X12 mode the reader of DELFOR in X12 framing: the same rules with
// the differences of that framing (no Adient rule, its own BGM rule, PIA ignored, delivery notes
// written at once onto the line's rows, the directory named by each UNH, the X12 save).
class DelforReader {
public:
    explicit DelforReader(ReaderContext& ctx)
        : ctx_(ctx), r_(ctx.radek), s_(ctx.settings), variant_(ctx.delforVariant), syntax_(kDelfor),
          x12_(false)
    {
    }
    DelforReader(ReaderContext& ctx, const edifact::Syntax& x12Syntax)
        : ctx_(ctx), r_(ctx.radek), s_(ctx.settings), variant_(D96A), syntax_(x12Syntax), x12_(true)
    {
    }

    void Run()
    {
        r_.ClearForNewFile();
        candidates_.clear();
        firm_ = ReadFirm();
        // From here syntax_ is the syntax that SplitSegments returned, and ctx_.lines is read as
        // the segment list.
        syntax_ = edifact::SplitSegments(syntax_, ctx_.lines);
        const std::vector<std::string>& segs = ctx_.lines;
        n_ = segs.size();
        tags_.resize(n_);
        // An empty segment is only flagged here. The error SegmentTag raises for it comes when the
        // walk reaches it, not during this scan.
        emptySegment_.assign(n_, false);
        bool adient = false;
        for (std::size_t i = 0; i < n_; ++i) {
            if (segs[i].empty())
                emptySegment_[i] = true;
            else
                tags_[i] = edifact::SegmentTag(syntax_, segs[i]);
            // The whole file is scanned before the walk, because the flag must already be set when
            // BGM is read. X12 never uses the Adient rule.
            if (!x12_ && !adient && ContainsIgnoreCaseAscii(segs[i], "+adient"))
                adient = true;
        }
        adient_ = adient;
        // A file without a single message of this syntax (an X12 file whose text names
        // "DELFOR:D:96A" is taken by the EDIFACT detector first) would otherwise be moved to the
        // backup folder with nothing read: it fails instead and waits in the error folder.
        edifact::RequireMessage(syntax_, segs);
        // A file cut while it was written or uploaded is refused before anything of it is saved.
        edifact::CheckEnvelopes(syntax_, segs);
        if (adient_)
            Log("Pro \"Adient\" jiný parser pro číslo ovolávky.");

        // LineRule may move i past DTM segments it consumes. The group loop also stops one before
        // the end, leaving the last segment to this loop. For LIN QTY DTM DTM LIN, the first group
        // takes LIN, then QTY together with both DTM, and ends at the second LIN.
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
        Log("Konec souboru");
    }

private:
    void Log(const std::string& text) { ctx_.WriteLog(text); }

    // The segment at index; past the end the file ends inside a group of segments.
    const std::string& Seg(std::size_t i) const { return edifact::GroupSegment(ctx_.lines, i); }
    const std::string& Tag(std::size_t i) const
    {
        // Called only for its check, so an index past the end raises as a cut file before
        // emptySegment_ is read. An empty segment then raises through SegmentTag.
        Seg(i);
        if (emptySegment_[i])
            edifact::SegmentTag(syntax_, std::string_view());  // raises
        return tags_[i];
    }
    // The tag of a segment after the current one, or "" past the end.
    std::string NextTag(std::size_t i) const { return i < n_ ? Tag(i) : std::string(); }

    // A text value of the segment (commas and double quotes dropped).
    std::string T(const std::string& seg, int n, int m) const { return edifact::ElementText(syntax_, seg, n, m); }
    // A quantity of the segment: a decimal comma is the decimal point.
    double Q(const std::string& seg, int n, int m, std::string_view defaultText) const
    {
        return edifact::ElementQuantity(syntax_, seg, n, m, defaultText);
    }
    static int Number(std::string_view text) { return ParseIntOrZero(text); }
    std::string Convert(const std::string& text)
    {
        return ConvertCallOffNumber(text, r_, ctx_.KonverzeCislaOdvolavky());
    }
    void Decode(const std::string& seg, double& start, double& end)
    {
        edifact::DecodeDtmSegment(syntax_, seg, start, end, ctx_.log);
    }
    bool NoLoc() const { return firm_ == Firm::NoLoc; }

    // Null, empty or unlisted ICO values give Firm::None.
    Firm ReadFirm()
    {
        platform::Variant ico;
        ctx_.sql.SELECT("SELECT ICO FROM TabCisOrg WHERE CisloOrg = 0", {&ico});
        if (ico.isNullOrEmpty())
            return Firm::None;
        const std::string v = platform::utf8::trim(ico.toString());
        if (v == kDelforFirmNoLoc1 || v == kDelforFirmNoLoc2)
            return Firm::NoLoc;
        if (v == kDelforFirmNoSpaces)
            return Firm::NoSpaces;
        if (v == kDelforFirmOrderLine)
            return Firm::OrderLine;
        return Firm::None;
    }

    // ---- header ------------------------------------------------------------------------------

    void HeaderRule(std::size_t i)
    {
        const std::string& seg = Seg(i);
        const std::string& tag = Tag(i);
        // BY or MI is the buyer; ST or CN is the place of delivery. NoSpaces strips blanks only
        // from BY/MI and ST numbers, and MistoUrceni always keeps the value as read.
        if (tag == "NAD") {
            const std::string q = T(seg, 2, 1);
            const std::string v = T(seg, 3, 1);
            if (q == "BY" || q == "MI") {
                r_.Organizace_ExtCislo = firm_ == Firm::NoSpaces ? RemoveSpaces(v) : v;
                Log("Externi číslo organizace: " + v);
            } else if (q == "ST" || q == "CN") {
                r_.MistoUrceni_ExtCislo = (q == "ST" && firm_ == Firm::NoSpaces) ? RemoveSpaces(v) : v;
                r_.MistoUrceni = v;
                Log("Externí číslo místa určení: " + r_.MistoUrceni_ExtCislo);
            }
        } else if (tag == "UNH") {
            if (x12_)
                variant_ = DirectoryOf(seg);
            // A reference of at most 9 characters becomes transfer_, the fallback call-off number
            // when BGM has too many digits. A longer one leaves transfer_ at 0 or at the previous
            // message's value.
            const std::string ref = T(seg, 2, 1);
            if (platform::utf8::length(ref) <= 9) {
                transfer_ = Number(KeepChars(kDigits, Convert(ref)));
                Log("Číslo přenosu s an znaky: " + ref);
            }
        } else if (tag == "UNB") {
            Interchange(seg);
        } else if (tag == "BGM") {
            // UNB comes before BGM, so a Toyota receiver has already set toyota_, and the call-off
            // number stays the one from the UNB reference.
            if (!toyota_) {
                if (x12_)
                    CallOffNumberX12(T(seg, 3, 1));
                else
                    CallOffNumber(T(seg, 3, 1));
            }
        } else if (tag == "RFF") {
            const std::string q = T(seg, 2, 1);
            // A header contract sets contractFromHeader_, so ResetGroup keeps it for every line
            // group.
            if (q == "CT" || (q == "BO" && variant_ == D04A)) {
                r_.Kontrakt_ExtCislo = T(seg, 2, 2);
                contractFromHeader_ = true;
                Log("Nalezeno externí číslo kontraktu: " + r_.Kontrakt_ExtCislo);
            }
            // RE overwrites whatever number BGM gave.
            if (q == "RE") {
                const std::string v = T(seg, 2, 2);
                r_.CisloOdv = Number(KeepChars(kDigits, Convert(v)));
                Log("Číslo odvolávky s an znaky: " + v);
            }
        } else if (tag == "DTM") {
            // DatumOdv is the base of the backorder (−1), immediate (−2) and difference (−3) row
            // dates.
            if (T(seg, 2, 1) == "137") {
                Decode(seg, r_.DatumOdv, r_.DatumOdv);
                Log("Datum odvolávky: " + T(seg, 2, 2));
            }
        } else if (tag == "LOC") {
            const std::string q = T(seg, 2, 1);
            if (q == "11" && !NoLoc()) {
                r_.MistoVykladky = T(seg, 3, 1);
                Log("místo vykládky: " + r_.MistoVykladky);
            } else if (q == "7" && !NoLoc()) {
                r_.MistoSkladu = T(seg, 3, 1);
                Log("StockLocation: " + r_.MistoSkladu);
            }
        }
    }

    // Each party id joins three components with ':' and passes through StripTrailingColons. A
    // receiver id containing "toyota" in any case takes the call-off number from element 6;
    // toyota_ is never reset within the file.
    void Interchange(const std::string& seg)
    {
        auto id = [&](int element) {
            return edifact::StripTrailingColons(T(seg, element, 1) + ":" + T(seg, element, 2) + ":" +
                                                T(seg, element, 3));
        };
        r_.EDIOddeteIDDod = id(4);
        Log("EDIOddeteIDDod: " + r_.EDIOddeteIDDod);
        r_.EDIOddeteIDOdb = id(3);
        Log("EDIOddeteIDOdb: " + r_.EDIOddeteIDOdb);
        if (ContainsIgnoreCaseAscii(r_.EDIOddeteIDOdb, "toyota")) {
            toyota_ = true;
            Log("Pro \"Toyota\" brát číslo odvolávky z reference.");
        }
        if (toyota_) {
            const std::string ref = T(seg, 6, 1);
            r_.CisloOdv = Number(KeepChars(kDigits, Convert(ref)));
            Log("Číslo odvolávky s an znaky: " + ref);
        }
    }

    // More than 7 digits give the first 8 plus the last 2, always 10 digits. "123456789012" gives
    // "1234567812", and 8 digits overlap, so "12345678" gives "1234567878".
    static std::string EightAndTwo(const std::string& digits)
    {
        if (digits.size() > 7)
            return digits.substr(0, 8) + digits.substr(digits.size() - 2);
        return digits;
    }

    // X12: the directory that the message identifier of the UNH names (D96A when none).
    int DirectoryOf(const std::string& unh) const
    {
        if (T(unh, 3, 2) == "D") {
            const std::string release = T(unh, 3, 3);
            if (release == "97A")
                return D97A;
            if (release == "04A")
                return D04A;
        }
        return D96A;
    }

    // X12 has no 8+2 rule: more than 9 digits take a positive transfer number; otherwise the
    // digits are parsed as they are.
    void CallOffNumberX12(const std::string& d)
    {
        Log("Číslo odvolávky s an znaky: " + d);
        const std::string t = KeepChars(kDigits, StripLeadingZeros(Convert(d)));
        if (t.size() > 9 && transfer_ > 0) {
            r_.CisloOdv = transfer_;
            Log("Číslo odvolávky bráno z čísla přenosu (přiliš velké číslo): " + std::to_string(transfer_));
        } else {
            r_.CisloOdv = Number(t);
        }
    }

    // Tried in order: the Adient 8+2 number; then the digits without leading zeros when fewer than
    // 10; then the 8+2 number, or the transfer number when that exceeds kMaxInt. Digits
    // 1234567890123 give 1234567823, while 9876543210 exceeds kMaxInt and takes transfer_, or
    // stays 0 when transfer_ is 0.
    void CallOffNumber(const std::string& d)
    {
        static const std::string kMaxInt = "2147483647";
        Log("Číslo odvolávky s an znaky: " + d);
        r_.CisloOdv = 0;
        if (adient_) {
            const std::string s = EightAndTwo(KeepChars(kDigits, Convert(d)));
            if (!(s > kMaxInt))
                r_.CisloOdv = Number(s);
        }
        if (r_.CisloOdv != 0)
            return;
        const std::string t = KeepChars(kDigits, StripLeadingZeros(Convert(d)));
        if (t.size() < 10) {
            r_.CisloOdv = Number(t);
            return;
        }
        const std::string m = EightAndTwo(KeepChars(kDigits, Convert(d)));
        // m comes from at least 10 digits, so it always has 10, and the text comparison orders as
        // the numbers do.
        if (m > kMaxInt) {
            if (transfer_ > 0) {
                r_.CisloOdv = transfer_;
                Log("Číslo odvolávky bráno z čísla přenosu (přiliš velké číslo): " +
                    std::to_string(transfer_));
            }
        } else {
            Log("Číslo odvolávky bráno 8 pozic zleva a 2 zprava (přiliš velké číslo): " + m);
            r_.CisloOdv = Number(m);
        }
    }

    // ---- line groups -------------------------------------------------------------------------

    void ResetGroup()
    {
        // Header values such as the call-off number, its date and the places stay. The cumulative
        // maxima, the difference flag and the delivery-note candidates restart for each group.
        if (!contractFromHeader_)
            r_.Kontrakt_ExtCislo.clear();
        r_.Zbozi_ExtCislo.clear();
        r_.DisponentJmeno.clear();
        r_.DisponentMail.clear();
        r_.DodListPoslDodavky_cislo.clear();
        r_.ConsumptionPoint.clear();
        r_.DatumPoslDodavky = 0;
        r_.MnozstviPoslDodavky = 0;
        r_.CelkemDodano = 0;
        r_.PlanDodaniOd = 0;
        r_.PlanDodaniDo = 0;
        r_.Mnozstvi = 0;
        expected_ = 0;
        received_ = 0;
        expectedSeen_ = false;
        receivedSeen_ = false;
        differenceSaved_ = false;
        candidates_.clear();
        candidatesResolved_ = false;
    }

    // i is a reference because a QTY may consume the DTM segments after it.
    void LineRule(std::size_t& i)
    {
        const std::string& seg = Seg(i);
        const std::string& tag = Tag(i);
        if (tag == "LIN") {
            r_.Poznamka.clear();
            const std::string v = T(seg, 4, 1);
            // NoSpaces strips all blanks; otherwise only the ends are trimmed. The note restarts
            // with each LIN.
            r_.Zbozi_ExtCislo = firm_ == Firm::NoSpaces ? RemoveSpaces(v) : platform::utf8::trim(v);
            Log("Nalezeno externí číslo zboží: " + v);
        } else if (tag == "CTA") {
            r_.DisponentJmeno = T(seg, 3, 2);
        } else if (tag == "COM") {
            const std::string v = T(seg, 2, 1);
            if (v != "?")
                r_.DisponentMail = v;
        } else if (tag == "PIA") {
            // In DELFOR a PIA order number replaces the contract for this group.
            if (!x12_ && T(seg, 3, 2) == "PO") {
                r_.Kontrakt_ExtCislo = T(seg, 3, 1);
                Log("Nalezeno externí číslo kontraktu v PIA: " + r_.Kontrakt_ExtCislo);
            }
        } else if (tag == "RFF") {
            LineReference(i);
        } else if (tag == "LOC") {
            const std::string q = T(seg, 2, 1);
            // At line level, LOC 11 applies even for NoLoc.
            if (q == "11") {
                r_.MistoVykladky = T(seg, 3, 1);
                Log("místo vykládky: " + r_.MistoVykladky);
            } else if (q == "7" && !NoLoc()) {
                r_.MistoSkladu = T(seg, 3, 1);
                Log("StockLocation: " + r_.MistoSkladu);
            } else if (q == "159") {
                r_.ConsumptionPoint = T(seg, 3, 1);
                Log("ConsumptionPoint: " + r_.ConsumptionPoint);
            }
        } else if (tag == "QTY") {
            Quantity(i);
        }
    }

    bool IsDeliveryNoteReference(const std::string& q) const
    {
        if (variant_ == D96A)
            return q == "AAK";
        return q == "AAU" || q == "SI";
    }

    void LineReference(std::size_t i)
    {
        const std::string& seg = Seg(i);
        const std::string q = T(seg, 2, 1);
        if (q == "ON") {
            r_.Kontrakt_ExtCislo = T(seg, 2, 2);
            const std::string line = T(seg, 2, 3);
            if (firm_ == Firm::OrderLine && variant_ == D04A && !line.empty())
                r_.Kontrakt_ExtCislo += "/" + line;
            Log("Nalezeno externí číslo kontraktu: " + r_.Kontrakt_ExtCislo);
        } else if (variant_ == D04A && q == "AAN") {
            const std::string v = T(seg, 2, 2);
            r_.CisloOdv = Number(KeepChars(kDigits, v));
            // Raises when the file ends right after this RFF.
            if (Tag(i + 1) == "DTM")
                Decode(Seg(i + 1), r_.DatumOdv, r_.DatumOdv);
            Log("Číslo odvolávky: " + v);
        } else if (IsDeliveryNoteReference(q) && s_.NactiDodList) {
            DeliveryNote(i, q);
        }
    }

    void DeliveryNote(std::size_t i, const std::string& q)
    {
        const std::string& seg = Seg(i);
        // Each reference finds its own distance to the quantity it reports.
        int distance = 0;
        // The second test runs last, so in QTY QTY RFF the earlier QTY wins.
        if (i >= 1 && Tag(i - 1) == "QTY")
            distance = 1;
        if (i >= 2 && Tag(i - 2) == "QTY")
            distance = 2;
        if (distance != 0) {
            double date = 0;
            // The date comes from the segment after the reference, whatever its tag, and only the
            // latest date is kept.
            Decode(Seg(i + 1), date, date);
            if (date > r_.DatumPoslDodavky)
                r_.DatumPoslDodavky = date;
            r_.MnozstviPoslDodavky = Q(Seg(i - distance), 2, 2, "");
            AddDeliveryNote(T(seg, 2, 2));
        } else if (variant_ == D97A && q == "SI") {
            r_.MnozstviPoslDodavky = 0;
            AddDeliveryNote(T(seg, 2, 2));
        }
    }

    // DELFOR: a candidate resolved by the save. X12: written at once onto the line's rows (the
    // prefix is never shortened).
    void AddDeliveryNote(const std::string& number)
    {
        r_.DodListPoslDodavky_cislo =
            DeliveryNoteNumber(s_.PrefixDodListu, number, s_.PrefixDLDynamickyNa9Zn && !x12_);
        // In DELFOR every note of the group becomes a candidate, and SaveLine chooses among them
        // once.
        if (x12_)
            ctx_.store.UpdateLastDelivery(r_, r_.DodListPoslDodavky_cislo, r_.MnozstviPoslDodavky,
                                          r_.DatumPoslDodavky);
        else
            candidates_.push_back(r_.DodListPoslDodavky_cislo);
    }

    // ---- quantities --------------------------------------------------------------------------

    std::string TermNote(const char* head) const
    {
        return std::string(head) + "termín s datumem do: " + DateToSqlText(r_.PlanDodaniDo) +
               " a množstvím " + FloatToSqlText(r_.Mnozstvi) + " .\r";
    }

    std::string DifferenceNote() const
    {
        return "PŘIJATO (kumulativní množství): " + FloatToSqlText(received_) + " ." +
               "OČEKÁVÁNO (kumulace objednaného množství) " + FloatToSqlText(expected_) + " ." +
               TermNote("Rozdíl očekáváno a přijato: ");
    }

    void ClearTerm()
    {
        r_.PlanDodaniOd = 0;
        r_.PlanDodaniDo = 0;
        r_.Mnozstvi = 0;
    }

    // 83 and 84 rows are dated DatumOdv−1 and −2; 83 appends its note, 84 replaces it, and only 83
    // depends on NacitatBackOrder. Expected and received cumulative quantities keep their maxima.
    // Once both are seen and expected exceeds received, one difference row dated DatumOdv−3 is
    // saved: expected 500 and received 320 save 180, in either order. ClearTerm after each save
    // keeps dates out of the next QTY.
    void Quantity(std::size_t& i)
    {
        const std::string& seg = Seg(i);
        const std::string q = T(seg, 2, 1);
        const double v = Q(seg, 2, 2, "0");
        if (q == "83") {
            Log("Řádek s množstvím na odeslání (backorder): " + seg);
            r_.Mnozstvi = v;
            r_.PlanDodaniOd = r_.PlanDodaniDo = r_.DatumOdv - 1;
            r_.Poznamka += TermNote("URGENCE (nedodané množství): ");
            if (s_.NacitatBackOrder)
                SaveLine();
            else
                Log(DelforLineSkippedLogLine(r_, "backorder se nenačítá, NacitatBackOrder=0"));
            ClearTerm();
        } else if (q == "84") {
            Log("Řádek s množstvím na odeslání okamžitě (náhlá potřeba): " + seg);
            r_.Mnozstvi = v;
            r_.PlanDodaniOd = r_.PlanDodaniDo = r_.DatumOdv - 2;
            r_.Poznamka = TermNote("OKAMŽITĚ (náhlá potřeba): ");
            SaveLine();
            ClearTerm();
        } else if ((q == "78" && variant_ == D96A) || (q == "79" && variant_ == D97A)) {
            Log("OČEKÁVÁNO (kumulace objednaného množství): " + seg);
            r_.Mnozstvi = v;
            if (r_.Mnozstvi > expected_)
                expected_ = r_.Mnozstvi;
            expectedSeen_ = true;
            r_.Mnozstvi = expected_ - received_;
            if (receivedSeen_ && r_.Mnozstvi > 0) {
                r_.PlanDodaniOd = r_.PlanDodaniDo = r_.DatumOdv - 3;
                r_.Poznamka = DifferenceNote();
                SaveDifference();
                r_.PlanDodaniOd = r_.PlanDodaniDo = 0;
            }
            ctx_.store.UpdateLineNote(r_);
            r_.Mnozstvi = 0;
        } else if (q == "70" || (q == "3" && variant_ == D97A)) {
            Log("PŘIJATO (kumulativní množství): " + seg);
            r_.CelkemDodano = v;
            if (v > received_)
                received_ = v;
            receivedSeen_ = true;
            r_.Mnozstvi = expected_ - received_;
            if (expectedSeen_ && r_.Mnozstvi > 0) {
                r_.PlanDodaniOd = r_.PlanDodaniDo = r_.DatumOdv - 3;
                SaveDifference();
                r_.Poznamka = DifferenceNote();
                r_.PlanDodaniOd = r_.PlanDodaniDo = 0;
            }
            ctx_.store.UpdateLineNote(r_);
            r_.Mnozstvi = 0;
        } else if (q == "113" || q == "168") {
            Log("Řádek s množstvím na odeslání: " + seg);
            r_.Mnozstvi = v;
            DatedLine(i);
            SaveLine();
            ClearTerm();
        } else if ((q == "1" || q == "21" || q == "131") && (!x12_ || variant_ == D97A)) {
            Log("Řádek s množstvím na odeslání: " + seg);
            r_.Mnozstvi = v;
            ScheduledLine(i);
            SaveLine();
            ClearTerm();
        }
    }

    void SaveDifference()
    {
        // At most one difference row per group, reset by ResetGroup.
        if (s_.PridatRozdilMeziOcekavanoDodano && !differenceSaved_) {
            SaveLine();
            differenceSaved_ = true;
        }
    }

    // The dates of a schedule line: the DTM segments right after the QTY (other segments are
    // left to the line rules).
    void DatedLine(std::size_t& i)
    {
        // Consumes every DTM right after the QTY. 2 with format 716 and 194 with 616 are ranges,
        // other 2/194 are single dates. 63/159 set the end and 64/158 the start; other qualifiers
        // are consumed unused.
        while (NextTag(i + 1) == "DTM") {
            ++i;
            const std::string& seg = Seg(i);
            Log("Řádek s datumem doručení: " + seg);
            const std::string p = T(seg, 2, 1);
            const std::string f = platform::utf8::trim(T(seg, 2, 3));
            if (p == "2" || p == "194")
                BothDates(seg, f == (p == "2" ? "716" : "616"));
            else if (p == "63" || p == "159")
                Decode(seg, r_.PlanDodaniDo, r_.PlanDodaniDo);
            else if (p == "64" || p == "158")
                Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniOd);
        }
    }

    void ScheduledLine(std::size_t& i)
    {
        // A preceding SCC with W in element 4 makes every DTM end the window at start + 6, seven
        // days.
        const bool weekly = i >= 1 && Tag(i - 1) == "SCC" && T(Seg(i - 1), 4, 1) == "W";
        while (NextTag(i + 1) == "DTM") {
            ++i;
            const std::string& seg = Seg(i);
            Log("Řádek s datumem doručení: " + seg);
            const std::string p = T(seg, 2, 1);
            const std::string f = platform::utf8::trim(T(seg, 2, 3));
            if (p == "2" || p == "10" || p == "51" || p == "158")
                BothDates(seg, f == "716");
            else if (p == "63" || p == "159")
                Decode(seg, r_.PlanDodaniDo, r_.PlanDodaniDo);
            else if (p == "64")
                Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniOd);
            else
                Log("Datum nebylo možné dekódovat." + seg);
            if (weekly)
                r_.PlanDodaniDo = r_.PlanDodaniOd + 6;
        }
    }

    // A range fills start and end in one call; a single date goes into both.
    void BothDates(const std::string& seg, bool range)
    {
        if (range) {
            Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniDo);
        } else {
            // A single date is decoded twice, once into the start and once into the end.
            Decode(seg, r_.PlanDodaniOd, r_.PlanDodaniOd);
            Decode(seg, r_.PlanDodaniDo, r_.PlanDodaniDo);
        }
    }

    // The line is saved as a new row, unless it lacks what a row needs (logged with the reason).
    void SaveLine()
    {
        const std::string reason = DelforLineSkipReason(r_, s_.GenerovatCisloOvolavkyHeliosem);
        if (!reason.empty()) {
            Log(DelforLineSkippedLogLine(r_, reason));
            return;
        }
        Log("Ukládám data");
        if (x12_) {
            ctx_.store.SaveX12Line(r_);
            ctx_.store.UpdateLineNote(r_);
            return;
        }
        // With several candidates, the query runs once per group. Only a non-empty result replaces
        // the number that the last AddDeliveryNote set.
        if (candidates_.size() > 1 && !candidatesResolved_) {
            candidatesResolved_ = true;
            platform::Variant found;
            ctx_.sql.SELECT(DeliveryNoteCandidatesSql(candidates_), {&found});
            if (!found.isNullOrEmpty()) {
                const std::string number = found.toString();
                if (number > std::string())
                    r_.DodListPoslDodavky_cislo = number;
            }
        }
        ctx_.store.SaveDelforLine(r_);
        ctx_.store.UpdateLineNote(r_);
    }

    ReaderContext& ctx_;
    TRadekOdvolavky& r_;
    const RunSettings& s_;
    int variant_;
    edifact::Syntax syntax_;  // the set's, then the file's (SplitSegments)
    const bool x12_;
    Firm firm_ = Firm::None;
    bool toyota_ = false;
    bool adient_ = false;
    bool contractFromHeader_ = false;
    // Taken from the UNH reference and kept across the messages of the file.
    int transfer_ = 0;
    std::vector<std::string> candidates_;
    bool candidatesResolved_ = false;
    double expected_ = 0;
    double received_ = 0;
    bool expectedSeen_ = false;
    bool receivedSeen_ = false;
    bool differenceSaved_ = false;
    std::size_t n_ = 0;
    // Parallel to ctx_.lines; left empty for flagged segments.
    std::vector<std::string> tags_;
    std::vector<bool> emptySegment_;
};

}  // namespace

void ParseDelfor(ReaderContext& ctx)
{
    DelforReader(ctx).Run();
}

// Gathers the ISA text across lines up to the first terminator, without CR/LF. Split by the
// element separator, it must give 17 parts: the tag and 16 elements, the last a single character.
// That character may not be the terminator, the element separator, '?', a blank or a control
// character.
char X12ComponentSeparator(const std::vector<std::string>& lines)
{
    // The ISA segment: the file's text up to the first segment terminator, line breaks dropped.
    std::string isa;
    for (const std::string& line : lines) {
        const std::size_t end = line.find(edifact::kX12.segmentTerminator);
        for (char c : line.substr(0, end))
            if (c != '\r' && c != '\n')
                isa += c;
        if (end != std::string::npos)
            break;
    }
    // ISA has 16 data elements; the last is the one character of the component separator.
    std::vector<std::string> elements;
    edifact::SplitEdifact(edifact::kX12, isa, edifact::kX12.elementSeparator, elements);
    const char separator = isa.empty() ? '\0' : isa.back();
    if (isa.rfind("ISA", 0) != 0 || elements.size() != 17 || elements[16].size() != 1 ||
        separator == edifact::kX12.segmentTerminator || separator == edifact::kX12.elementSeparator ||
        separator == '?' || static_cast<unsigned char>(separator) <= ' ')
        throw std::runtime_error(
            "Hlavička ISA souboru X12 neuvádí platný oddělovač složek (poslední znak před \"~\").");
    return separator;
}

void ParseX12(ReaderContext& ctx)
{
    edifact::Syntax syntax = edifact::kX12;
    // The X12 syntax, with this file's own component separator.
    syntax.componentSeparator = X12ComponentSeparator(ctx.lines);
    // A doubled release character is one "?" in the data, as in DELFOR.
    syntax.release = edifact::Release::KeepDoubled;
    syntax.collapseDoubledRelease = true;
    DelforReader(ctx, syntax).Run();
}

}  // namespace tamrok
