/*
 * Two dialogs of the packaging browse. TfrEvObaluForm edits one packaging row of the line held in
 * the packaging context. Its static go reads the hot key of the running command and either deletes
 * the marked rows, inserts a new row or updates the current one, opening the dialog for the last
 * two. The dialog binds its combo boxes when first shown, filtered by the line, and choosing a
 * packaging loads that packaging's proposed quantity, stackability and indicator.
 * TformGenerovaniStitku asks for the first number and count of a label series and writes them back
 * only on acceptance.
 */
#include "dispatch/packaging/obal_dialog.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dispatch/packaging/kontext_obalu.h"
#include "framework/binding/lokalni_pole.h"
#include "framework/binding/napoj.h"
#include "framework/core/akce_prehledu.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/ui/ovladace_he.h"

namespace lessar {

using platform::Variant;

namespace {

// These are compared with TabExtKom.Hotkey of the command that ran go; any other value does
// nothing.
constexpr int kHotKeyNovy = 113;
constexpr int kHotKeyOprava = 13;
constexpr int kHotKeyZrus = 46;

Qt::WindowFlags okno()
{
    // Single border with the system menu and the minimize icon.
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
}

// A numeric edit with the given display format and range, showing 1 at first; the minimum is 0
// unless given, and the label dialog passes 1.
plg::TRxCalcEditHe* kalkulacka(QWidget* parent, const char* format, double maximum, double minimum = 0)
{
    auto* c = new plg::TRxCalcEditHe(parent);
    c->DisplayFormat = format;
    c->MinValue = minimum;
    c->MaxValue = maximum;
    c->setValue(1);
    return c;
}

// Makes the edit the label's buddy, so the label belongs to its edit.
QLabel* popisek(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setBuddy(buddy);
    return l;
}

// A number of the edit cut to its whole part, as SQL text.
std::string CeleCislo(const plg::TRxCalcEditHe* edit)
{
    // Truncates toward zero before converting: 12.9 gives "12" and -3.5 gives "-3".
    return std::to_string(static_cast<std::int64_t>(std::trunc(edit->Value())));
}

}  // namespace

// ---- TfrEvObaluForm ------------------------------------------------------------------------

TfrEvObaluForm::TfrEvObaluForm(QWidget* owner, host::Helios helios)
    : TfrmPlgPredek_Morvelan(owner, std::move(helios))
{
    setWindowTitle(QStringLiteral("Obal"));
    setWindowFlags(okno());

    auto* skupina = new QGroupBox(QStringLiteral("Obal"), this);
    cSkupZbo_ = new plg::TComboEditHE(skupina);
    cRegCis_ = new plg::TComboEditHE(skupina);
    cNazev1_ = new plg::TComboEditHE(skupina);
    // Stackability accepts 0 up to 99999999999 and is stored as a whole number by CeleCislo.
    cStohovatelnost_ = kalkulacka(skupina, "0", 99999999999.0);
    cStohovatelnost_->setToolTip(QString::fromUtf8("0 pro vynechání ve zprávě VDA 4938 VW"));
    auto* mrizkaObalu = new QGridLayout(skupina);
    mrizkaObalu->addWidget(popisek("Skup. zboží", cSkupZbo_, skupina), 0, 0);
    mrizkaObalu->addWidget(cSkupZbo_, 0, 1);
    mrizkaObalu->addWidget(popisek("Reg. číslo", cRegCis_, skupina), 1, 0);
    mrizkaObalu->addWidget(cRegCis_, 1, 1);
    mrizkaObalu->addWidget(popisek("Název 1", cNazev1_, skupina), 2, 0);
    mrizkaObalu->addWidget(cNazev1_, 2, 1);
    mrizkaObalu->addWidget(popisek("Stohovatelnost", cStohovatelnost_, skupina), 3, 0);
    mrizkaObalu->addWidget(cStohovatelnost_, 3, 1);

    cSarze_ = new plg::TComboEditHE(this);
    // The quantity has an empty display format; the quantity per package shows up to six decimals
    // and is stored with a "." separator.
    cMnozstvi_ = kalkulacka(this, "", 999999999.0);
    // The first item is empty, so a row whose indicator is an empty string selects it through
    // findText.
    cLessar_71513_label_indicator_ = new QComboBox(this);
    cLessar_71513_label_indicator_->addItems({QString(), QStringLiteral("G"), QStringLiteral("M"),
                                              QStringLiteral("S"), QStringLiteral("A")});
    cMnozstviVObalu_ = kalkulacka(this, "0.######", 999999999.0);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    storno_ = new QPushButton(QStringLiteral("Storno"), this);
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { stiskOK(); });
    // OK goes through stiskOK, which can refuse; Storno only closes.
    PripojStorno(storno_);

