#pragma once
// TfrmStitkyObaluZmeny: the dialog "Hromadná změna" that asks for the batch number ("Číslo dávky")
// to set on the marked package labels.

#include <string>

#include "framework/ui/zakladni_okna.h"

class QLineEdit;
class QPushButton;

namespace lessar {

class TfrmStitkyObaluZmeny : public plg::TfrmPlgPredek_Morvelan {
public:
    TfrmStitkyObaluZmeny(QWidget* owner, host::Helios helios);

    // Shows the dialog modally; on OK puts the typed text into Batch and returns true.
    static bool go(std::string& Batch, host::Helios aHelios);

    QLineEdit* Edit1() const { return edit1_; }
    QPushButton* Ok() const { return ok_; }
    QPushButton* Storno() const { return storno_; }

private:
    QLineEdit* edit1_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* storno_ = nullptr;
};

}  // namespace lessar
