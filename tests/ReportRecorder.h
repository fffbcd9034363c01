/*
 * Records the texts a report page draws, so tests can read a printout without a printer.
 * recordPage sizes a RecordingDevice from the source's page size and has the source paint one page
 * on it. The device's engine ignores everything but text items, and stores each one with its
 * position mapped through the painter's transform. The device reports 254 dpi, so dividing dots by
 * ten gives millimetres. find and has then search the stored items.
 */
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <memory>
#include <vector>

#include "report/PageSource.h"

namespace dz::test {

// A paint device that keeps the texts drawn on it with where they stand, in millimetres from the
// paper's top left, so tests read a page as a printer would get it.
struct DrawnText {
    QString text;
    double x, y, width;  // the start of the baseline and the advance, in mm
};

class RecordingDevice : public QPaintDevice {
public:
    // metric multiplies millimetres by 10 for PdmWidth and PdmHeight, and drawTextItem divides by
    // 10, so these three must change together.
    static constexpr int kDpi = 254;  // ten dots to the millimetre
    explicit RecordingDevice(QSizeF mm = {297, 210}) : mm_(mm), engine_(this) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    std::vector<DrawnText> texts;

    // Every text drawn whose words contain `needle`.
    std::vector<DrawnText> find(const QString &needle) const {
        std::vector<DrawnText> found;
        for (const DrawnText &t : texts)
            if (t.text.contains(needle)) found.push_back(t);
        return found;
    }
    // Unlike find, only a whole text item equal to text counts, so a word inside a longer item
    // gives false.
    bool has(const QString &text) const {
        for (const DrawnText &t : texts)
            if (t.text == text) return true;
        return false;
    }

protected:
    // Sizes in dots and in millimetres are truncated to int: a page 297.5 mm wide gives 2975 dots
    // and 297 mm. Any metric not listed gives 0.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return int(mm_.width() * 10);
            case PdmHeight:
                return int(mm_.height() * 10);
            case PdmWidthMM:
                return int(mm_.width());
            case PdmHeightMM:
                return int(mm_.height());
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return kDpi;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingDevice *d) : QPaintEngine(AllFeatures), device_(d) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        // A text drawn at (100, 50) with an identity transform is stored at x 10 mm, y 5 mm; its
        // width is the item's advance, scaled the same way.
        void drawTextItem(const QPointF &p, const QTextItem &item) override {
            const QPointF at = painter()->transform().map(p);
            device_->texts.push_back({item.text(), at.x() / 10, at.y() / 10, item.width() / 10});
        }
        Type type() const override { return User; }

    private:
        RecordingDevice *device_;
    };
    QSizeF mm_;
    mutable Engine engine_;
};

inline std::unique_ptr<RecordingDevice> recordPage(report::PageSource &source, int page) {
    auto device = std::make_unique<RecordingDevice>(source.pageSizeMm());
    QPainter p(device.get());
    source.drawPage(p, page);
    p.end();
    return device;
}

}  // namespace dz::test
