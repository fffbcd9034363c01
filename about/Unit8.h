#pragma once

#include "controls/PlainWindow.h"

class QFrame;
class QLabel;
class QPushButton;

namespace dz {
class AnimatedPicture;
}

// About the program: its name and version, an animated drawing and the computer's memory.
class TForm8 : public dz::FixedDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);

    void FormCreate();
    void SpeedButton1Click();
    // Puts the memory figures beside their captions, inside their frame, however long they are.
    void placeFigures();

    QFrame *Bevel1, *Bevel2, *Bevel3;
    QLabel *Label1;  // the program's name
    QLabel *Label2;  // "Wersja 0.44"
    QLabel *Label3;  // the author
    QPushButton *SpeedButton1;  // "Zamknij"
    dz::AnimatedPicture *RxGIFAnimator1;
    QLabel *Label8, *Label6;  // "Pamięć dostępna:" and the total physical memory
    QLabel *Label9, *Label7;  // "Zasoby systemowe:" and the memory load
};

extern TForm8 *Form8;
