/*
 * Builds a fixed-size modal dialog with one spin box for a quantity and Ok/Storno buttons. The
 * static go() runs a fresh instance and turns its outcome into a number.
 */
#include "importer/quantity_dialog.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace tamrok {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Násobek množství"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* label = new QLabel(QStringLiteral("Množství:"), this);
    cMnozstvi_ = new QDoubleSpinBox(this);
    cMnozstvi_->setDecimals(6);
    // The range covers every finite double, negatives included, so the box rejects no magnitude;
    // six decimals set the precision shown and accepted.
    cMnozstvi_->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    cMnozstvi_->setValue(1);
    label->setBuddy(cMnozstvi_);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    ok->setDefault(true);  // Enter confirms ("Potvrď"), Esc cancels ("Zruš")
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(cMnozstvi_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(storno);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    // The size is fixed to the size hint only after both layouts are attached, so the dialog keeps
    // exactly the size its content needs.
    setFixedSize(sizeHint());
}

double TForm3::go() {
    TForm3 f;
    // Storno, Esc and closing the window all give 0.0, so a caller cannot tell a cancel from an
    // entered 0.
    return f.exec() == QDialog::Accepted ? f.cMnozstvi()->value() : 0.0;
}

}  // namespace tamrok
