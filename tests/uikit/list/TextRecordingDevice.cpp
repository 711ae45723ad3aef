/*
 * Implements a paint device whose engine drops shapes and images but keeps each text with its
 * position and font. A QPainter opened on the device obtains the engine from paintEngine(), then
 * sends it transform changes and text items. The texts gather in one vector, which texts() and
 * find() read. Nothing empties that vector, so painting twice on one device keeps the texts of
 * both passes.
 */
#include "TextRecordingDevice.h"

#include <QTextItem>

class TextRecordingDevice::Engine final : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating any of them, so texts arrive as texts
    // and the transform is left to the engine.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The state's transform counts only when its dirty flag is set; otherwise the last one
        // stays in force.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    // Only texts are kept; everything else is dropped.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The transform turns the painter's point into device units: after a translation by (100,
        // 50), a text at (10, 20) is kept at (110, 70).
        texts.push_back({item.text(), m_transform.map(p), item.font()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<Text> texts;

private:
    QTransform m_transform;
};

TextRecordingDevice::TextRecordingDevice(int width, int height, int dotsPerInch)
    : m_engine(std::make_unique<Engine>()), m_width(width), m_height(height), m_dpi(dotsPerInch)
{
}

TextRecordingDevice::~TextRecordingDevice() = default;

QPaintEngine* TextRecordingDevice::paintEngine() const
{
    return m_engine.get();
}

const std::vector<TextRecordingDevice::Text>& TextRecordingDevice::texts() const
{
    return m_engine->texts;
}

// The whole text must match, so a string painted in several items is found only by its pieces. The
// pointer goes stale once more text is drawn.
const TextRecordingDevice::Text* TextRecordingDevice::find(const QString& text) const
{
    for (const Text& t : m_engine->texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

int TextRecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmWidthMM:
        // An inch is 25.4 mm, written as 254/10 to stay in integers: 600 dots at 96 dpi give
        // 152400 / 960 = 158, rounded down. The resolution must not be zero.
        return m_width * 254 / (10 * m_dpi);
    case PdmHeightMM:
        return m_height * 254 / (10 * m_dpi);
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return 1 << 24;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects this ratio multiplied by a fixed scale, so the scale itself stands for a
        // ratio of 1.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}
