#include "app/Startup.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);  // the pictures live in the static library
    dz::app::prepare(app);
    if (!dz::app::createForms()) return 1;
    Form1->show();
    const int code = QApplication::exec();
    dz::app::destroyForms();
    return code;
}
