#pragma once
// The current call-off line (TRadekOdvolavky) and its saves into TabOdvolavkyImp.
//
// Readers fill one record for the whole run and hand each schedule line to a LineStore. The
// program's store (SqlLineStore) builds the save batches below and sends each whole, as one
// batch, so that nothing inside a value (a line "GO" included) can split it. Reader tests use a
// store that keeps copies of the saved records instead.
//
// Every value enters the batches only through the literal forms of importer/services.h.

#include <string>
#include <vector>

namespace tamrok {

class TSQL;
class RunLog;
struct RunSettings;
enum class DeljitDirectory;

struct TRadekOdvolavky {
    std::string Kontrakt_ExtCislo;
    std::string Organizace_ExtCislo;
    std::string Zbozi_ExtCislo;
    std::string MistoUrceni;
    std::string MistoUrceni_ExtCislo;       // as read; the column gets AdjustDestination()
    std::string MistoVykladky;
    std::string DodListPoslDodavky_cislo;
    std::string Poznamka;
    std::string PoznamkaOdvolavky;          // the 518 texts of the current VDA 4905 file
    std::string MistoSkladu;
    std::string DisponentJmeno;
    std::string DisponentMail;
    std::string ConsumptionPoint;
    std::string EDIOddeteIDOdb;
    std::string EDIOddeteIDDod;
    std::string MURN;
    std::string CisloOdvolavky_Original;
    std::string ReqCode;
    int CisloOdv = 0;
    // Dates and date-times in days since 1899-12-30; 0 means none.
    double DatumOdv = 0;
    double DatumPoslDodavky = 0;
    double PlanDodaniOd = 0;
    double PlanDodaniDo = 0;
    double MnozstviPoslDodavky = 0;
    double CelkemDodano = 0;
    double Mnozstvi = 0;
    bool Jemna = false;

    // Every field back to empty or 0 except Jemna, which the run sets per file. Readers call it
    // at the start of a file so that nothing read from an earlier file reaches this file's rows.
    void ClearForNewFile();

