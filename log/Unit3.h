#pragma once

#include <QMainWindow>

#include <memory>

namespace dz {
class Cursor;
class DataSource;
}  // namespace dz

// The main log window: the hub from which every other window is opened.
class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    std::unique_ptr<dz::Cursor> Table1;  // the log
    dz::DataSource *DataSource1;

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TForm3 *Form3;
