#pragma once
// TForm3: the small "Násobek množství" dialog that asks for a quantity. The importer creates it
// at start-up as the application's main window and never shows it.

#include <QDialog>

class QDoubleSpinBox;

namespace tamrok {

class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr);
    // Shows the dialog modally: the entered quantity on "Ok", else 0.
    static double go();

    QDoubleSpinBox* cMnozstvi() const { return cMnozstvi_; }

private:
    QDoubleSpinBox* cMnozstvi_ = nullptr;
};

}  // namespace tamrok
