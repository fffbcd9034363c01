#pragma once

#include "controls/DataSource.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class QToolButton;

namespace dz {

// A row of flat buttons doing the cursor's operations, enabled only where their operation
// applies. The visible buttons share the bar's width equally.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtons = 10;

    explicit DBNavigator(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return source_; }

    void setVisibleButtons(const QList<Button> &buttons);
    QList<Button> visibleButtons() const;
    // Hints in the order of the buttons (First .. Refresh); an empty or missing hint keeps the
    // button's own. A hint is the button's tool tip and accessible name.
    void setHints(const QStringList &hints);
    void setHint(Button which, const QString &hint);
    // Every button but Delete, with the Polish hints the program's navigators carry.
    void showWithoutDelete();
    QString hint(Button which) const;
    // With confirmation (the default), Delete asks "Delete record?" first.
    void setConfirmDelete(bool on) { confirmDelete_ = on; }

    QToolButton *button(Button which) const { return buttons_[which]; }
    static QString objectNameOf(Button which);  // "nbFirst" .. "nbRefresh"

    // The button's operation; what the engine refuses is shown in the error box.
    void click(Button which);
    void updateButtons();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutButtons();
    void paintIcons();
    void run(Button which);

    QPointer<DataSource> source_;
    std::array<QToolButton *, kButtons> buttons_{};
    std::array<QString, kButtons> hints_;
    bool confirmDelete_ = true;
};

}  // namespace dz
