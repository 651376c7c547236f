// The packaging dialog "Obal" over a scripted host and database, offscreen: the three flows the
// hot key chooses with their batches as exact text, the proposed defaults of a packaging item,
// and the label-series dialog.

#include "dispatch/packaging/obal_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "db/scripted_connection.h"
#include "dispatch/packaging/kontext_obalu.h"
#include "framework/binding/lokalni_pole.h"
#include "framework/core/hglob.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/tests/qt_app.h"
#include "host/host_double.h"

namespace lessar {
namespace {

using platform::Variant;

// Runs the steps in the modal dialog once it is open.
template <class Dialog>
void vOkne(std::function<void(Dialog&)> kroky)
{
    // singleShot(0) queues the steps until the event loop runs, which happens inside the modal
    // dialog's own loop once go() has opened it. That is why vOkne must be called before go(). The
    // ASSERT only returns from this lambda.
    QTimer::singleShot(0, [kroky] {
        // The cast checks that the top modal widget really is the dialog type the steps expect.
        auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        kroky(*d);
    });
}

// The shared start of the insert batch. The new row's position is one past the line's current
// maximum; ISNULL turns the empty case into 0, so the first row gets 1.
const char* const kInsertHlava =
    "INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, "
    "MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(poradi),0)+1, ";

// Each test gets a fresh scripted database, a host double over it, and a Helios wrapper. SetUp
// changes process-wide state (locale, HGlob, current movement ID, external action) that TearDown
// resets so later tests start clean.
class ObalDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        plg::testqt::aplikace();
        // The user's locale writes numbers with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        // Resetting HGlob makes the global settings be read again through the TabHGlob rule below
        // rather than kept from an earlier test.
        plg::HGlob().Reset();
        db.on("FROM TabHGlob").returns({"DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi", "ZarovnaniRegCislaZbozi"},
                                       {{std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}}});
        // The catalogue records the bindings show.
        db.on("FROM TabKmenZbozi WHERE ID=5").returns({"SkupZbo", "RegCis", "Nazev1"}, {{"800", "PAL-1", "Paleta"}});
        db.on("FROM TabKmenZbozi WHERE ID=6").returns({"SkupZbo", "RegCis", "Nazev1"}, {{"800", "KRT-2", "Karton"}});
        db.on("FROM TabVyrCS WHERE ID=9").returns({"Nazev1"}, {{"S-9"}});
        // The current goods-movement line. Every expected query and batch below names 70.
        NastavAktualniIDPohybyZbozi(70);
        // Action 12 is the ID the hot key query in hotKey() asks for.
        hd->setIDExterniAkce(12);
    }
    void TearDown() override
    {
        // Resets the current line to 0, the value that makes go() do nothing, as the first test
        // shows.
        NastavAktualniIDPohybyZbozi(0);
        QLocale::setDefault(QLocale::c());
        plg::HGlob().Reset();
    }

    // Returns the rule so a test can chain thenNoMore() onto it.
    db::ScriptedConnection::Rule& hotKey(Variant key)
    {
        return db.on("SELECT Hotkey FROM TabExtKom WHERE ID=12 ").returns({"Hotkey"}, {{key}});
    }
    // The prescription of the packaging item on the line's goods.
    void predpis(int idObalu, std::vector<Variant> radek)
    {
        // An empty row gives an empty result, which is the "no prescription" case; otherwise the
        // result holds that single row.
        std::vector<std::vector<Variant>> radky;
        if (!radek.empty())
            radky.push_back(std::move(radek));
        db.on("WHERE PZ.ID=70 AND o.IDObal=" + std::to_string(idObalu))
            .returns({"NuloveMnozstvi", "Mnozstvi", "Stohovatelnost", "_EdiOznaceniObalu"}, radky);
    }
    // Keeps the host calls of the given operations in call order, as text.
    std::vector<std::string> volani(std::initializer_list<const char*> operace) const
    {
        std::vector<std::string> r;
        for (const host::HostCall& c : hd->calls())
            for (const char* o : operace)
                if (c.operation == o)
                    r.push_back(c.toString());
        return r;
    }
    // The calls that change data or move the browse.
    std::vector<std::string> zapisy() const { return volani({"ProvedSQL", "ObnovPrehled", "NajdiZaznam"}); }

    db::ScriptedConnection db;
    // db is declared before hd and helios, so it already exists when they are built from it.
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{hd.get()};
};