    bool operator==(const TRadekOdvolavky&) const = default;
};

// One optional column of TabOdvolavkyImp_EXT and the value a save gives it.
struct ExtColumn {
    std::string name;    // e.g. "_VDA_StockLocation" (a fixed name of the program, never data)
    std::string value;
};

// How the extension step finds the row its columns belong to.
struct ExtensionLookup {
    // true: look the row up even when the batch inserted one (@IDTamrok is set to NULL first).
    bool alwaysLookUp = false;
    // The batch variable that the row's MistoUrceni_ExtCislo is compared with.
    std::string destinationVariable = "@MistoUrceni_ExtCislo";
};

// The extension step that ends every save batch: when dbo.TabOdvolavkyImp_EXT exists, find the
// row's ID (@IDTamrok, the batch's own insert or the first row of the same key and date), make
// sure the extension row exists and set each of the columns that the table has, in the given
// order, through a dynamic UPDATE in @m. The batch must have declared @IDTamrok INT and the
// key variables @Kontrakt_ExtCislo, @Organizace_ExtCislo, @Zbozi_ExtCislo, @CisloOdv,
// @PlanDodaniOd and the destination variable. Lines end with lineBreak.
std::string ExtensionStepSql(const std::vector<ExtColumn>& columns, const ExtensionLookup& lookup,
                             const std::string& lineBreak);

// The settings a VDA save reads.
struct VdaSaveSettings {
    bool GenerovatCisloOvolavkyHeliosem = false;
    bool GenerovatCisloOvolavkyHeliosemVDA4915 = false;
    bool NulovatZaporneMnozstvi = false;
    int UpravaExtMistaUrceni = 0;
};
VdaSaveSettings VdaSaveSettingsFrom(const RunSettings& settings);

// The message of a negative received quantity.
extern const char* const kZaporneMnozstviMessage;

// Whether SaveVdaScheduleLine saves the line at all (step 1: skipped without a word).
bool VdaScheduleLineIsSaved(const TRadekOdvolavky& radek, const VdaSaveSettings& settings);

// Step 2: negative received quantities are set to 0 with NulovatZaporneMnozstvi, else raise
// std::runtime_error with kZaporneMnozstviMessage.
void CheckReceivedQuantities(TRadekOdvolavky& radek, const VdaSaveSettings& settings);

// The save batch of one VDA schedule line (steps 3 to 6), for a line that passed steps 1 and 2.
// destination is the result of AdjustDestination.
std::string SaveVdaScheduleLineSql(const TRadekOdvolavky& radek, const VdaSaveSettings& settings,
                                   const std::string& destination);

// Where the readers' lines go.
class LineStore {
public:
    virtual ~LineStore() = default;
    // Saves the record as a VDA schedule line (with the skip and negative-quantity rules); may
    // set negative received quantities of the record to 0.
    virtual void SaveVdaScheduleLine(TRadekOdvolavky& radek) = 0;
    // Writes the record's PoznamkaOdvolavky onto the saved rows of the current call-off line.
    virtual void UpdateCallOffNote(const TRadekOdvolavky& radek) = 0;
    // Saves the record as a new DELFOR row with its extension row (the reader has applied the
    // skip rule and resolved the delivery note).
    virtual void SaveDelforLine(const TRadekOdvolavky& radek) = 0;
    // Writes the record's Poznamka onto every row of the DELFOR line (nothing without a call-off
    // number and a part number).
    virtual void UpdateLineNote(const TRadekOdvolavky& radek) = 0;
    // Saves the record as a fine call-off row of a DELJIT file of that directory (the reader has
    // applied the skip rule), then writes the call-off note onto the rows of the line.
    virtual void SaveDeljitLine(const TRadekOdvolavky& radek, DeljitDirectory directory) = 0;
    // Saves the record as a DELINS line (with its skip rule): the quantity of the row of the same
    // key and start is replaced, or a row is inserted with the goods ID (-1: none). firm: the
    // rules of the DELINS firm (delivery note through the invoice, last delivery cleared).
    virtual void SaveDelinsLine(const TRadekOdvolavky& radek, int goodsId, bool firm) = 0;
    // Saves the record as a new row of DELFOR in X12 framing with its extension row (the reader
    // has applied the skip rule); earlier rows' last deliveries are left to UpdateLastDelivery.
    virtual void SaveX12Line(const TRadekOdvolavky& radek) = 0;
    // Writes the last delivery onto every row of the current line (nothing without a call-off
    // number and a part number).
    virtual void UpdateLastDelivery(const TRadekOdvolavky& radek, const std::string& number,
                                    double quantity, double date) = 0;
};

// The program's store: the batches above on the run's connection, each sent through
// TSQL::ExecSQL (CR LF after every line; a line break inside a value stays as it is).
class SqlLineStore : public LineStore {
public:
    SqlLineStore(TSQL& sql, const RunSettings& settings, RunLog& log);
    void SaveVdaScheduleLine(TRadekOdvolavky& radek) override;
    void UpdateCallOffNote(const TRadekOdvolavky& radek) override;
    void SaveDelforLine(const TRadekOdvolavky& radek) override;
    void UpdateLineNote(const TRadekOdvolavky& radek) override;
    void SaveDeljitLine(const TRadekOdvolavky& radek, DeljitDirectory directory) override;
    void SaveDelinsLine(const TRadekOdvolavky& radek, int goodsId, bool firm) override;
    void SaveX12Line(const TRadekOdvolavky& radek) override;
    void UpdateLastDelivery(const TRadekOdvolavky& radek, const std::string& number, double quantity,
                            double date) override;

private:
    TSQL& sql_;
    const RunSettings& settings_;
    RunLog& log_;
};

}  // namespace tamrok