    auto* mrizka = new QGridLayout;
    mrizka->addWidget(popisek("Šarže", cSarze_, this), 0, 0);
    mrizka->addWidget(cSarze_, 0, 1);
    mrizka->addWidget(popisek("Množství", cMnozstvi_, this), 1, 0);
    mrizka->addWidget(cMnozstvi_, 1, 1);
    mrizka->addWidget(popisek("Označení obalu", cLessar_71513_label_indicator_, this), 2, 0);
    mrizka->addWidget(cLessar_71513_label_indicator_, 2, 1);
    mrizka->addWidget(popisek("Množství v obalu", cMnozstviVObalu_, this), 3, 0);
    mrizka->addWidget(cMnozstviVObalu_, 3, 1);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(ok_);
    tlacitka->addWidget(storno_);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->addWidget(skupina);
    hlavni->addLayout(mrizka);
    hlavni->addLayout(tlacitka);
    hlavni->setSizeConstraint(QLayout::SetFixedSize);  // single border: no resizing

    // The values are freed with their bindings; until then the dialog holds them.
    vlastniIDObalu_ = std::make_unique<plg::TLocalField>(Variant::null(), true, [this] { NactiVychoziHodnotyObalu(); });
    vlastniIDVyrCS_ = std::make_unique<plg::TLocalField>(Variant::null(), true);
    // These raw pointers stay valid after the ownership moves to the bindings, and go, stiskOK and
    // the default loading use them.
    fieldIDObalu_ = vlastniIDObalu_.get();
    fieldIDVyrCS_ = vlastniIDVyrCS_.get();
}

TfrEvObaluForm::~TfrEvObaluForm()
{
    napojovatko.reset();  // the bindings free the values they took over
}

void TfrEvObaluForm::showEvent(QShowEvent* e)
{
    // Binding happens on show rather than in the constructor, because go sets IDHlava after
    // construction and the filters need it.
    NapojOvladace();
    TfrmPlgPredek_Morvelan::showEvent(e);
}

void TfrEvObaluForm::NapojOvladace()
{
    // Showing the dialog again must not bind a second time.
    if (napojeno_)
        return;
    napojeno_ = true;
    const std::string radek = std::to_string(IDHlava);

    plg::TNapojeni obal;
    obal.browse = 2;
    // Offers only the packagings defined for the stock item of the line's stock card.
    obal.whereSys =
        "TabKmenZbozi.ID IN (SELECT O.IDObal FROM TabPohybyZbozi PZ INNER JOIN TabStavSkladu SS ON "
        "(SS.ID=PZ.IDZboSklad) INNER JOIN TabObaly O ON (O.IDZbozi=SS.IDKmenZbozi) WHERE PZ.ID=" + radek + ")";
    obal.combos = {cSkupZbo_, cRegCis_, cNazev1_};
    obal.fieldID = fieldIDObalu_;
    obal.ZobrazVarianty = plg::TJakZobrazitVarianty::jzvNe;
    napojovatko->napoj_KmenZboziFr(obal);
    // Ownership is released only after napoj_KmenZboziFr has returned; if it throws, the
    // unique_ptr still frees the field.
    vlastniIDObalu_.release();  // now the binding's

    plg::TNapojeni sarze;
    sarze.browse = 75;
    // Offers only the batches booked on the line's document item; the batch is optional.
    sarze.whereSys = "TabVyrCS.ID IN (SELECT CP.IDVyrCis FROM TabVyrCP CP WHERE CP.IDPolozkaDokladu=" + radek + ")";
    sarze.combos = {cSarze_, nullptr, nullptr};
    sarze.fieldID = fieldIDVyrCS_;
    napojovatko->napoj_VyrCSFr(sarze);
    vlastniIDVyrCS_.release();
}

