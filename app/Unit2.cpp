#include "app/Unit2.h"

#include "controls/Guard.h"
#include "controls/Window.h"
#include "log/Unit3.h"

#include <QPushButton>

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Dazudadu amatorskiej radiostacji"));
    dz::setFixedClient(this, 593, 423);
    dz::setSilver(this);

    SpeedButton1 = new QPushButton(QStringLiteral("&Dalej"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(488, 384, 73, 22);
    connect(SpeedButton1, &QPushButton::clicked, this, dz::handler(this, &TForm2::SpeedButton1Click));
}

void TForm2::SpeedButton1Click() {
    close();
    Form3->show();
}

void TForm2::showEvent(QShowEvent *event) {
    dz::centreOnScreen(this);
    QWidget::showEvent(event);
}
