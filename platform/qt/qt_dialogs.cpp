#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <map>

namespace platform {

namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& q) { return q.toUtf8().toStdString(); }

QMessageBox::ButtonRole roleOf(int modalResult) {
    switch (modalResult) {
    case mr::Ok: return QMessageBox::AcceptRole;
    case mr::Yes: return QMessageBox::YesRole;
    case mr::No: return QMessageBox::NoRole;
    case mr::Cancel:
    case mr::Abort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// "Description (*.a *.b)": the form from which Qt takes the patterns.
QString filterText(const FileFilter& f) {
    QString patterns = q(f.mask);
    patterns.replace(';', ' ');
    QString description = q(f.description).trimmed();
    if (description.endsWith("(" + patterns + ")")) return description;
    return description + " (" + patterns + ")";
}

}  // namespace

QWidget* QtDialogs::dialogParent() const {
    return parent_ ? parent_ : QApplication::activeWindow();
}

int QtDialogs::message(const MessageRequest& request) {
    QMessageBox box(dialogParent());
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(q(request.caption));
    box.setText(q(request.text));
    std::vector<MessageButton> buttons = request.buttons;
    if (buttons.empty()) buttons.push_back({"OK", mr::Ok});
    std::map<QAbstractButton*, int> results;
    QPushButton* cancel = nullptr;
    QPushButton* no = nullptr;
    QPushButton* last = nullptr;
    const int defaultResult = request.defaultAnswer();
    for (const MessageButton& b : buttons) {
        QPushButton* button = box.addButton(q(b.caption), roleOf(b.modalResult));
        results[button] = b.modalResult;
        if (b.modalResult == defaultResult && !box.defaultButton()) box.setDefaultButton(button);
        if (b.modalResult == mr::Cancel && !cancel) cancel = button;
        if (b.modalResult == mr::No && !no) no = button;
        last = button;
    }
    QPushButton* escape = cancel ? cancel : no ? no : buttons.size() == 1 ? last : nullptr;
    if (escape) box.setEscapeButton(escape);
    box.exec();
    auto it = results.find(box.clickedButton());
    if (it == results.end()) return mr::Cancel;
    return it->second;
}

std::optional<std::string> QtDialogs::saveFileName(const std::string& caption, const std::string& folder,
                                                   const std::string& defaultName,
                                                   const std::vector<FileFilter>& filters, int& filterIndex,
                                                   const std::string& defaultSuffix) {
    QFileDialog dialog(dialogParent(), q(caption), q(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(q(defaultSuffix));
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList names;
    for (const FileFilter& f : filters) names << filterText(f);
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        if (filterIndex >= 1 && filterIndex <= names.size()) dialog.selectNameFilter(names[filterIndex - 1]);
    }
    if (!defaultName.empty()) dialog.selectFile(q(defaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    if (!names.isEmpty()) {
        qsizetype chosen = names.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0) filterIndex = static_cast<int>(chosen) + 1;
    }
    return s(dialog.selectedFiles().first());
}

std::optional<std::string> QtDialogs::chooseFolder(const std::string& caption, const std::string& startFolder) {
    QString chosen = QFileDialog::getExistingDirectory(dialogParent(), q(caption), q(startFolder));
    if (chosen.isEmpty()) return std::nullopt;
    return s(chosen);
}

void QtDialogs::openFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(q(path)));
}

bool installQtDialogs() {
    static QtDialogs instance;
    Dialogs* previous = setDialogs(nullptr);
    if (previous) {
        setDialogs(previous);
        return previous == &instance;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    setDialogs(&instance);
    return true;
}

}  // namespace platform
