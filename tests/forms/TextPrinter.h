#pragma once

// A printer for tests that keeps the words of each line and drawing, not
// their looks: what a page says, in the order it is printed.

#include "platform/Printer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>

namespace vantrel::testing {

// Paints nothing; keeps the text of every run of text drawn, in order.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 816;
        case PdmHeight:
            return 1056;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        default:
            return 96;
        }
    }
    mutable TextRecorder engine;
};

// A printer that keeps the words of each line and drawing, not their looks.
class TextPrinter : public vantrel::platform::Printer {
public:
    void setPageCoordinates(double, double, double, double) override {}
    void setFontSize(double) override {}
    void setBold(bool) override {}
    void setCurrentX(double) override {}
    void printLine(const QString& text) override { m_device.engine.texts << text; }
    void printEmptyLine() override {}
    void endDocument() override {}
    QSizeF printableInches() const override { return {8.0, 10.5}; }
    void printDrawing(double width, double height, Drawing draw) override {
        QPainter painter(&m_device);
        draw(painter, QRectF(0, 0, width * 96, height * 96));
    }
    void newPage() override {}
    QStringList texts() const { return m_device.engine.texts; }

private:
    TextDevice m_device;
};

} // namespace vantrel::testing