TEST_F(ObalDialogTest, WithoutLineHotKeyOrKnownKeyNothingHappens)
{
    // With no current line, go() returns before making any host call.
    NastavAktualniIDPohybyZbozi(0);  // the browse opened straight from the host menu
    TfrEvObaluForm::go(helios);
    EXPECT_TRUE(hd->calls().empty());

    NastavAktualniIDPohybyZbozi(70);
    // A null hot key and key 114 each select none of the three flows, so nothing is written and no
    // question is asked.
    hotKey(Variant::null()).thenNoMore();
    TfrEvObaluForm::go(helios);
    hotKey(Variant(std::int32_t{114}));
    TfrEvObaluForm::go(helios);
    EXPECT_TRUE(zapisy().empty());
    EXPECT_EQ(hd->count("DotazAnoNe"), 0u);
    EXPECT_TRUE(db.unmatched().empty());
}

TEST_F(ObalDialogTest, DeleteRemovesMarkedRowsOrTheCurrentOneAfterOneQuestion)
{
    // With hot key 46 the dialog takes the delete flow this test checks.
    hotKey(Variant(std::int32_t{46}));
    const struct {
        const char* co;
        Variant aktualni;
        const char* oznacene;
        std::vector<bool> odpovedi;
        std::vector<std::string> zapisy;
    } cases[] = {
        {"three marked", Variant(std::int32_t{4}), "3, 5,7", {true},
         {"ProvedSQL(DELETE ExtTabObalyPZ WHERE ID IN (3,5,7))", "ObnovPrehled(-1)"}},
        {"none marked", Variant(std::int32_t{4}), "", {true},
         {"ProvedSQL(DELETE ExtTabObalyPZ WHERE ID IN (4))", "ObnovPrehled(-1)"}},
        {"answered no", Variant(std::int32_t{4}), "3", {false}, {}},
        {"no current row", Variant::null(), "3", {}, {}},
    };
    // "3, 5,7" is written as IN (3,5,7). With nothing marked, the current row 4 is deleted.
    // Answering no writes nothing. With no current row, no question is asked at all.
    for (const auto& c : cases) {
        // Clearing the log makes each case's counts see only its own calls.
        hd->clearLog();
        hd->setAktualniID(c.aktualni).setOznaceneID(c.oznacene);
        for (bool a : c.odpovedi)
            hd->answerDotazAnoNe(a);
        TfrEvObaluForm::go(helios);
        EXPECT_EQ(zapisy(), c.zapisy) << c.co;
        EXPECT_EQ(hd->count("DotazAnoNe"), c.odpovedi.size()) << c.co;
        if (!c.odpovedi.empty())
            EXPECT_EQ(volani({"DotazAnoNe"}).front(), "DotazAnoNe(Vymazat označené záznamy ?, False)") << c.co;
    }

    // A marked ID that is no integer never reaches the statement.
    hd->clearLog();
    // A marked list holding non-integer text makes go() throw before any ProvedSQL is sent.
    hd->setAktualniID(Variant(std::int32_t{4})).setOznaceneID("3) OR (1=1");
    hd->answerDotazAnoNe(true);
    EXPECT_ANY_THROW(TfrEvObaluForm::go(helios));
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
}

