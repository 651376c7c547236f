/*
 * Reads a DELINS file segment by segment into the shared record ctx.radek and saves one schedule
 * line per DEL. Run clears the record, decides from the own organisation's ICO whether the firm
 * rules apply, splits the file with its own separators, removes double quotes and checks the
 * envelopes, then hands each segment to Segment, which dispatches on the tag. BDT, SDT, MID, ARD,
 * CSG, PDN and DST only fill the record and the reader's fields, so they must come before the DEL
 * lines they belong to. Schedule then forms the delivery note, runs the optional contract check
 * and saves.
 */
#include "importer/parse_delins.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/core/general/general.h"
#include "importer/delins_save.h"
#include "importer/edifact_tokenizer.h"
#include "importer/radek_odvolavky.h"
#include "importer/services.h"
#include "platform/utf8.h"
#include "platform/variant.h"

namespace tamrok {

namespace {

using edifact::kDelins;

// Logged and thrown when the contract check of Schedule finds no row; the thrown text ends the
// whole file.
const char* const kContractNotFound = "Kontrakt nebyl nalezen.";

class DelinsReader {
public:
    // r_ and s_ are references into ctx, so every value written to r_ is exactly what ctx.store
    // later reads when it saves.
    explicit DelinsReader(ReaderContext& ctx) : ctx_(ctx), r_(ctx.radek), s_(ctx.settings) {}

    void Run()
    {
        r_.ClearForNewFile();
        platform::Variant ico;
        // The own organisation is row CisloOrg=0; firm_ is true only when its trimmed ICO equals
        // kDelinsFirmIco, so a missing or empty ICO leaves it false.
        ctx_.sql.SELECT("SELECT ICO FROM TabCisOrg WHERE CisloOrg=0", {&ico});
        firm_ = !ico.isNullOrEmpty() && platform::utf8::trim(ico.toString()) == kDelinsFirmIco;
        syntax_ = edifact::SplitSegments(kDelins, ctx_.lines);
        // Double quotes are removed from every segment after splitting and before any tag or
        // element is read, so no logged or saved value keeps one.
        for (std::string& seg : ctx_.lines)
            seg.erase(std::remove(seg.begin(), seg.end(), '"'), seg.end());
        // A file written with other separators gives no message: it fails instead of being
        // archived with nothing read. A file cut while it was written or uploaded is refused
        // before anything of it is saved.
        edifact::RequireMessage(syntax_, ctx_.lines);
        edifact::CheckEnvelopes(syntax_, ctx_.lines);
        // Segments are handled in file order, and a DEL saves whatever the latest header segments
        // left in r_.
        for (const std::string& seg : ctx_.lines)
            Segment(seg);
    }

private:
    void Log(const std::string& text) { ctx_.WriteLog(text); }
    std::string T(const std::string& seg, int n, int m) const { return edifact::ElementText(syntax_, seg, n, m); }
    static double Date(const std::string& value) { return edifact::DecodeDelinsDate(value, "6"); }
    // A quantity with its decimal comma ("1,5" is 1.5); not a number fails the file.
    double Quantity(const std::string& seg, int n, int m, std::string_view defaultText) const
    {
        return edifact::ElementQuantity(syntax_, seg, n, m, defaultText);
    }
    // A quantity as written, for the log.
    std::string QuantityText(const std::string& seg, int n, int m) const
    {
        return edifact::GetElementComponent(syntax_, seg, n, m);
    }

