#pragma once
// The one QApplication of the window tests (offscreen), created on first use, and a top-level
// window that really holds the focus, so focus-in and focus-out events arrive as in use.

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace plg::testqt {

inline QApplication& aplikace()
{
    static int argc = 1;
    static char name[] = "framework_ui_tests";
    static char* argv[] = {name, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Shows the window and makes it the active one.
inline void aktivuj(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::processEvents();
}

// Moves the focus to the control the way the user does (a Tab-like reason).
inline void zaostri(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// With HELIOS_SNIMKY naming a folder, saves the picture there under the given file name, for a
// look by eye (nothing compares it); true when saved.
inline bool snimek(const QPixmap& obraz, const char* jmeno)
{
    const char* slozka = std::getenv("HELIOS_SNIMKY");
    if (!slozka || !*slozka) return false;
    std::filesystem::create_directories(slozka);
    return obraz.save(QString::fromStdString((std::filesystem::path(slozka) / jmeno).string()), "PNG");
}
inline bool snimek(QWidget& okno, const char* jmeno) { return snimek(okno.grab(), jmeno); }

// A picture is wanted (HELIOS_SNIMKY is set).
inline bool snimkyZapnuty()
{
    const char* slozka = std::getenv("HELIOS_SNIMKY");
    return slozka && *slozka;
}

}  // namespace plg::testqt
