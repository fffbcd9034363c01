/*
 * Builds one of three QSL card faces as child widgets. Each design function returns a flat list of
 * elements: captions, fields bound to the log or station source, lines, a rounded frame, a grid
 * picture, the call sign and a photo. buildCardFace turns each element into a widget on a new
 * panel, above a transparent background picture. The design index, 0 to 2, picks the panel name,
 * background name, element list and built-in call-sign settings together.
 */
#include "qsl/CardDesigns.h"

#include <QLabel>
#include <vector>

#include "controls/DBImage.h"
#include "controls/DBText.h"
#include "controls/Window.h"
#include "platform/Fonts.h"
#include "qsl/CardFace.h"
#include "qsl/CardPicture.h"

namespace dz {

namespace {

// Text is a fixed caption and Station and Log are fields bound to one of the two sources. Line and
// Round become CardShape, Grid a grid picture, Sign the call sign and Photo the station's image.
enum class Kind { Text, Station, Log, Line, Round, Grid, Sign, Photo };

// Bit flags combined with |: Bold picks a bold font, Opaque fills a white background, and Red and
// Black each set the text colour.
enum Style : int { Plain = 0, Bold = 1, Opaque = 2, Red = 4, Black = 8 };

// One element of a face: a caption or a bound field, its box (a text's box fits its caption) and
// for texts the pixel height of the font.
struct Element {
    Kind kind;
    const char *name;
    // The caption for Text, the field name for bound fields, Sign and Photo, and nullptr for
    // shapes.
    const char *what;
    QRect box;
    int style = Plain;
    // station() and log() never set this, so every bound field also gets an 11-pixel font through
    // styleText.
    int pixels = 11;
};

Element text(const char *name, const char *caption, QPoint at, int style = Plain, int pixels = 11) {
    return {Kind::Text, name, caption, QRect(at, QSize()), style, pixels};
}
Element station(const char *name, const char *field, QRect box, int style = Plain) {
    return {Kind::Station, name, field, box, style};
}
Element log(const char *name, const char *field, QRect box, int style = Plain) {
    return {Kind::Log, name, field, box, style};
}
Element shape(Kind kind, const char *name, QRect box) {
    return {kind, name, nullptr, box};
}

// The QSO table's six column captions and six values: names, lefts, the values' widths.
void qsoTable(std::vector<Element> &out, const char *const captionNames[6], const int captionLefts[6], int captionTop,
              const char *const valueNames[6], const int valueLefts[6], int valueTop, int dateWidth, int opaque) {
    static const char *const captions[6] = {"QSO", "DATE", "UTC", "MHz", "RST", "MODE"};
    static const char *const fields[6] = {"Znak_stacji", "Data", "Czas GMT", "QRG MHz", "Raport odb", "Typ emisji"};
    // Values are 17 pixels high; only the date column's width changes: 59 in the first two
    // designs, 58 in the third.
    const int widths[6] = {69, dateWidth, 49, 41, 33, 33};
    for (int i = 0; i < 6; ++i)
        out.push_back(text(captionNames[i], captions[i], {captionLefts[i], captionTop}, Bold | opaque));
    // Column 0 (field Znak_stacji) is the only bold value; with opaque = Opaque, i = 3 gives Plain
    // | Opaque = 2 and i = 5 gives 0.
    for (int i = 0; i < 6; ++i) {
        // The mode is the one value drawn transparent even where the others are opaque.
        const int style = (i == 0 ? Bold : Plain) | (i == 5 ? 0 : opaque);
        out.push_back(log(valueNames[i], fields[i], {valueLefts[i], valueTop, widths[i], 17}, style));
    }
}

// Frames the QSO table in a rounded box with five vertical dividers and a horizontal line under
// the captions; only this design passes Opaque to the table.
std::vector<Element> design1() {
    std::vector<Element> e = {
        text("Label10", "POLAND", {206, 8}, Bold, 16),    text("Label8", "QTH lok.", {16, 12}),
        station("DBText12", "QTH_lok", {62, 12, 73, 17}), text("Label9", "ZONE", {396, 12}),
        station("DBText3", "Strefa", {428, 12, 17, 17}),  text("Label7", "Ant:", {41, 118}),
        station("DBText4", "Antena", {64, 118, 225, 17}), text("Label6", "TRX:", {304, 118}),
        station("DBText5", "TRX", {334, 118, 121, 17}),   shape(Kind::Round, "Shape6", {40, 136, 385, 65}),
    };
    static const char *const captions[6] = {"Label12", "Label13", "Label14", "Label15", "Label16", "Label17"};
    static const int captionLefts[6] = {72, 150, 222, 280, 332, 380};
    static const char *const values[6] = {"DBText14", "DBText15", "DBText16", "DBText17", "DBText18", "DBText19"};
    static const int valueLefts[6] = {58, 136, 210, 281, 333, 385};
    qsoTable(e, captions, captionLefts, 142, values, valueLefts, 172, 59, Opaque);
    // i advances with each left, so the dividers at x = 129, 201, 265, 321 and 369 get Shape8 to
    // Shape12 in order.
    int i = 0;
    for (int left : {129, 201, 265, 321, 369}) {
        static const char *const names[5] = {"Shape8", "Shape9", "Shape10", "Shape11", "Shape12"};
        e.push_back(shape(Kind::Line, names[i++], {left, 136, 1, 65}));
    }
    // Widgets are created in list order and later siblings stack above earlier ones, so the call
    // sign, created last, lies over the captions its large box covers.
    e.insert(e.end(), {
                          shape(Kind::Line, "Shape7", {41, 160, 384, 1}),
                          text("Label1", "Op:", {40, 208}),
                          log("DBText6", "Imie_operatora", {62, 208, 83, 17}, Bold),
                          text("Label2", "VY 73!", {40, 224}),
                          station("DBText7", "Imie", {80, 224, 81, 17}),
                          text("Label3", "PSE", {40, 240}),
                          text("Label54", "QSL", {64, 240}),
                          text("Label11", "Adres:", {276, 208}),
                          station("DBText8", "Nazwisko", {312, 208, 145, 17}),
                          station("DBText9", "Ulica", {312, 224, 145, 17}),
                          station("DBText10", "Miasto", {312, 240, 145, 17}),
                          shape(Kind::Line, "Shape1", {40, 261, 385, 1}),
                          text("Label4", "e-mail:", {40, 263}),
                          station("DBText11", "Email", {72, 263, 161, 17}),
                          text("Label5", "tel.:", {312, 263}),
                          station("DBText13", "Tel", {336, 263, 121, 17}),
                          {Kind::Sign, "DBText1", "Znak", {70, 24, 457, 125}},
                      });
    return e;
}

// Puts the grid picture behind the QSO table low on the card and moves the operator and address
// lines to the top. The e-mail and phone values are red, and the "e-mail:" caption is black.
std::vector<Element> design2() {
    std::vector<Element> e = {
        text("Label27", "POLAND", {200, 8}, Bold, 19),     text("Label25", "QTH lok.", {16, 16}, Bold),
        station("DBText31", "QTH_lok", {70, 16, 73, 17}),  text("Label26", "ZONE", {398, 16}, Bold),
        station("DBText21", "Strefa", {432, 16, 17, 17}),  text("Label24", "Ant:", {41, 176}, Bold),
        station("DBText22", "Antena", {70, 176, 217, 17}), text("Label23", "TRX:", {300, 176}, Bold),
        station("DBText23", "TRX", {334, 176, 121, 17}),   shape(Kind::Grid, "Image4", {36, 192, 393, 70}),
    };
    static const char *const captions[6] = {"Label29", "Label30", "Label31", "Label32", "Label33", "Label34"};
    static const int captionLefts[6] = {72, 152, 224, 280, 336, 382};
    static const char *const values[6] = {"DBText33", "DBText34", "DBText35", "DBText36", "DBText37", "DBText38"};
    static const int valueLefts[6] = {64, 138, 213, 280, 338, 386};
    // Captions at y = 200 and values at y = 227 fall inside the grid box, which spans y = 192 to
    // 262.
    qsoTable(e, captions, captionLefts, 200, values, valueLefts, 227, 59, Plain);
    e.insert(e.end(), {
                          text("Label18", "Op:", {40, 40}),
                          log("DBText24", "Imie_operatora", {62, 40, 83, 17}, Bold),
                          text("Label19", "VY 73!", {40, 56}, Bold),
                          station("DBText25", "Imie", {82, 56, 81, 17}),
                          text("Label20", "PSE", {40, 72}, Bold),
                          text("Label35", " QSL", {82, 72}),
                          text("Label28", "Adres:", {268, 56}, Bold),
                          station("DBText27", "Nazwisko", {312, 40, 145, 17}),
                          station("DBText28", "Ulica", {312, 56, 145, 17}),
                          station("DBText29", "Miasto", {312, 72, 145, 17}),
                          shape(Kind::Line, "Shape2", {16, 91, 433, 2}),
                          text("Label21", "e-mail:", {40, 266}, Bold | Black),
                          station("DBText30", "Email", {80, 266, 161, 17}, Bold | Red),
                          text("Label22", "tel.:", {312, 266}, Bold),
                          station("DBText32", "Tel", {336, 266, 121, 17}, Bold | Red),
                          {Kind::Sign, "DBText20", "Znak", {72, 88, 465, 97}},
                      });
    return e;
}

// Follows the first design's layout, with a grid in place of the rounded frame. It adds the
// station photo at the top right, beside a narrower call-sign box (321 wide against 457).
std::vector<Element> design3() {
    std::vector<Element> e = {
        text("Label45", "POLAND", {192, 8}, Bold, 16),     text("Label43", "QTH lok.", {16, 8}),
        station("DBText48", "QTH_lok", {62, 8, 73, 17}),   text("Label44", "ZONE", {400, 8}),
        station("DBText39", "Strefa", {432, 8, 17, 17}),   text("Label42", "Ant:", {41, 120}),
        station("DBText40", "Antena", {64, 120, 121, 17}), text("Label41", "TRX:", {192, 120}),
        station("DBText41", "TRX", {222, 120, 99, 17}),    shape(Kind::Grid, "Image6", {36, 136, 393, 70}),
    };
    static const char *const captions[6] = {"Label47", "Label48", "Label49", "Label50", "Label51", "Label52"};
    static const int captionLefts[6] = {72, 152, 220, 280, 336, 382};
    static const char *const values[6] = {"DBText50", "DBText51", "DBText52", "DBText53", "DBText54", "DBText55"};
    static const int valueLefts[6] = {58, 138, 211, 280, 338, 386};
    qsoTable(e, captions, captionLefts, 144, values, valueLefts, 171, 58, Plain);
    e.insert(e.end(), {
                          text("Label36", "Op:", {40, 208}),
                          log("DBText42", "Imie_operatora", {62, 208, 91, 17}, Bold),
                          text("Label37", "VY 73!", {40, 224}),
                          station("DBText43", "Imie", {80, 224, 81, 17}),
                          text("Label38", "PSE", {40, 240}),
                          text("Label53", "QSL", {64, 240}),
                          text("Label46", "Adres:", {276, 208}),
                          station("DBText44", "Nazwisko", {312, 208, 145, 17}),
                          station("DBText45", "Ulica", {312, 224, 145, 17}),
                          station("DBText46", "Miasto", {312, 240, 145, 17}),
                          shape(Kind::Line, "Shape3", {38, 259, 393, 1}),
                          text("Label39", "e-mail:", {40, 264}),
                          station("DBText47", "Email", {72, 264, 161, 17}),
                          text("Label40", "tel.:", {312, 264}),
                          station("DBText49", "Tel", {336, 264, 121, 17}),
                          {Kind::Sign, "DBText2", "Znak", {40, 40, 321, 97}},
                          {Kind::Photo, "DBImage1", "Foto", {320, 32, 120, 90}},
                      });
    return e;
}

// Sets the name, plain text, top-left alignment and the element's pixel font on a label or bound
// field. Colours and fill follow the style bits; autoFillBackground makes the label paint its
// Window colour.
void styleText(QLabel *label, const Element &e) {
    label->setObjectName(QString::fromLatin1(e.name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(fonts::pixels(QStringLiteral("MS Sans Serif"), e.pixels, e.style & Bold));
    if (e.style & Red) setColour(label, QPalette::WindowText, QColor(255, 0, 0));
    if (e.style & Black) setColour(label, QPalette::WindowText, QColor(0, 0, 0));
    if (e.style & Opaque) {
        setColour(label, QPalette::Window, Qt::white);
        label->setAutoFillBackground(true);
    }
}

}  // namespace

// design must be 0, 1 or 2, since it indexes the three-entry name arrays; the face sits at (2, 3)
// on page, and the background is inset 2 pixels inside it.
CardFaceParts buildCardFace(int design, QWidget *page, DataSource *logSource, DataSource *stationSource) {
    static const char *const faces[3] = {"Panel3", "Panel4", "Panel5"};
    static const char *const backgrounds[3] = {"Image1", "Image3", "Image5"};
    CardFaceParts parts;
    parts.face = new CardFacePanel(QString::fromLatin1(faces[design]), page);
    parts.face->setGeometry(2, 3, 463, 294);
    parts.background = new CardPicture(QString::fromLatin1(backgrounds[design]), parts.face);
    parts.background->setGeometry(2, 2, 459, 290);
    // The background is created before any element, so every element widget stacks above it.
    parts.background->setTransparent(true);

    const std::vector<Element> elements = design == 0 ? design1() : design == 1 ? design2() : design3();
    for (const Element &e : elements) {
        const QString name = QString::fromLatin1(e.name);
        QWidget *w = nullptr;
        switch (e.kind) {
            // Captions are sized to their text and only moved, so the element's empty box size is
            // never applied; continue skips the final setGeometry.
            case Kind::Text: {
                auto *l = new QLabel(QString::fromUtf8(e.what), parts.face);
                styleText(l, e);
                l->adjustSize();
                l->move(e.box.topLeft());
                continue;
            }
            case Kind::Station:
            // Both field kinds build the same DBText; only the data source differs, log or
            // station, and the field name comes from what.
            case Kind::Log: {
                auto *t = new DBText(parts.face);
                styleText(t, e);
                t->setDataSource(e.kind == Kind::Log ? logSource : stationSource);
                t->setDataField(QString::fromUtf8(e.what));
                w = t;
                break;
            }
            case Kind::Line:
                w = new CardShape(name, parts.face);
                break;
            case Kind::Round:
                w = new CardShape(name, parts.face, 16);
                break;
            case Kind::Grid: {
                auto *grid = new CardPicture(name, parts.face);
                grid->setStretch(CardPicture::Stretch::KeepDark);
                grid->setPicture(CardPicture::gridPicture());
                w = grid;
                break;
            }
            // Only the box's size is applied here, and continue skips setGeometry, so the box's
            // top-left is not used in this step. applySettings then applies the design's built-in
            // call-sign settings.
            case Kind::Sign: {
                auto *sign = new CallSignText(parts.face);
                sign->setObjectName(name);
                sign->setDataSource(stationSource);
                sign->setDataField(QString::fromUtf8(e.what));
                sign->resize(e.box.size());
                sign->applySettings(cards::builtIn(design));
                parts.callSign = sign;
                continue;
            }
            case Kind::Photo: {
                auto *photo = new DBImage(parts.face);
                photo->setObjectName(name);
                photo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                photo->setAccessibleName(QStringLiteral("Fotografia"));
                photo->setDataSource(stationSource);
                photo->setDataField(QString::fromUtf8(e.what));
                parts.photo = photo;
                w = photo;
                break;
            }
        }
        // Every kind that breaks instead of continuing has set w, so w is non-null here and takes
        // the element's full box.
        w->setGeometry(e.box);
    }
    return parts;
}

}  // namespace dz