TEST_F(ObalDialogTest, NewRowIsInsertedAtTheNextPositionAndTheBrowseStandsOnIt)
{
    hotKey(Variant(std::int32_t{113}));
    // The prescription for item 5 is: zero-quantity flag 0, quantity in package 12, stackability
    // 3, label indicator "S".
    predpis(5, {Variant(std::int32_t{0}), Variant(12.0), Variant(std::int32_t{3}), Variant("S")});
    // The identity query returns 42, which the browse then moves to.
    db.on("SELECT SCOPE_IDENTITY()").returns({""}, {{Variant(42.0)}}).thenNoMore();
    vOkne<TfrEvObaluForm>([](TfrEvObaluForm& d) {
        EXPECT_EQ(d.windowTitle(), "Obal");
        EXPECT_TRUE(d.fieldIDObalu()->isNull());
        EXPECT_EQ(d.cMnozstvi()->text(), "1");
        d.fieldIDObalu()->SetAsInteger(5);  // chosen in the catalogue
        EXPECT_EQ(d.cRegCis()->text(), "PAL-1");
        EXPECT_EQ(d.cMnozstviVObalu()->text(), "12");  // the prescription's proposal
        EXPECT_EQ(d.cLessar_71513_label_indicator()->currentText(), "S");
        d.fieldIDVyrCS()->SetAsInteger(9);
        // Under the Czech locale the comma is the decimal separator. The batch shows the count
        // written as 3, while the quantity in package keeps its 2.5.
        d.cMnozstvi()->setText("3,9");
        d.cMnozstviVObalu()->setText("2,5");
        d.cLessar_71513_label_indicator()->setCurrentText("O'");  // not an item: stays "S"
        // Index 2 is the item written as N'M' in the batch below.
        d.cLessar_71513_label_indicator()->setCurrentIndex(2);
        d.OK()->click();
    });
    TfrEvObaluForm::go(helios);
    // The insert is sent through OtevriSQL in one batch with SELECT SCOPE_IDENTITY(), separated by
    // \r, so its result yields the new row's ID.
    const std::vector<std::string> dotazy = hd->firstArguments("OtevriSQL");
    EXPECT_EQ(dotazy.back(), std::string(kInsertHlava) +
                                 "70, 5, 9, 3, N'M', 2.5, 3 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=70\r"
                                 "SELECT SCOPE_IDENTITY() ");
    // A new row refreshes the whole browse (-1) and moves it to row 42.
    EXPECT_EQ(zapisy(), (std::vector<std::string>{"ObnovPrehled(-1)", "NajdiZaznam(ID, 42)"}));

    // Without a batch, with no indicator; no new ID: the browse stays as it is.
    hd->clearLog();
    // A null identity means no refresh and no find, so zapisy() stays empty.
    db.on("SELECT SCOPE_IDENTITY()").returns({""}, {{Variant::null()}});
    predpis(6, {});  // no prescription: the proposals stay
    vOkne<TfrEvObaluForm>([](TfrEvObaluForm& d) {
        d.fieldIDObalu()->SetAsInteger(6);
        EXPECT_EQ(d.cMnozstviVObalu()->text(), "1");
        d.OK()->click();
    });
    TfrEvObaluForm::go(helios);
    // No batch gives NULL and no indicator gives N''. The count 1 and both proposals of 1 stay.
    EXPECT_EQ(hd->firstArguments("OtevriSQL").back(),
              std::string(kInsertHlava) + "70, 6, NULL, 1, N'', 1, 1 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=70\r"
                                          "SELECT SCOPE_IDENTITY() ");
    EXPECT_TRUE(zapisy().empty());
    // Google Test builds the streamed message only on failure, so front() is never called on an
    // empty list.
    EXPECT_TRUE(db.unmatched().empty()) << db.unmatched().front();
}

// OK with no packaging item shows the "data not filled in" information and keeps the dialog open.
// Storno then closes it without writing.
TEST_F(ObalDialogTest, OkWithoutPackagingItemKeepsTheDialogOpen)
{
    hotKey(Variant(std::int32_t{113}));
    vOkne<TfrEvObaluForm>([this](TfrEvObaluForm& d) {
        d.OK()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{"Údaje nejsou vyplněny"});
        d.Storno()->click();
    });
    TfrEvObaluForm::go(helios);
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
    // No insert reached the host as a query either.
    EXPECT_EQ(hd->firstArguments("OtevriSQL").back().find("INSERT"), std::string::npos);
}