    void Segment(const std::string& seg)
    {
        const std::string tag = edifact::SegmentTag(syntax_, seg);
        if (tag == "BDT") {
            // For firm files the organisation number stays empty though the element is still
            // logged, so the contract check in Schedule looks up an empty organisation number.
            r_.Organizace_ExtCislo = firm_ ? std::string() : T(seg, 2, 7);
            Log("Externí číslo organizace(interni číslo kupujícího): " + T(seg, 2, 7));
            Log("Kód kupujícího: " + T(seg, 2, 1));
            Log("Kontakt kupujícího: " + T(seg, 7, 1));
        } else if (tag == "SDT") {
            // Kept only to be compared with the contract's own number in Schedule.
            supplierNumber_ = T(seg, 2, 7);
        } else if (tag == "MID") {
            // Only the digits of the call-off number are parsed, with "0" as the default text;
            // "AB-0123" keeps "0123".
            TryParseInt(KeepChars(kDigits, T(seg, 2, 1)), r_.CisloOdv, "0");
            r_.DatumOdv = Date(T(seg, 3, 1));
            // A new message drops the last delivery of the previous one, including the raw number
            // Schedule builds from, so a message without PDN carries no earlier delivery note.
            r_.DatumPoslDodavky = 0;
            r_.MnozstviPoslDodavky = 0;
            r_.DodListPoslDodavky_cislo.clear();
            deliveryNoteRead_.clear();
            Log("Číslo odvolávky: " + T(seg, 2, 1));
            Log("Datum odvolávky: " + T(seg, 3, 1));
        } else if (tag == "ARD") {
            Part(seg);
        } else if (tag == "CSG") {
            // The destination code is kept both as text and as external number; the external
            // number is the one the contract check uses.
            r_.MistoUrceni = T(seg, 2, 1);
            r_.MistoUrceni_ExtCislo = r_.MistoUrceni;
            r_.MistoVykladky = T(seg, 3, 1);
            static const char* const kPlace[] = {"Místo určení: ", "Název: ", "Adresa 1: ", "Adresa 2: ",
                                                 "Adresa 3: ", "Adresa 4: ", "Interni ID: "};
            // Component m of element 2 is logged under label m-1; the arrays hold exactly 7 and 6
            // labels, matching the loop bounds.
            for (int m = 1; m <= 7; ++m)
                Log(kPlace[m - 1] + T(seg, 2, m));
            static const char* const kUnloading[] = {"Místo vykládky (kód): ", "Název: ", "Adresa 1: ",
                                                     "Adresa 2: ", "Adresa 3: ", "Adresa 4: "};
            for (int m = 1; m <= 6; ++m)
                Log(kUnloading[m - 1] + T(seg, 3, m));
        } else if (tag == "PDN") {
            // deliveryNoteRead_ keeps the number as read; Schedule rebuilds the saved number from
            // it at each DEL, so zero-filling and prefix are never applied twice.
            deliveryNoteRead_ = T(seg, 2, 1);
            r_.DodListPoslDodavky_cislo = deliveryNoteRead_;
            r_.DatumPoslDodavky = Date(T(seg, 2, 2));
            r_.MnozstviPoslDodavky = Quantity(seg, 3, 1, "");
            Log("Dodací list poslední dodávky: " + T(seg, 2, 1));
            Log("Datum poslední dodávky: " + T(seg, 2, 2));
            Log("Množství poslední dodávky: " + QuantityText(seg, 3, 1));
        } else if (tag == "DST") {
            // The cumulative quantity is component 2 of element 3, unlike PDN's component 1.
            r_.CelkemDodano = Quantity(seg, 3, 2, "");
            Log("Celkem dodáno: " + QuantityText(seg, 3, 2));
        } else if (tag == "DEL") {
            Schedule(seg);
        }
    }

    void Part(const std::string& seg)
    {
        const std::string text = T(seg, 2, 1);
        r_.Zbozi_ExtCislo = text;
        Log("Nalezeno externí číslo zboží: " + text);
        Log("Hledám pro zboží \"" + text + "\" (v Nazev1) odpovídající ID v Heliosu: ");
        platform::Variant id;
        ctx_.sql.SELECT(FindGoodsByNameSql(text), {&id});
        // -1 means no single match; a null or empty result of FindGoodsByNameSql gives -1, and
        // goodsId_ then stays so for every DEL until the next ARD.
        goodsId_ = id.isNullOrEmpty() ? -1 : static_cast<int>(id.toInt());
        if (goodsId_ == -1) {
            Log("ID nenalezeno (nalezena vic nez jedna nebo zadna shoda).");
        } else {
            Log("ID nalezeno : " + std::to_string(goodsId_));
            // With an ID found the external part number is cleared so the line is saved by the ID;
            // the text still goes to the contract item update.
            r_.Zbozi_ExtCislo.clear();
        }
        r_.Kontrakt_ExtCislo = T(seg, 4, 1);
        Log("Externí číslo kontraktu: " + r_.Kontrakt_ExtCislo);
        // Only for firm files with a found goods ID; the test goodsId_ > 0 excludes -1.
        if (firm_ && goodsId_ > 0)
            UpdateContractItemGoodsNumber(text);
    }

