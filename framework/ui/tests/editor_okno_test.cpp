// The framework's standard editor window: what its preparation hands to a descendant, when it
// reports unsaved changes (a table over the dataset's states), and a small editor window shown
// modally by the generic Edit, whose OK stamps Zmenil and DatZmeny only when something changed.

#include "framework/ui/editor_okno.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "framework/core/tests/action_test_support.h"
#include "framework/ui/tests/qt_app.h"

namespace {

using namespace akce_test;
using platform::Variant;

// The small editor of the tests: the name in a line edit, and OK, which saves.
class EditorNazvu : public TfrmPlgEditor {
public:
    // Records whether the base constructor has already prepared the window: the dataset, action
    // module and host it returns are the ones passed in, Pripraveno is set, and no flag in
    // Priznaky is set.
    EditorNazvu(TplgQuery& d, TplgAkcePrehledu& m, const host::Helios& h) : TfrmPlgEditor(d, m, h) {
        // The preparation is done before this constructor builds the controls.
        pripravenoPredOvladaci = &DataSource() == &d && &Akce() == &m && Helios().get() == h.get() && Pripraveno;
        // A single set flag in Priznaky makes the record false.
        for (bool p : Priznaky) pripravenoPredOvladaci = pripravenoPredOvladaci && !p;
        eNazev = new QLineEdit(this);
        eNazev->setText(QString::fromStdString(d.FieldByName("Nazev").Text()));
        // Each keystroke writes the text into the Nazev field, so the dataset is modified before
        // OK is pressed.
        connect(eNazev, &QLineEdit::textChanged, this,
                [this](const QString& t) { DataSource().FieldByName("Nazev").SetText(t.toStdString()); });
        bOK = new QPushButton("OK", this);
        // OK posts the dataset first, then accepts, which ends the modal loop that the generic
        // Edit started.
        connect(bOK, &QPushButton::clicked, this, [this] {
            DataSource().Post();
            accept();
        });
    }
    // Static, so the test can read it after ActionEdit has freed the window; each case resets it
    // to false before showing the editor.
    static inline bool pripravenoPredOvladaci = false;
    QLineEdit* eNazev = nullptr;
    QPushButton* bOK = nullptr;
};

class StandardniEditor : public AkceTest {
protected:
    // The Qt application must exist before the action fixture sets up. The current ID 15 is the
    // row that the generic Edit opens.
    void SetUp() override {
        testqt::aplikace();
        AkceTest::SetUp();
        hd->setAktualniID(Variant(15));
    }
};

// The table shows that the window's own Zmeneno flag counts only while the dataset inserts or
// edits. Inserting with a typed value counts unless the value is cleared again or the modified
// mark is reset. Editing counts only for a field with ZmenaOznacena while the dataset is still
// modified.
TEST_F(StandardniEditor, UnsavedChangesFollowTheDatasetStateTheChangeTestAndTheWindowsFlag) {
    ModulZkousky modul(hd.get(), bZkouska, nullptr);
    // A stored row, then edited.
    const auto oprava = [](TplgQuery& d) {
        d.Insert();
        d.FieldByName("Kod").SetValue(Variant("A1"));
        d.Post();
        // A row is posted before Edit, so the dataset edits a stored row rather than a new one.
        d.Edit();
    };
    struct Pripad {
        const char* jak;
        std::function<void(TplgQuery&)> priprav;
        bool zmenenoOknem;
        bool zmeny;
    };
    const Pripad pripady[] = {
        {"closed dataset, window flag set", [](TplgQuery&) {}, true, false},
        {"browsing, window flag set", [](TplgQuery& d) { d.Open(); }, true, false},
        {"inserting, nothing typed", [](TplgQuery& d) { d.Insert(); }, false, false},
        {"inserting, a value typed",
         [](TplgQuery& d) {
             d.Insert();
             d.FieldByName("Pocet").SetValue(Variant(0));
         },
         false, true},
        {"inserting, a value typed and cleared again",
         [](TplgQuery& d) {
             d.Insert();
             d.FieldByName("Kod").SetValue(Variant("X"));
             d.FieldByName("Kod").Clear();
         },
         false, false},
        {"inserting, a value not marked modified",
         [](TplgQuery& d) {
             d.Insert();
             d.FieldByName("Kod").SetValue(Variant("X"));
             d.SetModified(false);
         },
         false, false},
        {"inserting, window flag set", [](TplgQuery& d) { d.Insert(); }, true, true},
        {"editing, a value changed without the change mark",
         [&](TplgQuery& d) {
             oprava(d);
             d.FieldByName("Pocet").SetValue(Variant(5));
         },
         false, false},
        {"editing, a field with the change mark",
         [&](TplgQuery& d) {
             oprava(d);
             d.FieldByName("Pocet").SetValue(Variant(5));
             d.FieldByName("Pocet").ZmenaOznacena = true;
         },
         false, true},
        {"editing, the change mark but not modified",
         [&](TplgQuery& d) {
             oprava(d);
             d.FieldByName("Pocet").ZmenaOznacena = true;
             d.SetModified(false);
         },
         false, false},
        {"editing, window flag set", [&](TplgQuery& d) { oprava(d); }, true, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jak);
        // Each case gets a fresh two-field dataset, prepared before the window is built over it.
        TplgQuery d;
        d.PridejPole("Kod", TplgTypPole::WideString, 10);
        d.PridejPole("Pocet", TplgTypPole::Integer);
        p.priprav(d);
        TfrmPlgEditor okno(d, modul, hd.get());
        okno.Zmeneno = p.zmenenoOknem;
        // Every case still counts as the standard editor; only EditorMaZmeny varies.
        EXPECT_TRUE(okno.JeStandardniEditor());
        EXPECT_EQ(okno.EditorMaZmeny(), p.zmeny);
    }
}

TEST_F(StandardniEditor, SavingStampsTheChangeOnlyWhenTheEditorHasChanges) {
    // The query is matched against what the generic Edit sends for row 15; its answer fills the
    // editor with the stored name "Starý".
    const char* select = "SELECT ID,Kod,Nazev,Pocet,Cena,Stav,Autor,Zmenil,DatZmeny,BlokovaniEditoru FROM ExtZkouska WHERE ID=";
    struct Pripad {
        const char* jak;
        const char* nazev;  // typed into the editor; nullptr: nothing typed
        bool zmenenoOknem;
        std::string ulozeni;
    };
    // The expected last batch clears BlokovaniEditoru in every case. Nazev appears only when
    // typed, and Zmenil and DatZmeny appear when either the name was typed or Zmeneno was set.
    const Pripad pripady[] = {
        {"nothing changed", nullptr, false,
         "UPDATE ExtZkouska SET \rBlokovaniEditoru=NULL\rWHERE ID=15\rSELECT 15"},
        {"the name typed", "Nový", false,
         "UPDATE ExtZkouska SET \rNazev='Nový',\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\r"
         "WHERE ID=15\rSELECT 15"},
        {"a change of the window's own", nullptr, true,
         "UPDATE ExtZkouska SET \rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\rWHERE ID=15\r"
         "SELECT 15"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.jak);
        db::ScriptedConnection d;
        auto h = host::HostDouble::create(d);
        h->setJmenoPrehledu("hvw_ExtZkouska").setCisloUzivatele(7).setAktualniID(Variant(15));
        d.on(select).returns({"ID", "Kod", "Nazev", "Pocet", "Cena", "Stav", "Autor", "Zmenil", "DatZmeny",
                              "BlokovaniEditoru"},
                             {{Variant(15), Variant("A1"), Variant("Starý"), Variant(3), Variant(2.5), Variant(1),
                               Variant("novak"), Variant::null(), Variant::null(), Variant::null()}});
        // The query carrying the BlokovaniEditoru IS NULL test answers with one row, N = 1.
        d.on("AND BlokovaniEditoru IS NULL").returns({"N"}, {{Variant(1)}});
        // The update answers with ID 15, which matches the closing SELECT 15 of each expected
        // batch.
        d.on("UPDATE ExtZkouska SET \r").returns({"ID"}, {{Variant(15)}});
        EditorNazvu::pripravenoPredOvladaci = false;
        bool ukazano = false;
        // The zero-delay timer runs inside the modal loop that ActionEdit starts, so the editor is
        // the active modal widget. If it is not an EditorNazvu, ukazano stays false and the check
        // after ActionEdit fails.
        QTimer::singleShot(0, [&] {
            auto* okno = dynamic_cast<EditorNazvu*>(QApplication::activeModalWidget());
            if (!okno) return;
            ukazano = true;
            EXPECT_EQ(okno->eNazev->text().toStdString(), "Starý");
            if (p.nazev) okno->eNazev->setText(QString::fromUtf8(p.nazev));
            // Zmeneno is set after the typing and before OK, so the save sees both.
            okno->Zmeneno = p.zmenenoOknem;
            okno->bOK->click();
        });
        ModulZkousky modul(h.get(), bZkouska, TridaEditoru<EditorNazvu>("TfrmEditorNazvu"));
        modul.ActionEdit();
        EXPECT_TRUE(ukazano);
        EXPECT_TRUE(EditorNazvu::pripravenoPredOvladaci);
        // The last batch sent is the save that OK triggered.
        EXPECT_EQ(d.batches().back(), p.ulozeni);
        EXPECT_EQ(modul.PlgEditor(), nullptr);  // freed after showing
    }
}

}  // namespace