TEST_F(ObalDialogTest, EditWritesTheIndicatorToItsColumn)
{
    hotKey(Variant(std::int32_t{13}));
    hd->setAktualniID(Variant(std::int32_t{31}));
    // The exact read of the row. The indicator and stackability are replaced by '' and 0 when
    // null.
    const char* const cteni =
        "SELECT IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator=isnull(Lessar_715_13_LabelIndicator,''), "
        "MnozstviVObalu, Stohovatelnost=ISNULL(Stohovatelnost,0) FROM ExtTabObalyPZ WHERE ID=31 ";
    db.on(cteni).returns({"IDObalu", "IDVyrCS", "Mnozstvi", "Lessar_715_13_LabelIndicator", "MnozstviVObalu",
                          "Stohovatelnost"},
                         {{Variant(std::int32_t{5}), Variant::null(), Variant(std::int32_t{4}), Variant("X"),
                           Variant(2.5), Variant(std::int32_t{0})}})
        .thenNoMore();
    // Filling the item proposes its prescription; the row's own values then take over.
    predpis(5, {Variant(std::int32_t{0}), Variant(12.0), Variant(std::int32_t{3}), Variant("S")});
    vOkne<TfrEvObaluForm>([](TfrEvObaluForm& d) {
        EXPECT_EQ(d.IDRec, 31);
        EXPECT_EQ(d.cNazev1()->text(), "Paleta");
        EXPECT_TRUE(d.fieldIDVyrCS()->isNull());
        EXPECT_EQ(d.cMnozstvi()->text(), "4");
        EXPECT_EQ(d.cLessar_71513_label_indicator()->currentIndex(), -1);  // "X" is no item
        EXPECT_EQ(d.cMnozstviVObalu()->text(), "2,5");
        EXPECT_EQ(d.cStohovatelnost()->text(), "0");
        d.OK()->click();
    });
    TfrEvObaluForm::go(helios);
    // An edit refreshes only the current row (0), unlike insert and delete (-1). DatZmeny and
    // Zmenil are set by the server.
    EXPECT_EQ(zapisy(), (std::vector<std::string>{
                            "ProvedSQL(UPDATE ExtTabObalyPZ SET IDObalu=5, IDVyrCS=NULL, Mnozstvi=4, DatZmeny=GETDATE(), "
                            "Zmenil=suser_sname(),Lessar_715_13_LabelIndicator=N'', MnozstviVObalu=2.5 ,Stohovatelnost=0 "
                            "WHERE ID=31)",
                            "ObnovPrehled(0)"}));

    // A batch and an indicator of the list; cancelled: nothing is written.
    hd->clearLog();
    // With batch 9 the batch name comes from the TabVyrCS rule in SetUp. "G" is a list item, so it
    // is selected.
    db.on(cteni).returns({"IDObalu", "IDVyrCS", "Mnozstvi", "Lessar_715_13_LabelIndicator", "MnozstviVObalu",
                          "Stohovatelnost"},
                         {{Variant(std::int32_t{5}), Variant(std::int32_t{9}), Variant(std::int32_t{1}), Variant("G"),
                           Variant(0.125), Variant(std::int32_t{2})}});
    vOkne<TfrEvObaluForm>([](TfrEvObaluForm& d) {
        EXPECT_EQ(d.cSarze()->text(), "S-9");
        EXPECT_EQ(d.cLessar_71513_label_indicator()->currentText(), "G");
        d.Storno()->click();
    });
    TfrEvObaluForm::go(helios);
    EXPECT_TRUE(zapisy().empty());
    EXPECT_TRUE(db.unmatched().empty()) << db.unmatched().front();
}

// Entries that are no finite number or too large for a double, typed into the three calculator
// edits: the batch gets the edits' last valid values or their maxima, never "NAN", "INF" or a
// cast of either.
struct ZadaniMimoCisla {
    QString typed;
    const char* mnozstvi;
    const char* vObalu;
    const char* stohovatelnost;
};
// Each non-finite spelling expects the edits' last valid values as given. "1e400" and 400 nines
// overflow a double and expect the maxima: 999999999 for the first two and 99999999999 for
// stackability. "-1e400" expects the minimum 0 for all three.
std::vector<ZadaniMimoCisla> zadaniMimoCisla(const char* mnozstvi, const char* vObalu, const char* stohovatelnost)
{
    std::vector<ZadaniMimoCisla> r;
    for (const char* t : {"nan", "NaN", "NAN", "-nan", "inf", "-inf", "INF"})
        r.push_back({QString::fromLatin1(t), mnozstvi, vObalu, stohovatelnost});
    r.push_back({QStringLiteral("1e400"), "999999999", "999999999", "99999999999"});
    r.push_back({QString(400, QLatin1Char('9')), "999999999", "999999999", "99999999999"});
    r.push_back({QStringLiteral("-1e400"), "0", "0", "0"});
    return r;
}

