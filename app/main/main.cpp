#include "app/Startup.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    dz::app::prepare(app);
    if (!dz::app::createForms()) return 1;
    Form1->show();
    const int code = QApplication::exec();
    dz::app::destroyForms();
    return code;
}
