#include <QApplication>
#include <QLocale>

#include "platform/Fonts.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// One application object for every test; windows need it, the engine's conversions use its locale.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    dz::fonts::installSubstitutes();  // as the program does, so layouts measure alike
    QTemporaryDir settings;           // settings files never land beside the test program
    dz::setProgramSettingsFolder(settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
