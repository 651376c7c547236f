/*
 * Builds the modal dialog "Hromadná změna", which has one labelled text field and the buttons Ok
 * and Storno. The static go runs the dialog on the stack and copies the typed text out only when
 * the dialog was accepted.
 */
#include "dispatch/packaging/stitky_obalu_zmeny.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lessar {

TfrmStitkyObaluZmeny::TfrmStitkyObaluZmeny(QWidget* owner, host::Helios helios)
    : plg::TfrmPlgPredek_Morvelan(owner, std::move(helios)) {
    setWindowTitle(QString::fromUtf8("Hromadná změna"));
    // Single border, the system menu's close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* popis = new QLabel(QString::fromUtf8("Číslo dávky"), this);
    edit1_ = new QLineEdit(this);
    // Ties the label to the field, so keyboard focus given through the label goes to the field.
    popis->setBuddy(edit1_);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    // As the default button, Ok is pressed by Enter while the field has focus.
    ok_->setDefault(true);
    storno_ = new QPushButton(QStringLiteral("Storno"), this);
    PripojOK(ok_);
    PripojStorno(storno_);

    auto* radek = new QHBoxLayout;
    radek->addWidget(popis);
    radek->addWidget(edit1_, 1);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(ok_);
    tlacitka->addWidget(storno_);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->addLayout(radek);
    hlavni->addLayout(tlacitka);
    // The dialog takes its layout's size hint and cannot be resized; the minimum width of the
    // field below therefore sets the dialog's width.
    hlavni->setSizeConstraint(QLayout::SetFixedSize);
    edit1_->setMinimumWidth(220);
}

bool TfrmStitkyObaluZmeny::go(std::string& Batch, host::Helios aHelios) {
    // There is no owner window, and the dialog is destroyed when go returns.
    TfrmStitkyObaluZmeny dialog(nullptr, std::move(aHelios));
    // Any result other than Accepted leaves Batch as the caller passed it.
    if (dialog.exec() != QDialog::Accepted) return false;
    // QString::toStdString gives UTF-8, so accented letters reach the SQL literal as UTF-8 bytes.
    Batch = dialog.edit1_->text().toStdString();
    return true;
}

}  // namespace lessar