    void UpdateContractItemGoodsNumber(const std::string& goodsText)
    {
        Log("-=Aktualizace externího čísla na položce kontraktu=-");
        platform::Variant item;
        ctx_.sql.SELECT(ContractItemSql(r_.Kontrakt_ExtCislo, goodsId_), {&item});
        // A missing or null item counts as 0, not found; a found ID is narrowed to int for the
        // update.
        const std::int64_t itemId = item.isNullOrEmpty() ? 0 : item.toInt();
        if (itemId != 0) {
            Log("Nalezeno zboží ID=" + std::to_string(goodsId_) + " kontraktu \"" + r_.Kontrakt_ExtCislo +
                "\". Aktualizuji externí číslo \"" + goodsText + "\"");
            ctx_.sql.ExecuteBatch(UpdateContractItemGoodsNumberSql(static_cast<int>(itemId), goodsText));
        } else {
            Log("Nenalezena zboží ID=" + std::to_string(goodsId_) + " kontraktu \"" + r_.Kontrakt_ExtCislo + "\".");
        }
    }

    void Schedule(const std::string& seg)
    {
        r_.PlanDodaniOd = Date(T(seg, 2, 1));
        r_.PlanDodaniDo = Date(T(seg, 2, 3));
        r_.Mnozstvi = Quantity(seg, 3, 1, "0");
        Log("Planované datum dodaní od: " + T(seg, 2, 1));
        Log("Planované datum dodaní do: " + T(seg, 2, 3));
        Log("Planované množství: " + QuantityText(seg, 3, 1));

        // The delivery note from the number as read, at every DEL.
        std::string number = deliveryNoteRead_;
        // Example: "1234" is zero-filled to "00001234" and then gets PrefixDodListu; "123456789"
        // has 9 code points and stays without prefix, and an empty number stays empty.
        if (!number.empty() && platform::utf8::length(number) < 8)
            number = plg::DoplnVlevo(number, 8, U'0');
        if (platform::utf8::length(number) == 8)
            number = s_.PrefixDodListu + number;
        // A found non-empty invoice value replaces the number; otherwise "FAK" is put before the
        // prefixed number, e.g. "FAK" + PrefixDodListu + "00001234".
        if (s_.DohledejDodListZFaktury && !number.empty()) {
            platform::Variant found;
            if (ctx_.sql.SELECT(DelinsInvoiceDeliveryNoteSql(number, r_.Zbozi_ExtCislo, r_.Kontrakt_ExtCislo),
                                {&found}) > 0 &&
                !found.isNullOrEmpty())
                number = found.toString();
            else
                number = "FAK" + number;
        }
        r_.DodListPoslDodavky_cislo = number;
        // Cleared after the number was formed and on every DEL, so with NactiDodList off nothing
        // of PDN reaches the saved line.
        if (!s_.NactiDodList) {
            r_.DatumPoslDodavky = 0;
            r_.MnozstviPoslDodavky = 0;
            r_.DodListPoslDodavky_cislo.clear();
        }
        if (s_.KontolovatExtCisloVlastniOrg) {
            platform::Variant own;
            const int rows =
                ctx_.sql.SELECT(OwnNumberInContractSql(r_.Organizace_ExtCislo, r_.MistoUrceni_ExtCislo), {&own});
            // No contract row fails the file; a row whose own number is empty or differs from the
            // SDT number is only logged, and the line is still saved.
            if (rows == 0) {
                Log(kContractNotFound);
                throw std::runtime_error(kContractNotFound);
            }
            if (own.isNullOrEmpty() || own.toString() != supplierNumber_)
                Log("Kontrakt nebyl nalezen...");
        }
        // goodsId_ comes from the latest ARD and firm_ from Run.
        ctx_.store.SaveDelinsLine(r_, goodsId_, firm_);
    }

    ReaderContext& ctx_;
    // Starts as the DELINS default and is replaced by the separators SplitSegments found in the
    // file.
    edifact::Syntax syntax_ = kDelins;  // then the file's (SplitSegments)
    TRadekOdvolavky& r_;
    const RunSettings& s_;
    bool firm_ = false;
    std::string supplierNumber_;
    // Empty until the first PDN of the current message; MID clears it.
    std::string deliveryNoteRead_;
    int goodsId_ = -1;
};

}  // namespace

void ParseDelins(ReaderContext& ctx)
{
    DelinsReader(ctx).Run();
}

}  // namespace tamrok
