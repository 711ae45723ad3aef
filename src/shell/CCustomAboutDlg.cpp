/*
 * Builds the about box from plain text fields, paints its coloured bands and moves the window when
 * its body is dragged. Each field carries its control number in its object name, which fieldText
 * uses to find it again. A drag runs through two handlers: a left press stores where the window
 * was gripped, and the moves that follow keep that point under the pointer.
 */
#include "shell/CCustomAboutDlg.h"

#include "foundation/HiddenText.h"
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteLinks.h"
#include "shell/ProgramArt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The middle band gets what these two leave over: at the initial height of 340 that is 340 - 50 -
// 60 = 230 pixels.
constexpr int kTopBand = 50;
constexpr int kBottomBand = 60;

QFont titleFont(const QFont& base)
{
    QFont font(base);
    font.setPixelSize(24);
    font.setBold(true);
    return font;
}

} // namespace

CCustomAboutDlg::CCustomAboutDlg(QWidget* parent) : QDialog(parent)
{
    const QString product = GetProductTitle();
    setWindowTitle(tr("About %1").arg(product));
    setObjectName(QStringLiteral("aboutBox"));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("field1149"));
    logo->setPixmap(ProgramLogo(96));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel* title = addField(1150, product);
    title->setFont(titleFont(font()));
    title->setMinimumHeight(kTopBand - 12);
    QLabel* about = addField(1152, GetAboutText());
    about->setWordWrap(true);
    // A "&" in the company text is shown as it is (no mnemonic in a label of
    // plain text, so nothing to double).
    QLabel* name = addField(1039, GetRegistryKeyText());
    name->setFont(titleFont(font()));
    QLabel* line = addField(1040, FormatHiddenText());
    line->setWordWrap(true);
    QLabel* build = addField(1044, tr(" Build Date: %1").arg(GetVersionStamp()));
    QFont small(font());
    small.setPixelSize(13);
    small.setBold(true);
    build->setFont(small);
    // The build line stands in the bottom row, over the band painted with Highlight, so it takes
    // the palette's matching text colour.
    build->setForegroundRole(QPalette::HighlightedText);

    m_updates = new QPushButton(tr("Check For Updates"), this);
    m_updates->setObjectName(QStringLiteral("button1153"));
    connect(m_updates, &QPushButton::clicked, this, [] { OpenUrlInBrowser(GetUpdatePageUrl()); });
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(logo, 1, 0, 3, 1);
    grid->addWidget(about, 1, 1);
    grid->addWidget(name, 2, 1);
    grid->addWidget(line, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(build, 1);
    buttons->addWidget(m_updates);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    resize(600, 340);
}

CCustomAboutDlg::~CCustomAboutDlg() = default;

QLabel* CCustomAboutDlg::addField(int controlId, const QString& text)
{
    auto* label = new QLabel(text, this);
    // With plain text, any markup in a field is shown as characters instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("field%1").arg(controlId));
    return label;
}

// Number 1044 is looked up as "field1044"; a number without a label yields an empty string.
QString CCustomAboutDlg::fieldText(int controlId) const
{
    const auto* label = findChild<QLabel*>(QStringLiteral("field%1").arg(controlId));
    return label ? label->text() : QString();
}

void CCustomAboutDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPalette& p = palette();
    const int h = height();
    painter.fillRect(0, 0, width(), kTopBand, p.color(QPalette::Base));
    // Below a height of 110 pixels the middle band would come out negative, so it is held at 0.
    painter.fillRect(0, kTopBand, width(), std::max(0, h - kTopBand - kBottomBand),
                     p.color(QPalette::Button));
    painter.fillRect(0, h - kBottomBand, width(), kBottomBand, p.color(QPalette::Highlight));
    QDialog::paintEvent(event);
}

void CCustomAboutDlg::mousePressEvent(QMouseEvent* event)
{
    // The primary button is Qt::LeftButton whatever the mouse's handedness.
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // A press at (500, 300) on a frame at (400, 250) stores (100, 50); moving the pointer to
        // (520, 310) then puts the frame at (420, 260).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void CCustomAboutDlg::mouseMoveEvent(QMouseEvent* event)
{
    // m_dragging stays true after the release, so the test for the held button is what ends a
    // drag.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}
