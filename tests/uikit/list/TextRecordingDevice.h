#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

/// A paint device that keeps the texts drawn on it with where they were
/// drawn (in device units) and their fonts, so a test can read what a page
/// shows.
class TextRecordingDevice final : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF at;
        QFont font;
    };

    TextRecordingDevice(int width, int height, int dotsPerInch);
    ~TextRecordingDevice() override;

    QPaintEngine* paintEngine() const override;
    const std::vector<Text>& texts() const;
    /// The first text equal to `text`; null when none was drawn.
    const Text* find(const QString& text) const;
    bool contains(const QString& text) const { return find(text) != nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
    int m_width;
    int m_height;
    int m_dpi;
};
