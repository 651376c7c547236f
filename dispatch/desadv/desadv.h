#pragma once
// TDESADV, the DESADV message writer: one EDIFACT DESADV interchange per delivery note. The run
// prepares the schema switches and the document query (desadv_dotaz.h), checks the contract
// binding, hands the note to the partner variant of its export type (desadv_varianty.h) and
// saves and logs the result through the writer base. The text and value routines that every
// variant uses live here; the segments themselves are built by the core (edifact_segment.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dispatch/desadv/edifact_segment.h"
#include "dispatch/export/edi_export.h"
#include "dispatch/structure/pol_unikat.h"
#include "host/helios.h"
#include "platform/variant.h"

namespace lessar {

enum class TEncoding { tEncA = 0, tEncB = 1, tEncC = 2 };

class TDESADV;

// The state of one run that the partner variants read and write.
struct TDESADVBeh {
    TDESADVBeh(TDESADV& zapisovac, edi::Radky& radky, edi::Radky& radky2)
        : Zapisovac(zapisovac), Radky(radky), Radky2(radky2) {}

    TDESADV& Zapisovac;
    edi::Radky& Radky;
    edi::Radky& Radky2;
    host::HeQuery DotazDokladu;
    bool ExistujeOdetteIDOdvolavky = false;
    bool ExistujeMURN = false;
    bool ExistujeStockLocation = false;
    bool ExistujeStatusZmeny = false;
    std::string ParovaciZnak;
    platform::DateTime DatumAkt;
    int PocetDesMistHmotnosti = 0;
    std::unique_ptr<TPolUnikat> CislaRadku;

    // A column of the note's row as text, Null as empty (the "value" of a column).
    std::string Hodnota(const char* sloupec) const;
    platform::Variant Sloupec(const char* sloupec) const;
};

class TDESADV : public TEdiExport {
public:
    TDESADV(const host::Helios& aHelios, int aIDDoklad, std::uint8_t aTypExport);

    void ExportEDI() override;

    TEncoding Encoding = TEncoding::tEncB;
    // The text expression of one label row of hvw_ExtStitkyObalu; read anew by every run.
    std::string FSloupec_hvw_ExtStitkyObalu_ExtStitek;

    // ---- the text and value routines of the variants ----
    // The text filter. With tEncB: diacritics removed, every character outside the allowed
    // set becomes "?"; with tEncA and tEncC "+", ":" and "'" become "?". The core writes that
    // "?" as "??" on the wire. No cut and no trim here.
    std::string UpravTextEDI(const platform::Variant& Value) const;
    // A column of the current row, trimmed, through UpravTextEDI.
    std::string HodnotaPoleEDI(const host::HeQuery& Query, const char* Column) const;
    // The number with exactly Decimals places and "." as decimal separator; a value that
    // comes out as 0 is replaced by the INI text INI_VDA4987_Nahradit0HmotnostTextem when set.
    std::string FormatujHmotnost(const platform::Variant& Value, int Decimals) const;
    // Appends one line per label row that the filter selects (Template with the placeholder
    // replaced by the label text, escaped by the core); an empty filter adds nothing.
    void PridejRadkyStitku(edi::Radky& Lines, const std::string& Template, const std::string& Filter,
                           const std::string& Placeholder) const;
    // The production status elements of a goods-movement line ("+value:DR" and so on, built by
    // the core), empty without a status.
    std::string StatusyPolozky(std::int32_t IDPolozky) const;

    static std::string CisloStitku(const platform::Variant& Value);
    static std::string IdentifikaceObaluUN(const platform::Variant& Value, std::int32_t Number);
    static std::string PrvniNeprazdny(const std::string& A, const std::string& B);

    // The batches the run sends, as they are sent.
    static std::string SqlDefiniceStitku();
    static std::string SqlPrepinac(const std::vector<std::pair<const char*, const char*>>& sloupce);
    static std::string SqlStatusyPolozky(std::int32_t IDPolozky);
    static std::string SqlRadkyStitku(const std::string& vyraz, const std::string& filtr);
};

// The texts of the run's failures.
extern const char* const kNeniNicOznaceno;
extern const char* const kViceKontraktu;
extern const char* const kKontraktNenalezen;

}  // namespace lessar
