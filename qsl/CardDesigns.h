#pragma once

#include <QWidget>

namespace dz {

class CallSignText;
class CardFacePanel;
class CardPicture;
class DataSource;
class DBImage;

// What the designs dialog works with on one card face; every other element is reached by its
// object name.
struct CardFaceParts {
    CardFacePanel *face = nullptr;
    CardPicture *background = nullptr;
    CallSignText *callSign = nullptr;
    DBImage *photo = nullptr;  // design 3 only
};

// Builds card design 0, 1 or 2 on `page`: every element at its place, in its drawing order, bound
// to the current QSO of `log` and the station record of `station` (either may be null).
CardFaceParts buildCardFace(int design, QWidget *page, DataSource *log, DataSource *station);

}  // namespace dz
