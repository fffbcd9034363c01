#include "qsl/Unit9.h"

#include <QLabel>
#include <QTabWidget>

TPagesDlg *PagesDlg = nullptr;

namespace {
QLabel *label(QWidget *page, const char *name, QPoint at) {
    auto *l = new QLabel(QStringLiteral("PSE"), page);
    l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    return l;
}
}  // namespace

TPagesDlg::TPagesDlg(QWidget *parent)
    : dz::FixedDialog(QStringLiteral("PagesDlg"), QStringLiteral("Karty QSL"), 583, 373, parent) {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 567, 357);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("QSL1"));
    PageControl1->addTab(TabSheet2, QStringLiteral("QSL2"));
    PageControl1->addTab(TabSheet3, QStringLiteral("QSL3"));
    Label3 = label(TabSheet1, "Label3", {40, 240});
    Label20 = label(TabSheet2, "Label20", {40, 72});
    Label38 = label(TabSheet3, "Label38", {40, 240});
}
