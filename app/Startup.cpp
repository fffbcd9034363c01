#include "app/Startup.h"

#include "about/Unit7.h"
#include "about/Unit8.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "callbook/Unit11.h"
#include "controls/Messages.h"
#include "controls/Window.h"
#include "data/EngineError.h"
#include "log/Unit3.h"
#include "platform/Fonts.h"
#include "print/Unit5.h"
#include "qsl/Unit12.h"
#include "qsl/Unit9.h"
#include "station/Unit4.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <functional>

namespace dz::app {

namespace {

QStringList created;

// Each window's global, in creation order, so that destruction can run the other way.
struct WindowEntry {
    const char *name;
    std::function<void()> create;
    std::function<void()> destroy;
};

template <typename T>
WindowEntry entry(const char *name, T *&global) {
    return {name, [&global] { global = new T; }, [&global] {
                delete global;
                global = nullptr;
            }};
}

const std::vector<WindowEntry> &windowTable() {
    static const std::vector<WindowEntry> all = {
        entry("Form1", Form1),   entry("Form2", Form2),       entry("Form3", Form3),   entry("Form4", Form4),
        entry("Form5", Form5),   entry("Form7", Form7),       entry("Form8", Form8),   entry("PagesDlg", PagesDlg),
        entry("Form12", Form12), entry("Form1Call", Form1Call),
    };
    return all;
}

// Windows made before the station data window show its record; link them once it exists.
void linkForms() {
    Form1->linkStation(Form4->DataSource1);
    Form2->linkStation(Form4->DataSource1);
    Form3->linkStation(Form4->DataSource1);
}

}  // namespace

QPalette silverPalette() {
    // Built from the button face, so bevels, shadows and the dark blue highlight follow from it:
    // the windows left in the system's colours then match the silver ones.
    QPalette p(QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    return p;
}

void installLook(QApplication &app) {
    fonts::installSubstitutes();
    app.setFont(fonts::windowFont());
    app.setPalette(silverPalette());
}

void nameApplication(QApplication &app) {
    // The task bar and desktop show this name; no display name, or Qt would append it to every
    // window's caption.
    app.setApplicationName(QStringLiteral("Dazudadu"));
    app.setDesktopFileName(QStringLiteral("dazudadu"));
    app.setWindowIcon(icon("station"));
}

void prepare(QApplication &app) {
    nameApplication(app);
    app.setQuitOnLastWindowClosed(false);  // only closing the start screen ends the program
    // Dates and times follow the system's formats; a system with no locale set gets Polish ones.
    if (QLocale::system().language() == QLocale::C) QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    installLook(app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase"}) {
        auto *t = new QTranslator(&app);
        if (t->load(QLocale(QLocale::Polish, QLocale::Poland), QString::fromLatin1(catalogue), QStringLiteral("_"), dir))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

bool createForms() {
    created.clear();
    try {
        for (const WindowEntry &s : windowTable()) {
            s.create();
            created << QString::fromLatin1(s.name);
        }
        linkForms();
        return true;
    } catch (const EngineError &e) {
        const QString text = errorBoxText(e.message());
        std::fprintf(stderr, "Dazudadu: %s\n", text.toLocal8Bit().constData());
        messages().error(nullptr, text);
        destroyForms();
        return false;
    }
}

void destroyForms() {
    const auto &all = windowTable();
    for (auto it = all.rbegin(); it != all.rend(); ++it) it->destroy();
}

const QStringList &creationOrder() { return created; }

}  // namespace dz::app
