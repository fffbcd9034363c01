#pragma once

#include <QImage>
#include <array>
#include <functional>

#include "controls/PlainWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace dz {
class CallSignText;
class CardFacePanel;
class CardFontDialog;
class CardPicture;
class DBImage;
}  // namespace dz

// The QSL card designs: three card faces on three pages, each showing the current QSO with the
// station's data, and beside each the commands that place and style its call sign, choose its
// background, keep the card and open the printing window. Elements not listed here are reached by
// their object names (Label10, DBText14, Shape6, ...).
class TPagesDlg : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TPagesDlg(QWidget *parent = nullptr);
    ~TPagesDlg() override;

    // The capture area of the dialog's client area, and the card capture made from it.
    static constexpr QRect kCaptureArea{10, 30, 465, 298};
    static constexpr QSize kCaptureSize{466, 295};
    // The visible card face as the dialog shows it, stretched from the capture area.
    QImage cardCapture() const;

    // The shared font dialog; running it returns true when the operator confirms. Tests put their
    // own run here.
    dz::CardFontDialog *FontDialog1;
    std::function<bool()> FontDialog1Execute;
    // Asks for a background picture and returns its file, empty when the operator cancels; starts
    // at the last chosen file (first at the bitmaps in "tlo"). Tests put their own choice here.
    std::function<QString()> OpenPictureDialog1;
    QString OpenPictureDialog1FileName = QStringLiteral("tlo/*.bmp");

    // Handlers.
    void FormActivate();
    void FormClose();
    void CancelBtnClick();
    void DBText1MouseDown(const QPoint &screen);
    void DBText1MouseMove(Qt::MouseButtons buttons, const QPoint &screen);
    void DBText20MouseDown(const QPoint &screen);
    void DBText20MouseMove(Qt::MouseButtons buttons, const QPoint &screen);
    void DBText2MouseDown(const QPoint &screen);
    void DBText2MouseMove(Qt::MouseButtons buttons, const QPoint &screen);
    void SpeedButton7Click(), SpeedButton4Click(), SpeedButton5Click(), SpeedButton8Click();      // arrows, design 1
    void SpeedButton15Click(), SpeedButton32Click(), SpeedButton31Click(), SpeedButton30Click();  // design 2
    void SpeedButton16Click(), SpeedButton13Click(), SpeedButton17Click(), SpeedButton18Click();  // design 3
    void SpeedButton6Click(), SpeedButton29Click(), SpeedButton12Click();                         // font
    void SpeedButton3Click(), SpeedButton33Click(), SpeedButton19Click();                         // background
    void SpeedButton2Click(), SpeedButton14Click(), SpeedButton21Click();                         // keep
    void SpeedButton1Click(), SpeedButton23Click(), SpeedButton24Click();                         // print

    QTabWidget *PageControl1;
    QWidget *TabSheet1;                           // "QSL1"
    QWidget *TabSheet2;                           // "QSL2"
    QWidget *TabSheet3;                           // "QSL3"
    dz::CardFacePanel *Panel3, *Panel4, *Panel5;  // the card faces
    QFrame *Panel6, *Panel7, *Panel8;             // the side panels
    QFrame *Panel1;                               // the bottom strip
    QPushButton *CancelBtn;
    dz::CardPicture *Image1, *Image3, *Image5;       // the backgrounds
    dz::CallSignText *DBText1, *DBText20, *DBText2;  // the call signs
    dz::DBImage *DBImage1;                           // design 3's photograph
    // The QSL request on each design; the main log window sets it from the QSL-received flag.
    QLabel *Label3;
    QLabel *Label20;
    QLabel *Label38;
    QLabel *Label55, *Label56, *Label57;  // "ZNAK"
    QToolButton *SpeedButton7, *SpeedButton4, *SpeedButton5, *SpeedButton8, *SpeedButton6, *SpeedButton3, *SpeedButton2,
        *SpeedButton1;
    QToolButton *SpeedButton15, *SpeedButton32, *SpeedButton31, *SpeedButton30, *SpeedButton29, *SpeedButton33,
        *SpeedButton14, *SpeedButton23;
    QToolButton *SpeedButton16, *SpeedButton13, *SpeedButton17, *SpeedButton18, *SpeedButton12, *SpeedButton19,
        *SpeedButton21, *SpeedButton24;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SidePanel;
    void buildSidePanel(int design, QWidget *page, SidePanel &out);
    void connectHandlers();
    dz::CallSignText *callSign(int design) const;
    dz::CardPicture *background(int design) const;
    dz::DBImage *holder(int design) const;
    void nudge(int design, int dx, int dy);
    void chooseFont(int design);
    void chooseBackground(int design);
    void keep();
    void print();
    void mouseDown(const QPoint &screen);
    void mouseMove(int design, Qt::MouseButtons buttons, const QPoint &screen);

    QPoint anchor_;  // the drag anchor in screen coordinates, shared by the three call signs
};

extern TPagesDlg *PagesDlg;