// Finds the chosen packaging among the packagings of the line's stock item; with no such row the
// current values stay. The proposed quantity is 0 when NuloveMnozstvi is 1. Otherwise it is the
// prescribed one when above 0.01: 24 gives 24, 0.005 gives 0.
void TfrEvObaluForm::NactiVychoziHodnotyObalu()
{
    // The rule of the proposed quantity is applied here rather than in the query, where no
    // test could see it.
    const host::HeQuery q = Helios.OtevriSQL(
        "SELECT NuloveMnozstvi=ISNULL(CONVERT(INT,OE._Export_Lessar_nulove_mnozstvi),0), Mnozstvi=ISNULL(o.Mnozstvi,0), "
        "Stohovatelnost=ISNULL(kze._Lessar_Stohovatelnost,0), _EdiOznaceniObalu=ISNULL(kze._EdiOznaceniObalu,'') "
        "FROM TabPohybyZbozi PZ INNER JOIN TabStavSkladu SS ON (SS.ID=PZ.IDZboSklad) "
        "INNER JOIN TabObaly O ON (O.IDZbozi=SS.IDKmenZbozi) "
        "LEFT OUTER JOIN TabObaly_EXT OE ON (OE.ID=O.ID) "
        "LEFT OUTER JOIN TabKmenZbozi_EXT kze ON (kze.ID=o.IDObal) "
        "WHERE PZ.ID=" + std::to_string(IDHlava) + " AND o.IDObal=" + std::to_string(fieldIDObalu_->GetAsInteger()));
    if (q.JeKonec())
        return;
    const double predepsano = q.HodnotaPodleJmena("Mnozstvi").toDouble();
    const double mnozstvi =
        q.HodnotaPodleJmena("NuloveMnozstvi").toInt() == 1 ? 0.0 : (predepsano > 0.01 ? predepsano : 0.0);
    cMnozstviVObalu_->setValue(mnozstvi);
    cStohovatelnost_->setValue(q.HodnotaPodleJmena("Stohovatelnost").toDouble());
    // An indicator that is not among the items leaves none selected.
    cLessar_71513_label_indicator_->setCurrentIndex(cLessar_71513_label_indicator_->findText(
        QString::fromStdString(q.HodnotaPodleJmena("_EdiOznaceniObalu").toString())));
}

void TfrEvObaluForm::stiskOK()
{
    // Validace runs first; then a packaging is required, while the batch may stay empty.
    if (!Validace(ok_))
        return;
    if (fieldIDObalu_->isNull()) {
        Helios.ZobrazInformaci("Údaje nejsou vyplněny");
        return;
    }
    accept();
}