// Types the same text into all three calculator edits and presses OK.
void napisDoKalkulacek(TfrEvObaluForm& d, const QString& text)
{
    // The first two are left for the next one, the last is left when OK takes the focus.
    for (plg::TRxCalcEditHe* e : {d.cMnozstvi(), d.cMnozstviVObalu(), d.cStohovatelnost()}) {
        plg::testqt::zaostri(e);
        e->setText(text);
    }
    d.OK()->click();
}

// Besides the exact match, no batch may contain a non-finite spelling or the smallest 64- or
// 32-bit integer, which is what a NaN or infinity converted to an integer yields on common
// platforms.
void zadnaNeciselnaHodnota(const std::vector<std::string>& davky)
{
    for (const std::string& b : davky)
        for (const char* x : {"NAN", "INF", "nan", "inf", "-9223372036854775808", "-2147483648"})
            EXPECT_EQ(b.find(x), std::string::npos) << b;
}

TEST_F(ObalDialogTest, EditedRowGetsOnlyFiniteValuesWithinTheLimits)
{
    hotKey(Variant(std::int32_t{13}));
    hd->setAktualniID(Variant(std::int32_t{31}));
    // The row's 4, 2.5 and 3 are the last valid values the cases expect.
    db.on("FROM ExtTabObalyPZ WHERE ID=31 ")
        .returns({"IDObalu", "IDVyrCS", "Mnozstvi", "Lessar_715_13_LabelIndicator", "MnozstviVObalu", "Stohovatelnost"},
                 {{Variant(std::int32_t{5}), Variant::null(), Variant(std::int32_t{4}), Variant(""), Variant(2.5),
                   Variant(std::int32_t{3})}});
    // The prescription query for item 5 needs a rule. It returns no row, so the row's values are
    // not replaced.
    predpis(5, {});
    for (const ZadaniMimoCisla& c : zadaniMimoCisla("4", "2.5", "3")) {
        SCOPED_TRACE(c.typed.toStdString());
        hd->clearLog();
        // Capturing by reference works because go() runs the dialog to its end before the loop
        // moves on.
        vOkne<TfrEvObaluForm>([&](TfrEvObaluForm& d) { napisDoKalkulacek(d, c.typed); });
        TfrEvObaluForm::go(helios);
        const std::vector<std::string> davky = hd->firstArguments("ProvedSQL");
        EXPECT_EQ(davky, std::vector<std::string>{
                             std::string("UPDATE ExtTabObalyPZ SET IDObalu=5, IDVyrCS=NULL, Mnozstvi=") + c.mnozstvi +
                             ", DatZmeny=GETDATE(), Zmenil=suser_sname(),Lessar_715_13_LabelIndicator=N'', MnozstviVObalu=" +
                             c.vObalu + " ,Stohovatelnost=" + c.stohovatelnost + " WHERE ID=31"});
        zadnaNeciselnaHodnota(davky);
    }
    EXPECT_TRUE(db.unmatched().empty()) << db.unmatched().front();
}

