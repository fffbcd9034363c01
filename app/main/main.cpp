/*
 * Sets up the application and its forms, shows Form1 and runs the event loop; after the loop
 * returns it backs the log up, then destroys the forms.
 */
#include "app/Startup.h"
#include "app/Unit1.h"
#include "backup/BackupRunner.h"
#include "log/Unit3.h"
#include "platform/Timing.h"

#include <QApplication>

int main(int argc, char **argv) {
    dz::timing::markProgramStart();
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);  // the pictures live in the static library
    dz::app::prepare(app);
    if (!dz::app::createForms()) return 1;
    dz::timing::reportAfterPaint(Form1, "startup", 0);
    Form1->show();
    const int code = QApplication::exec();
    // The backup's progress line is shown over Form3 only while that window is visible.
    dz::backup::backupAtEnd(Form3 && Form3->isVisible() ? Form3 : nullptr);
    dz::app::destroyForms();
    return code;
}