void TfrEvObaluForm::go(const host::Helios& Helios)
{
    // A value of 0 or less means the browse was not opened for a line, and no command acts.
    const int idHlava = AktualniIDPohybyZbozi();
    if (idHlava <= 0)
        return;  // only in a packaging browse opened for a line
    TfrEvObaluForm form(nullptr, Helios);
    form.IDHlava = idHlava;

    // The command's hot key chooses the operation; with no row or an empty value nothing happens.
    const host::HeQuery prikaz =
        Helios.OtevriSQL("SELECT Hotkey FROM TabExtKom WHERE ID=" + std::to_string(Helios.VratIDExterniAkce()) + " ");
    if (prikaz.JeKonec() || prikaz.HodnotaPodleIndexu(0).isNullOrEmpty())
        return;
    const int hotKey = prikaz.HodnotaPodleIndexu(0).toInt();
    const std::string radek = std::to_string(form.IDHlava);
    // "." as decimal separator whatever the user's locale.
    const auto desetinne = [](const plg::TRxCalcEditHe* edit) { return plg::FloatNaTextTecka(edit->Value()); };
    // An unchosen batch is written as NULL.
    const auto sarze = [&form] {
        return form.fieldIDVyrCS_->isNull() ? std::string("NULL") : std::to_string(form.fieldIDVyrCS_->GetAsInteger());
    };
    // The selected indicator goes through plg::SqlNText; the empty item is passed on as it is.
    const auto oznaceni = [&form] {
        return plg::SqlNText(form.cLessar_71513_label_indicator_->currentText().toStdString());
    };

    switch (hotKey) {
    // Deleting needs a current row and the user's yes, and never opens the dialog.
    case kHotKeyZrus: {
        const std::optional<std::int64_t> aktualni = plg::IDZHostitele(Helios.VratAktualniID());
        if (!aktualni)
            return;
        if (!Helios.DotazAnoNe("Vymazat označené záznamy ?", false))
            return;
        std::vector<std::int64_t> ids = plg::IDZSeznamu(Helios.VratOznaceneID());
        // Without marked rows only the current row is deleted. The IDs join into a list such as
        // "5,7,9".
        if (ids.empty())
            ids.push_back(*aktualni);
        std::string seznam;
        for (std::int64_t id : ids)
            seznam += (seznam.empty() ? "" : ",") + std::to_string(id);
        Helios.ProvedSQL("DELETE ExtTabObalyPZ WHERE ID IN (" + seznam + ")");
        Helios.ObnovPrehled(-1);
        return;
    }
    case kHotKeyNovy: {
        if (form.exec() != QDialog::Accepted)
            return;
        // The new Poradi is one above the line's highest. The aggregate without GROUP BY yields
        // one row even for a line with no rows yet, so the first row gets 1, and rows 1, 2, 5 give
        // 6. SCOPE_IDENTITY returns the new ID so the browse can move to it after the refresh.
        const host::HeQuery novy = Helios.OtevriSQL(
            "INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, "
            "MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(poradi),0)+1, " + radek + ", " +
            std::to_string(form.fieldIDObalu_->GetAsInteger()) + ", " + sarze() + ", " + CeleCislo(form.cMnozstvi_) +
            ", " + oznaceni() + ", " + desetinne(form.cMnozstviVObalu_) + ", " + CeleCislo(form.cStohovatelnost_) +
            " FROM ExtTabObalyPZ WHERE IDPohybyZbozi=" + radek + "\rSELECT SCOPE_IDENTITY() ");
        const std::optional<std::int64_t> id =
            novy.JeKonec() ? std::nullopt : plg::IDZHostitele(novy.HodnotaPodleIndexu(0));
        // Without a returned ID the browse is neither refreshed nor moved.
        if (!id)
            return;
        Helios.ObnovPrehled(-1);
        Helios.NajdiZaznam("ID", Variant(*id));
        return;
    }
    case kHotKeyOprava: {
        const std::optional<std::int64_t> aktualni = plg::IDZHostitele(Helios.VratAktualniID());
        if (!aktualni)
            return;
        // The row ID is narrowed to int here.
        form.IDRec = static_cast<int>(*aktualni);
        const host::HeQuery q = Helios.OtevriSQL(
            "SELECT IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator=isnull(Lessar_715_13_LabelIndicator,''), "
            "MnozstviVObalu, Stohovatelnost=ISNULL(Stohovatelnost,0) FROM ExtTabObalyPZ WHERE ID=" +
            std::to_string(form.IDRec) + " ");
        // Returns without opening the dialog when there is no row or it has no packaging.
        if (q.JeKonec() || q.HodnotaPodleIndexu(0).isNullOrEmpty())
            return;  // the row no longer exists
        form.fieldIDObalu_->SetAsVariant(q.HodnotaPodleIndexu(0));
        // A null batch clears the field instead of setting it.
        if (q.HodnotaPodleIndexu(1).isNullOrEmpty())
            form.fieldIDVyrCS_->clear(false);
        else
            form.fieldIDVyrCS_->SetAsVariant(q.HodnotaPodleIndexu(1));
        form.cMnozstvi_->setValue(q.HodnotaPodleIndexu(2).toDouble());
        // A stored indicator that is not among the items gives index -1, leaving none selected.
        form.cLessar_71513_label_indicator_->setCurrentIndex(
            form.cLessar_71513_label_indicator_->findText(QString::fromStdString(q.HodnotaPodleIndexu(3).toString())));
        form.cMnozstviVObalu_->setValue(q.HodnotaPodleIndexu(4).toDouble());
        form.cStohovatelnost_->setValue(q.HodnotaPodleIndexu(5).toDouble());
        if (form.exec() != QDialog::Accepted)
            return;
        // The indicator goes to its own column (it once stood after "Zmenil=" without a name).
        Helios.ProvedSQL("UPDATE ExtTabObalyPZ SET IDObalu=" + std::to_string(form.fieldIDObalu_->GetAsInteger()) +
                         ", IDVyrCS=" + sarze() + ", Mnozstvi=" + CeleCislo(form.cMnozstvi_) +
                         ", DatZmeny=GETDATE(), Zmenil=suser_sname(),Lessar_715_13_LabelIndicator=" + oznaceni() +
                         ", MnozstviVObalu=" + desetinne(form.cMnozstviVObalu_) +
                         " ,Stohovatelnost=" + CeleCislo(form.cStohovatelnost_) +
                         " WHERE ID=" + std::to_string(form.IDRec));
        Helios.ObnovPrehled(0);
        return;
    }
    default:
        return;
    }
}