TEST_F(ObalDialogTest, NewRowGetsOnlyFiniteValuesWithinTheLimits)
{
    hotKey(Variant(std::int32_t{113}));
    predpis(5, {Variant(std::int32_t{0}), Variant(12.0), Variant(std::int32_t{3}), Variant("S")});
    // The identity rule is not limited by thenNoMore, so it serves every iteration.
    db.on("SELECT SCOPE_IDENTITY()").returns({""}, {{Variant(42.0)}});
    // The last valid values: the count's initial 1 and the prescription's 12 and 3.
    for (const ZadaniMimoCisla& c : zadaniMimoCisla("1", "12", "3")) {
        SCOPED_TRACE(c.typed.toStdString());
        hd->clearLog();
        vOkne<TfrEvObaluForm>([&](TfrEvObaluForm& d) {
            d.fieldIDObalu()->SetAsInteger(5);
            napisDoKalkulacek(d, c.typed);
        });
        TfrEvObaluForm::go(helios);
        const std::vector<std::string> dotazy = hd->firstArguments("OtevriSQL");
        EXPECT_EQ(dotazy.back(), std::string(kInsertHlava) + "70, 5, NULL, " + c.mnozstvi + ", N'S', " + c.vObalu + ", " +
                                     c.stohovatelnost + " FROM ExtTabObalyPZ WHERE IDPohybyZbozi=70\r"
                                     "SELECT SCOPE_IDENTITY() ");
        zadnaNeciselnaHodnota(dotazy);
    }
    EXPECT_TRUE(db.unmatched().empty()) << db.unmatched().front();
}

// Without a current row no query touches ExtTabObalyPZ. If row 31 is missing, its empty result
// ends the flow with no writes.
TEST_F(ObalDialogTest, EditOfAMissingRowOrWithoutCurrentRowEndsSilently)
{
    hotKey(Variant(std::int32_t{13}));
    TfrEvObaluForm::go(helios);  // no current row
    for (const std::string& dotaz : hd->firstArguments("OtevriSQL"))
        EXPECT_EQ(dotaz.find("ExtTabObalyPZ"), std::string::npos) << dotaz;
    hd->setAktualniID(Variant(std::int32_t{31}));
    db.on("FROM ExtTabObalyPZ WHERE ID=31").returns({"IDObalu"}, {});
    TfrEvObaluForm::go(helios);
    EXPECT_TRUE(zapisy().empty());
    EXPECT_TRUE(db.unmatched().empty());
}

TEST_F(ObalDialogTest, PackagingItemProposesItsPrescription)
{
    const struct {
        const char* co;
        std::vector<Variant> radek;
        const char* mnozstvi;
        const char* stohovatelnost;
        const char* oznaceni;
    } cases[] = {
        {"prescribed", {Variant(std::int32_t{0}), Variant(2.5), Variant(std::int32_t{3}), Variant("M")}, "2,5", "3", "M"},
        {"zero quantity asked for", {Variant(std::int32_t{1}), Variant(5.0), Variant(std::int32_t{0}), Variant("")}, "0", "0", ""},
        {"quantity of 0.005", {Variant(std::int32_t{0}), Variant(0.005), Variant(std::int32_t{1}), Variant("A")}, "0", "1", "A"},
        {"unknown indicator", {Variant(std::int32_t{0}), Variant(1.0), Variant(std::int32_t{1}), Variant("Q")}, "1", "1", ""},
        {"no prescription", {}, "7", "7", "G"},
    };
    // Each case uses its own item ID (101 to 105), so the prescription rules never match another
    // case.
    int id = 100;
    for (const auto& c : cases) {
        ++id;
        predpis(id, c.radek);
        TfrEvObaluForm d(nullptr, helios);
        d.IDHlava = 70;
        d.cMnozstviVObalu()->setText("7");
        d.cStohovatelnost()->setText("7");
        // Index 1 is "G", the value the "no prescription" case keeps.
        d.cLessar_71513_label_indicator()->setCurrentIndex(1);
        // Setting the item fires the prescription lookup. Traces: NuloveMnozstvi 1 forces the
        // quantity to 0 despite 5.0; 0.005 is shown as "0"; the unknown "Q" empties the combo; no
        // row leaves 7, 7 and "G".
        d.fieldIDObalu()->SetAsInteger(id);
        EXPECT_EQ(d.cMnozstviVObalu()->text(), c.mnozstvi) << c.co;
        EXPECT_EQ(d.cStohovatelnost()->text(), c.stohovatelnost) << c.co;
        EXPECT_EQ(d.cLessar_71513_label_indicator()->currentText(), c.oznaceni) << c.co;
    }
    EXPECT_TRUE(db.unmatched().empty());
}

