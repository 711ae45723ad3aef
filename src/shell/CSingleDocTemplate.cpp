/*
 * Serves the program's file texts by position out of one newline-separated string, and makes
 * documents and frames through the factories it was given.
 */
#include "shell/CSingleDocTemplate.h"

#include "shell/CTarnwickFrame.h"
#include "shell/ProjectDocument.h"

CSingleDocTemplate::CSingleDocTemplate(const QString& description, DocumentFactory makeDocument,
                                       FrameFactory makeFrame)
    : m_description(description), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame))
{
}

// Empty parts are kept and hold their position: in "A\n\nB", part 1 is empty and part 2 is "B". An
// index past the end gives an empty string.
QString CSingleDocTemplate::part(int index) const
{
    return m_description.split(QLatin1Char('\n')).value(index);
}

QString CSingleDocTemplate::filterExtension() const
{
    return part(4);
}

QString CSingleDocTemplate::filterName() const
{
    return part(3);
}

QString CSingleDocTemplate::fileDialogFilter() const
{
    const QString extension = filterExtension();
    if (extension.isEmpty())
        return QStringLiteral("All Files (*)");
    QString pattern = QStringLiteral("*");
    // Each letter becomes a pair of both cases: ".Kvsa" gives "*.[Kk][Vv][Ss][Aa]".
    for (const QChar c : extension) {
        if (c.isLetter())
            pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else
            pattern += c;
    }
    QString label = filterName();
    const qsizetype paren = label.indexOf(QLatin1Char('('));
    // Drops the plain pattern from the label, so "Kestrava Files (*.Kvsa)" leaves "Kestrava
    // Files".
    if (paren > 0)
        label = label.left(paren).trimmed();
    return label + QStringLiteral(" (") + pattern + QStringLiteral(");;All Files (*)");
}

std::unique_ptr<ProjectDocument> CSingleDocTemplate::createDocument() const
{
    return m_makeDocument ? m_makeDocument() : nullptr;
}

// Without a factory the plain frame is made, whereas createDocument() returns null.
std::unique_ptr<CTarnwickFrame> CSingleDocTemplate::createFrame() const
{
    return m_makeFrame ? m_makeFrame() : std::make_unique<CTarnwickFrame>();
}