// ---- TformGenerovaniStitku -----------------------------------------------------------------

TformGenerovaniStitku::TformGenerovaniStitku(QWidget* owner, host::Helios helios)
    : TfrmPlgPredek_Morvelan(owner, std::move(helios))
{
    setWindowTitle(QString::fromUtf8("Generování řady štítků"));
    setWindowFlags(okno());
    // Both values range from 1 to 999999999, the range of label numbers.
    cPoradoveCislo_ = kalkulacka(this, "0", 999999999.0, 1);
    cMnozstvi_ = kalkulacka(this, "0", 999999999.0, 1);
    generuj_ = new QPushButton(QStringLiteral("Generuj"), this);
    generuj_->setDefault(true);
    storno_ = new QPushButton(QStringLiteral("Storno"), this);
    // "Generuj" checks nothing further (the dialog has no bindings to validate).
    PripojOK(generuj_);
    PripojStorno(storno_);

    auto* mrizka = new QGridLayout;
    mrizka->addWidget(popisek("První číslo v řadě", cPoradoveCislo_, this), 0, 0);
    mrizka->addWidget(cPoradoveCislo_, 0, 1);
    mrizka->addWidget(popisek("Množství", cMnozstvi_, this), 1, 0);
    mrizka->addWidget(cMnozstvi_, 1, 1);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(generuj_);
    tlacitka->addWidget(storno_);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->addLayout(mrizka);
    hlavni->addLayout(tlacitka);
    hlavni->setSizeConstraint(QLayout::SetFixedSize);
}

// The caller's values are proposed. On acceptance they are overwritten with the edits' values cut
// to int (12.7 gives 12); on cancel they are left unchanged.
bool TformGenerovaniStitku::go(const host::Helios& Helios, int& PoradoveCislo, int& Mnozstvi)
{
    TformGenerovaniStitku form(nullptr, Helios);
    form.cPoradoveCislo_->setValue(PoradoveCislo);
    form.cMnozstvi_->setValue(Mnozstvi);
    if (form.exec() != QDialog::Accepted)
        return false;
    PoradoveCislo = static_cast<int>(form.cPoradoveCislo_->Value());
    Mnozstvi = static_cast<int>(form.cMnozstvi_->Value());
    return true;
}

}  // namespace lessar
