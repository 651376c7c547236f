#pragma once
// The one QApplication of the window tests (offscreen), created on first use, and a top-level
// window that really holds the focus, so focus-in and focus-out events arrive as in use.

#include <QApplication>
#include <QWidget>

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

}  // namespace plg::testqt
