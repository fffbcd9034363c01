#pragma once

#include "controls/FieldLink.h"

#include <functional>

class QLineEdit;
class QWidget;

namespace dz {

// The shared part of every text control bound to a field: it shows the field, puts the cursor
// into editing when the operator types, and holds the control's text until the record is
// written. Text fields are written at once, so every view of the record follows the typing; text
// that needs converting (dates, times, numbers) is written when the control is left or at post.
class TextBinding : public QObject {
    Q_OBJECT
public:
    using Getter = std::function<QString()>;
    using Setter = std::function<void(const QString &)>;
    TextBinding(QWidget *control, Getter get, Setter set);
    ~TextBinding() override;

    FieldLink *link() const { return link_; }
    void setUpperCase(bool on) { upper_ = on; }
    bool upperCase() const { return upper_; }
    bool isModified() const { return modified_; }
    // Called after the control was given the field's text (not the operator's).
    std::function<void()> onLoaded;

    // The operator is about to type: put the cursor into editing first, so the control keeps its
    // place in the text. False when the control must not change.
    bool beginTyping();
    // The operator typed: `text` is what the control now holds.
    void typed(const QString &text);
    // The control's text changed in any way (also set by code).
    void changed();
    // Write held text into the field now (when the control is left); errors go to the error box.
    void commit();
    // From now on `edit` takes no more characters than a text field holds, cut at a whole character.
    void limitToWidth(QLineEdit *edit);
    // The field's width in UTF-16 units; 0 when it has none (not a text field, or unbound).
    qsizetype width() const;

signals:
    void fieldBound();  // the field (and so its width) may have changed

private:
    void load();
    void write();
    void hook();

    QWidget *control_;
    Getter get_;
    Setter set_;
    FieldLink *link_;
    QPointer<Cursor> hooked_;
    bool loading_ = false;
    bool writing_ = false;
    bool modified_ = false;
    bool upper_ = false;
};

}  // namespace dz