TEST_F(ObalDialogTest, LabelSeriesDialogReturnsTheValuesOnlyOnGenerate)
{
    int cislo = 17, mnozstvi = 4;
    vOkne<TformGenerovaniStitku>([](TformGenerovaniStitku& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Generování řady štítků"));
        EXPECT_EQ(d.cPoradoveCislo()->text(), "17");
        EXPECT_EQ(d.cMnozstvi()->text(), "4");
        d.cPoradoveCislo()->setText("99");
        d.Storno()->click();
    });
    // Storno returns false and leaves both in-out values untouched, although 99 was typed.
    EXPECT_FALSE(TformGenerovaniStitku::go(helios, cislo, mnozstvi));
    EXPECT_EQ(cislo, 17);
    EXPECT_EQ(mnozstvi, 4);

    // What was typed last is kept within 1 to 999999999 when the button takes the focus.
    vOkne<TformGenerovaniStitku>([](TformGenerovaniStitku& d) {
        d.cPoradoveCislo()->setText("250");
        plg::testqt::zaostri(d.cMnozstvi());
        d.cMnozstvi()->setText("0");
        d.Generuj()->click();
    });
    EXPECT_TRUE(TformGenerovaniStitku::go(helios, cislo, mnozstvi));
    EXPECT_EQ(cislo, 250);
    // 250 is kept, and the count's "0" is raised to its minimum 1.
    EXPECT_EQ(mnozstvi, 1);

    // An emptied or unreadable first number never comes back as 0 or below: a cleared edit
    // holds its minimum 1, an unreadable one the number it held before.
    const struct { const char* typed; int cislo; } pripady[] = {
        {"", 1}, {"   ", 1}, {"abc", 17}, {"-", 17}, {"-3", 1},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.typed);
        // Both values are reset before each case because a successful go() overwrites them.
        cislo = 17;
        mnozstvi = 4;
        vOkne<TformGenerovaniStitku>([&](TformGenerovaniStitku& d) {
            plg::testqt::zaostri(d.cPoradoveCislo());
            d.cPoradoveCislo()->setText(QString::fromUtf8(c.typed));
            d.Generuj()->click();
        });
        EXPECT_TRUE(TformGenerovaniStitku::go(helios, cislo, mnozstvi));
        EXPECT_EQ(cislo, c.cislo);
        EXPECT_EQ(mnozstvi, 4);
    }

    // No finite number in either edit: both keep what they held; too large for a double: the
    // maximum; each read while typing (Enter) and after leaving (the button takes the focus).
    const struct { QString typed; int cislo, mnozstvi; } mimo[] = {
        {QStringLiteral("nan"), 17, 4},  {QStringLiteral("NaN"), 17, 4},  {QStringLiteral("NAN"), 17, 4},
        {QStringLiteral("-nan"), 17, 4}, {QStringLiteral("inf"), 17, 4},  {QStringLiteral("-inf"), 17, 4},
        {QStringLiteral("1e400"), 999999999, 999999999},
        {QString(400, QLatin1Char('9')), 999999999, 999999999},
        {QStringLiteral("-1e400"), 1, 1},
    };
    // Each case is run twice: once confirmed by Generuj, once by Return sent to the count edit
    // while it still has focus.
    for (bool enter : {false, true})
        for (const auto& c : mimo) {
            SCOPED_TRACE(testing::Message() << (enter ? "Enter " : "Generuj ") << c.typed.toStdString());
            cislo = 17;
            mnozstvi = 4;
            vOkne<TformGenerovaniStitku>([&](TformGenerovaniStitku& d) {
                plg::testqt::zaostri(d.cPoradoveCislo());
                d.cPoradoveCislo()->setText(c.typed);
                plg::testqt::zaostri(d.cMnozstvi());
                d.cMnozstvi()->setText(c.typed);
                if (enter) {
                    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    // sendEvent delivers the key press synchronously to the count edit, which has
                    // focus.
                    QApplication::sendEvent(d.cMnozstvi(), &e);
                } else {
                    d.Generuj()->click();
                }
            });
            EXPECT_TRUE(TformGenerovaniStitku::go(helios, cislo, mnozstvi));
            EXPECT_EQ(cislo, c.cislo);
            EXPECT_EQ(mnozstvi, c.mnozstvi);
        }
}

}  // namespace
}  // namespace lessar
